// The printed navigation log.
#include "planner/output/print_plan.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "geo/geodesy.h"
#include "navdb/navdb.h"
#include "navdb/textform.h"
#include "planner/flight/aircraft.h"
#include "planner/flight/navlog.h"
#include "planner/state/flight_params.h"
#include "planner/state/route_table.h"

namespace {

// Builds the navigation log as plain text in fixed columns, along with the date and filing route
// that the kneeboard also uses. print_plan_text joins the heading, the checkpoint blocks and the
// NOTAM list, with the helper add doing the formatting. The functions read the shared route table
// and look up names and navaids in the database, but change neither. The legs must have been
// computed before, since their times, courses and speeds are taken from the table.
constexpr char RULE[] =
    "--------------------------------------------------------------------------------";
// 80 dashes and the terminating NUL, so the rule stays as wide as the page's 80 columns.
static_assert(sizeof RULE == 81);

// Appends printf-formatted text.
void add(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
void add(std::string& out, const char* format, ...) {
    char buf[512];
    va_list ap;
    va_start(ap, format);
    // vsnprintf returns the length the full text would need, which can exceed the buffer. The min
    // therefore appends at most 511 characters: a result of 600 is cut, and a negative one adds
    // nothing.
    int n = std::vsnprintf(buf, sizeof buf, format, ap);
    va_end(ap);
    if (n > 0) out.append(buf, std::size_t(std::min(n, int(sizeof buf) - 1)));
}

// Length of a fixed field without its trailing blanks.
int trimmed(const char* field, int width) {
    while (width > 0 && (field[width - 1] == ' ' || field[width - 1] == '\0')) --width;
    return width;
}

// The time text, or "----" for a time the log could not compute.
std::string time_or_none(uint16_t seconds, bool known = true) {
    if (!known || seconds == NAVLOG_NO_TIME) return "----";
    char buf[TEXT_FORM_SIZE];
    return time_text(buf, seconds);
}

// The database record of an identifier, or a blank record when there is none.
nav_record lookup(const char ident[5]) {
    nav_record rec;
    if (ap_find(rec, ident) == AP_FOUND) return rec;
    rec = nav_record_blank();
    return rec;
}

// Whole minutes of an internal coordinate, rounded.
int32_t minutes(int32_t units) {
    // There are 60000 units to a minute, and half a minute is added before dividing: 89999 gives 1
    // and 90000 gives 2.
    return (units + 30000) / 60000;
}

std::string checkpoint_blocks() {
    std::string out;
    // The distance still to fly from each entry, summed from the destination back so that
    // it is exactly 0 there (subtracting each leg from the total can leave -0.0).
    std::vector<double> to_go(std::size_t(std::max<int>(route_count, 0)) + 1, 0.0);
    for (int i = route_count - 2; i >= 0; --i)
        to_go[std::size_t(i)] = to_go[std::size_t(i) + 1] + double(route_wpt[i].distance);
    int32_t remaining_time = 0;
    int unknown_legs = 0;  // legs from here on without a time
    for (int i = 0; i + 1 < route_count; ++i) {
        // Legs without a time are counted apart from the sum, and the remaining time is printed
        // only once none lies ahead. For legs of 600 s, unknown and 900 s, the first two entries
        // show dashes and the third shows the 900 s left.
        if (route_wpt[i].ete == NAVLOG_NO_TIME)
            ++unknown_legs;
        else
            remaining_time += route_wpt[i].ete;
    }
    // Numbers the ordinary checkpoints only; computed points are printed without a number and do
    // not use one up.
    int n = 1;
    for (int c = 0; c < route_count; ++c) {
        const waypoint& w = route_wpt[c];
        const bool last = c == route_count - 1;
        char to[8] = "   ", dist[16] = "      ", fr[8] = "   ";
        std::string leg_time = "    ";
        if (c > 0) {
            const waypoint& prev = route_wpt[c - 1];
            // The course along a great circle changes on the way, so the arrival course is not the
            // leg's stored departure course. It is found by taking the course from here back to
            // the previous point and reversing it: 270 back means 090 on arrival.
            double back = reciprocal(gc_course_distance(w.lat, w.lon, prev.lat, prev.lon).course);
            std::snprintf(to, sizeof to, "%3.0f", add_variation(back, w.ref_var));
            std::snprintf(dist, sizeof dist, "%6.1f", prev.distance);
            leg_time = time_or_none(prev.ete);
        }
        const double remaining_distance = to_go[std::size_t(c)];
        if (!last) std::snprintf(fr, sizeof fr, "%3.0f", add_variation(w.true_course, w.ref_var));
        char rnav[32] = "          ";
        if (w.ref_dist != 0.0f) {
            char d[16];
            // Both forms are four characters wide: 5.2 becomes "05.2" and 120 becomes "120 ". With
            // the radial and the slash that makes ten, as wide as the blanks used when there is no
            // distance, so the columns after it stay aligned.
            if (w.ref_dist <= 99.9f)
                std::snprintf(d, sizeof d, "%04.1f", double(w.ref_dist));
            else
                std::snprintf(d, sizeof d, "%3.0f ", double(w.ref_dist));
            std::snprintf(rnav, sizeof rnav, "%5.1f/%s", add_variation(w.radial, w.ref_var), d);
        }
        // The groundspeed of the leg leaving the entry; the destination, which has none,
        // and the computed points, whose row gives the leg into them, show the leg flown
        // into them (a 0 there would read as a leg that cannot be flown).
        double groundspeed = double(w.groundspeed);
        if (c > 0 && (last || w.fac[0] == '*')) groundspeed = double(route_wpt[c - 1].groundspeed);
        std::string eta = time_or_none(w.eta);
        std::string remaining = time_or_none(uint16_t(remaining_time), unknown_legs == 0);

        if (w.fac[0] == '*') {
            // The two computed points, top of climb ("*TC") and top of descent ("*TD").
            add(out,
                w.fac[2] == 'D'
                    ? "\n    TOP OF DESCENT                              %s %3.0f %5u %s %s %s"
                    : "\n    TOP OF CLIMB                                %s %3.0f %5u %s %s %s",
                dist, groundspeed, unsigned(w.altitude), leg_time.c_str(), eta.c_str(),
                remaining.c_str());
            add(out, "\n                                                %6.1f           ____ ____",
                remaining_distance);
        } else {
            // The marks in the identifier are tested before the facility type, so marked points
            // never reach the database lookups below.
            if (w.ident[0] == '*') {
                add(out, w.ident[1] == 'V' ? "\n%2d.  AUTO-VOR" : "\n%2d.  AUTO-RNAV", n);
            } else if (w.ident[0] == '-') {
                add(out,
                    w.ident[1] == 'L' ? "\n%2d.  Specified Lat/Lon" : "\n%2d.  User RNAV waypoint",
                    n);
            } else if (w.fac[0] == 'A') {
                nav_record r = lookup(w.ident);
                // The precisions in the format end each read at the field's width, so fields that
                // are full and have no terminating NUL are printed correctly.
                add(out, "\n%2d.  %5.5s %3.3s %.*s", n, w.ident, w.fac, trimmed(r.name, 42),
                    r.name);
                add(out, "\n%.*s, %2.2s %2.2s (%d ft)", trimmed(r.city, 26), r.city, r.state,
                    r.country, int(r.elev));
            } else if (w.fac[0] == 'N') {
                nav_record r = lookup(w.ident);
                add(out, "\n%2d.  %5.5s %5.5s %.*s (%d khz)", n, w.via, r.ident,
                    trimmed(r.name, 42), r.name, int(r.freq));
            } else {
                add(out, "\n%2d.  %5.5s %5.5s", n, w.via, w.ident);
            }
            char lat[TEXT_FORM_SIZE], lon[TEXT_FORM_SIZE];
            add(out, "\n%s %s", lat_text(lat, w.lat), lon_text(lon, w.lon));
            nav_record ref = lookup(w.ref_ident);
            // When the database has no such navaid, the identifier from the route is put into the
            // blank record, so that it still appears on the line.
            if (ref.ident[0] == ' ') std::memcpy(ref.ident, w.ref_ident, 5);
            add(out, "\n%26.26s %5.5s %s %s %s %3.0f %5u %s %s %s", ref.name, ref.ident, rnav, to,
                dist, groundspeed, unsigned(w.altitude), leg_time.c_str(), eta.c_str(),
                remaining.c_str());
            std::string city;
            if (int len = trimmed(ref.city, 26); len > 0)
                city = std::string(ref.city, std::size_t(len)) + ", " + std::string(ref.state, 2) +
                       " " + std::string(ref.country, 2);
            char freq[TEXT_FORM_SIZE], wind[TEXT_FORM_SIZE];
            add(out, "\n%-26s %-5d %s %3.3s %s %6.1f      %s ____ ____", city.c_str(),
                int(ref.elev), freq_text(freq, ref.freq), ref.fac, fr, remaining_distance,
                wind_text(wind, w.wind_dir, w.wind_speed));
            out += "\n";
            ++n;
        }
        // Takes off the leg that leaves this entry, mirroring the first loop, so the next entry
        // counts only what lies after it.
        if (!last) {
            if (w.ete == NAVLOG_NO_TIME)
                --unknown_legs;
            else
                remaining_time -= w.ete;
        }
    }
    return out;
}

std::string notam_sources() {
    // With the source in front, sorting groups the entries by source and puts duplicates next to
    // each other, where the loop below can drop them by comparing with the previous one.
    std::vector<std::string> items;  // 4 characters of source, 5 of navaid
    auto add_pair = [&items](const char ident[5]) {
        nav_record r;
        if (ap_find(r, ident) != AP_FOUND) return;
        if (trimmed(r.notam, 4) == 0) return;
        items.push_back(std::string(r.notam, 4) + std::string(ident, 5));
    };
    for (int c = 0; c < route_count; ++c) {
        const waypoint& w = route_wpt[c];
        if (w.ident[0] != '*' && w.ident[0] != '-') add_pair(w.ident);
        // A checkpoint that is its own reference navaid is looked up once, not twice.
        if (std::memcmp(w.ref_ident, w.ident, 5) != 0) add_pair(w.ref_ident);
    }
    std::sort(items.begin(), items.end());
    std::string out = "\nNOTAM sources:\nAgency  IDs\n";
    std::string source = "____", ident = "_____";
    for (const std::string& item : items) {
        if (item.compare(0, 4, source) != 0) {
            source = item.substr(0, 4);
            add(out, "\n%4.4s   ", source.c_str());
        }
        if (item.compare(4, 5, ident) != 0) {
            ident = item.substr(4, 5);
            add(out, " %5.5s", ident.c_str());
        }
    }
    out += "\n\n";
    return out;
}

}  // namespace

// Uses its own English names, so the text does not depend on the locale. It ends with a newline,
// which print_plan_text relies on and the kneeboard header removes.
std::string print_plan_date(std::time_t now) {
    static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::tm t{};
    localtime_r(&now, &t);
    std::string out;
    add(out, "%s %s %02d %02d:%02d:%02d %4d\n", days[t.tm_wday % 7], months[t.tm_mon % 12],
        t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, t.tm_year + 1900);
    return out;
}

std::string print_plan_filing_route() {
    std::string out;
    for (int c = 0; c < route_count; ++c) {
        const waypoint& w = route_wpt[c];
        if (w.ident[0] == '*') continue;
        // The separator comes from how the point is reached: ".." for a direct leg, the airway
        // between dots otherwise. KAAA, BBB direct and CCC along V12 give "KAAA..BBB.V12.CCC".
        if (c > 0) {
            if (std::memcmp(w.via, "D->", 3) == 0) {
                out += "..";
            } else if (w.fac[0] != 'P') {
                out += '.';
                for (char ch : w.via)
                    if (ch != ' ' && ch != '\0') out += ch;
                out += '.';
            }
        }
        // These points leave out their own identifier. For 'X' the separator and airway above have
        // already been written; for 'P' only the ".." of a direct leg can have been.
        if (w.fac[0] == 'X' || w.fac[0] == 'P') continue;
        if (w.ident[0] != '-') {
            out.append(w.ident, std::size_t(trimmed(w.ident, 5)));
        } else if (w.ident[1] == 'R') {
            // Navaid, radial and distance run together with three digits for each number: radial
            // 90 at 25 from ABC is "ABC090025".
            add(out, "%3.3s%03.0f%03.0f", w.ref_ident, add_variation(w.radial, w.ref_var),
                double(w.ref_dist));
        } else {
            // Rounded to whole minutes before splitting, so the minutes part cannot come out as
            // 60: 2250 minutes of latitude print as "3730/" and 7325 of longitude as "12205".
            int32_t lat = minutes(w.lat), lon = minutes(w.lon);
            add(out, "%02d%02d/", int(lat / 60), int(lat % 60));
            add(out, "%03d%02d", int(lon / 60), int(lon % 60));
        }
    }
    return out;
}

std::string print_plan_text(std::time_t now) {
    std::string out;
    add(out, "\n%s (%s) Prepared:  %s", aircraft_name, aircraft.description,
        print_plan_date(now).c_str());
    // Appended directly rather than through add, whose buffer would cut a long route at 511
    // characters.
    out += "\n" + print_plan_filing_route();
    add(out, "\nAltitude: %u feet.\n", unsigned(operating_altitude));
    out += RULE;
    out += "\nCheckpoint                    Navaid info   Mag. Dist  GS  Alt./ ETE  ETA  ETD";
    out += "\n                           ID/el  RNAV/fac to/fr To/Fr est wind  ATE  ATA";
    out += "\n";
    out += RULE;
    out += checkpoint_blocks();
    out += notam_sources();
    return out;
}
