// The route table and its operations.
#include "planner/state/route_table.h"

#include <cstdlib>
#include <cstring>

#include "geo/geodesy.h"
#include "geo/magvar.h"
#include "navdb/navdb.h"
#include "planner/state/flight_params.h"
#include "platform/clock.h"

// Holds the route as two parallel arrays that insertion and deletion shift together, so that one
// index names the same point in both. An insertion opens a blank slot, fills it from a database
// record and then finishes it with an altitude, a nearby VOR as reference and the legs on either
// side. Deletion only closes the gap and leaves the leg distances to the caller. The forms without
// a table argument forward to the one global table.
route_table_state route_table;

namespace {

constexpr uint8_t OUT_OF_SERVICE = NAV_FLAG_OTS_I | NAV_FLAG_OTS_II;

bool is_blank(const char* field, std::size_t width) {
    for (std::size_t k = 0; k < width; ++k)
        if (field[k] != ' ') return false;
    return true;
}

}  // namespace

void route_reset() {
    route_table = {};
    for (int i = 0; i < ROUTE_CAPACITY; ++i) route_blank_waypoint(i);
}

void route_blank_waypoint(int i) {
    waypoint_blank(route_wpt[i]);
    side_entry_blank(route_side[i]);
}

int16_t route_open_slot(int after) {
    return route_open_slot(route_table, after);
}

int16_t route_open_slot(route_table_state& t, int after) {
    if (t.count >= ROUTE_CAPACITY) return 1;
    if (after < -1 || after >= t.count) after = t.count - 1;
    // Runs from the top down, so that each record is copied before it is overwritten: with count 4
    // and after 1, record 3 goes to 4, then 2 to 3, and slot 2 is free. The cursor is not moved.
    for (int k = t.count - 1; k > after; --k) {
        t.wpt[k + 1] = t.wpt[k];
        t.side[k + 1] = t.side[k];
    }
    waypoint_blank(t.wpt[after + 1]);
    side_entry_blank(t.side[after + 1]);
    ++t.count;
    return 0;
}

void route_delete_waypoint(int i) {
    route_delete_waypoint(route_table, i);
}

void route_delete_waypoint(route_table_state& t, int i) {
    if (i < 0 || i >= t.count) return;
    // Must run before the shift, while both vias are still in their own records.
    if (i + 1 < t.count && std::memcmp(t.wpt[i + 1].via, t.wpt[i].via, 6) != 0)
        std::memcpy(t.wpt[i + 1].via, VIA_DIRECT, 6);
    for (int k = i; k + 1 < t.count; ++k) {
        t.wpt[k] = t.wpt[k + 1];
        t.side[k] = t.side[k + 1];
    }
    --t.count;
}

int16_t route_insert_fix(const nav_record& rec, int after, int16_t rec_ptr) {
    // Taken before the point is finished, because the reference search reads other records and so
    // changes which one was read last.
    if (rec_ptr == ROUTE_PTR_LAST_READ) rec_ptr = ap_current_ptr();
    if (route_open_slot(after) != 0) return 1;
    const int i = after + 1;
    route_wpt[i] = wpt_of_record(rec, operating_altitude);
    route_side[i].rec_ptr = rec_ptr;
    return route_finish_waypoint(i);
}

int16_t route_finish_waypoint(int i) {
    waypoint& w = route_wpt[i];
    bool airport = w.fac[0] == 'A';
    if (airport)
        w.alt_mark = 'H';
    else
        w.altitude = operating_altitude;
    // Altitude 0 for an airport keeps the high-VOR rule from applying, so the nearest usable VOR
    // of any class will do.
    if (is_blank(w.ref_ident, 5)) route_assign_reference(i, airport ? 0 : operating_altitude);
    if (i > 0 && route_count != 1) route_set_leg(i - 1);
    if (i <= route_count - 2) route_set_leg(i);
    return 0;
}

void route_set_model_variation(waypoint& w) {
    w.ref_var = wmm_variation(w.lat, w.lon, decimal_year(clock_now()));
}

void route_assign_reference(int i, uint16_t altitude) {
    waypoint& w = route_wpt[i];
    const int32_t lat100 = w.lat / ID1_COORD_DIV;
    const int32_t lon100 = w.lon / ID1_COORD_DIV;
    std::span<const id1_entry> id1 = ap_id1();
    double best = 999999.0;
    nav_record vor{};
    double best_course = 0.0;
    nav_record rec;
    for (std::size_t k = 0; k < id1.size(); ++k) {
        const id1_entry& e = id1[k];
        if (e.fac[0] != 'V' || (e.fac[1] != 'D' && e.fac[1] != 'T')) continue;
        // Works on the index alone and spares a database read for far stations; an entry exactly
        // 2.00 degrees away still passes.
        if (std::abs(e.lat - lat100) > ROUTE_REF_BOX || std::abs(e.lon - lon100) > ROUTE_REF_BOX)
            continue;
        if (ap_seek_nav(int32_t(k)) != 0 || ap_next_nav(rec) != AP_NEXT_OK) continue;
        if (rec.fac[0] != 'V' || (rec.flags & OUT_OF_SERVICE) != 0) continue;
        if (altitude >= ROUTE_HIGH_ALTITUDE && rec.fac[2] != 'H') continue;
        // Measured from the VOR to the point, because a radial runs outward from the station.
        gc_leg leg = gc_course_distance(rec.lat, rec.lon, w.lat, w.lon);
        if (leg.distance < best) {
            best = leg.distance;
            best_course = leg.course;
            vor = rec;
        }
    }
    // Also returns when nothing was found, since best is then still 999999; a VOR at exactly 100
    // nm is accepted.
    if (best > ROUTE_REF_MAX_DIST) return;
    std::memcpy(w.ref_ident, vor.ident, 5);
    std::memcpy(w.ref_fac, vor.fac, 3);
    w.ref_var = vor.var;
    w.freq = vor.freq;
    w.radial = float(best_course);
    w.ref_dist = float(best);
}

void route_set_leg(int i) {
    route_set_leg(route_table, i);
}

void route_set_leg(route_table_state& t, int i) {
    if (i < 0 || i + 1 >= t.count) return;
    waypoint& a = t.wpt[i];
    const waypoint& b = t.wpt[i + 1];
    gc_leg leg = gc_course_distance(a.lat, a.lon, b.lat, b.lon);
    a.true_course = leg.course;
    a.distance = leg.distance;
}

void route_recompute_legs() {
    route_remove_computed();
    for (int i = 0; i + 1 < route_count; ++i) route_set_leg(i);
}

void route_remove_computed() {
    route_remove_computed(route_table);
}

void route_remove_computed(route_table_state& t) {
    for (int i = 0; i < t.count;) {
        const waypoint& w = t.wpt[i];
        bool computed =
            std::memcmp(w.ident, "**TOC", 5) == 0 || std::memcmp(w.ident, "**TOD", 5) == 0;
        if (!computed) {
            ++i;
            continue;
        }
        // Must come before the deletion: with 30 nm to the computed point and 50 nm after it, the
        // leg before gets 80. The index then stays put, as the next record slides into i.
        if (i > 0) t.wpt[i - 1].distance += w.distance;
        route_delete_waypoint(t, i);
        if (t.cursor > i) --t.cursor;
    }
}

int route_real_start(int i) {
    return route_real_start(route_table, i);
}

int route_real_start(const route_table_state& t, int i) {
    while (i > 0 && wpt_is_computed(t.wpt[i])) --i;
    return i;
}

int route_real_end(int i) {
    return route_real_end(route_table, i);
}

// With points 2 and 3 of a five-point table (0 to 4) computed, records 1, 2 and 3 all give the leg
// from 1 to 4.
int route_real_end(const route_table_state& t, int i) {
    int e = i + 1;
    while (e + 1 < t.count && wpt_is_computed(t.wpt[e])) ++e;
    return e;
}

bool route_has_ident(const char ident[5]) {
    for (int k = 0; k < route_count; ++k)
        if (std::memcmp(route_wpt[k].ident, ident, 5) == 0) return true;
    return false;
}

int route_db_record(nav_record& rec, int i) {
    const waypoint& w = route_wpt[i];
    const int16_t ptr = route_side[i].rec_ptr;
    // The identifier is compared because the stored pointer may by now lead to a different record.
    // A match marked deleted is reported as such, without searching for another.
    if (ptr >= 0 && ap_read_ptr(rec, ptr) == 0 && std::memcmp(rec.ident, w.ident, 5) == 0)
        return rec.status == 'd' ? AP_DELETED : AP_FOUND;
    return ap_find(rec, w.ident);
}
