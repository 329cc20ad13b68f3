// Drawing the route chart and the leg close-up on the canvas.
#include "planner/output/chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "formats/config.h"
#include "geo/geodesy.h"
#include "navdb/data_view.h"
#include "navdb/navdb.h"
#include "navdb/record.h"
#include "planner/fixes/name_match.h"
#include "planner/output/chart_frame.h"
#include "planner/screen/input.h"
#include "planner/screen/window.h"
#include "planner/state/route_table.h"
#include "platform/files.h"
#include "platform/memory.h"

namespace {

// How far the boxes reach beyond their points, nm.
constexpr double ROUTE_MARGIN_NM = 15.0;
// The distance is laid off on a diagonal by chart_widen, so each side of the box moves out by
// about 30 nm (42 x 0.707), not by 42.
constexpr double LEG_MARGIN_NM = 42.0;

// Half the side of a radar cell: 0.15 degree.
constexpr int32_t RADAR_HALF_CELL = 540000;
// So a degree is 3600000 internal units and a minute 60000.
constexpr int32_t RADAR_TENTH = 360000;  // a tenth of a degree
// In tenths of a degree like the file's column: 001 to 999 become 501 to 1499, that is 50.1 to
// 149.9 degrees west.
constexpr int32_t RADAR_LON_OFFSET = 500;

bool mono() {
    return mono_display != 0;
}

// The radar fill of a level in the black-and-white mode: denser with the level.
uint8_t radar_pattern(int level) {
    static const uint8_t patterns[] = {GR_WIDE_DOT_FILL, GR_CLOSE_DOT_FILL, GR_LTSLASH_FILL,
                                       GR_HATCH_FILL, GR_XHATCH_FILL};
    // Levels 5 to 9 share the densest pattern, as they share one colour in radar_colour; the clamp
    // also keeps the index inside the table.
    return patterns[std::clamp(level, 1, 5) - 1];
}

// A field of fixed columns as a number: blanks around digits; 0 for anything else.
int column_number(const char* line, size_t from, size_t width) {
    // The length bounds the loop, so a line shorter than the field is read up to its NUL and no
    // further.
    size_t len = std::strlen(line);
    int value = 0;
    bool digits = false, done = false;
    for (size_t i = from; i < from + width && i < len; ++i) {
        char ch = line[i];
        if (ch == '\n' || ch == '\r') break;
        // Once a blank has followed a digit, another digit falls through to the rejection: " 12"
        // and "12 " give 12, but "1 2" gives 0.
        if (ch >= '0' && ch <= '9' && !done) {
            value = value * 10 + (ch - '0');
            digits = true;
        } else if (ch == ' ') {
            if (digits) done = true;
        } else {
            return 0;
        }
    }
    // A blank field also ends here with 0, so a caller cannot tell it from "000"; radar_parse
    // treats both as missing.
    return value;
}

// A star in the second character marks the entries that the route line and the search for the ends
// of a leg step over.
bool is_toc_tod(int i) {
    return route_wpt[i].ident[1] == '*';
}

bool has_tweb(const nav_record& rec) {
    return (rec.fac[0] == 'N' || rec.fac[0] == 'V') && (rec.flags & NAV_FLAG_TWEB);
}

// The box of a set of points.
void box_add(chart_box& box, int32_t lat, int32_t lon, bool& first) {
    // The first point must replace the box: starting from a zeroed one, the minimum would stay at
    // 0 and stretch the chart to the origin of the coordinates.
    if (first) {
        box = {lat, lat, lon, lon};
        first = false;
        return;
    }
    box.min_lat = std::min(box.min_lat, lat);
    box.max_lat = std::max(box.max_lat, lat);
    box.min_lon = std::min(box.min_lon, lon);
    box.max_lon = std::max(box.max_lon, lon);
}

// The label text: at most 5 characters (up to a NUL), the identifier's padding blanks
// dropped, so a blank-padded field is taken as it is.
void label_copy(char out[6], const char* text) {
    // Six zeroed bytes and at most five copied leave the text NUL-terminated whatever comes in.
    std::memset(out, 0, 6);
    for (int i = 0; i < 5 && text[i]; ++i) out[i] = text[i];
    for (int i = 4; i >= 0 && (out[i] == ' ' || out[i] == 0); --i) out[i] = 0;
}

// A label waiting for its place: the lower `rank`, the sooner it is placed.
struct label_request {
    int rank;
    gr_point at;
    char text[6];
    bool above;
    int colour;
};

void request(std::vector<label_request>& labels, int rank, gr_point at, const char* text,
             bool above, int colour) {
    label_request r{rank, at, {}, above, colour};
    label_copy(r.text, text);
    labels.push_back(r);
}

// The frame and the labels, most important first, once the symbols are drawn.
void finish_chart(canvas& c, const chart_map& m, std::vector<label_request>& labels,
                  bool with_ndb) {
    label_layout layout;
    std::vector<gr_point> points;
    for (const label_request& r : labels) points.push_back(r.at);
    chart_scale_and_legend(c, m, layout, points, with_ndb);
    // No label covers another point's symbol (a label's own places all lie clear of it).
    for (const gr_point& p : points) label_reserve(layout, {p.x - 3, p.y - 3, p.x + 4, p.y + 4});
    std::stable_sort(
        labels.begin(), labels.end(),
        [](const label_request& a, const label_request& b) { return a.rank < b.rank; });
    for (const label_request& r : labels)
        label_place(c, layout, r.at.x, r.at.y, r.text, r.above, r.colour);
    chart_grid_labels(c, m, layout);
}

// The navigation records (airports, VORs, NDBs) whose pre-filter position lies in the box.
void draw_facilities(canvas& c, const chart_map& m, const chart_box& box, int& unknown,
                     std::vector<label_request>& labels) {
    // The records come from the mapped data files: a chart reads hundreds of them.
    ap_view_refresh();
    const auto id1 = ap_id1();
    const int32_t lat_lo = box.min_lat / ID1_COORD_DIV, lat_hi = box.max_lat / ID1_COORD_DIV;
    const int32_t lon_lo = box.min_lon / ID1_COORD_DIV, lon_hi = box.max_lon / ID1_COORD_DIV;
    for (size_t n = 0; n < id1.size(); ++n) {
        const id1_entry& e = id1[n];
        if (e.lat < lat_lo || e.lat > lat_hi || e.lon < lon_lo || e.lon > lon_hi) continue;
        if (e.fac[0] == 'N' && !include_ndb) continue;
        nav_record rec;
        if (ap_view_read_recno(rec, int32_t(n)) != 0) continue;
        if (rec.status == 'd' || record_excluded(rec)) continue;
        gr_point p = chart_point(m, rec.lat, rec.lon);
        int colour = has_tweb(rec) ? CHART_LABEL_TWEB : CHART_LABEL;
        switch (rec.fac[0]) {
            case 'A':
                chart_airport(c, p.x, p.y);
                request(labels, 1, p, rec.ident, true, CHART_LABEL);
                break;
            case 'V':
                chart_navaid(c, p.x, p.y);
                request(labels, 2, p, rec.ident, false, colour);
                break;
            case 'N':
                chart_ndb(c, p.x, p.y);
                request(labels, 3, p, rec.ident, false, colour);
                break;
            default:
                // A damaged data file may hold anything; the chart goes on without it.
                ++unknown;
                break;
        }
    }
}

void draw_intersections(canvas& c, const chart_map& m, const chart_box& box,
                        std::vector<label_request>& labels) {
    // Every intersection is read, from the mapped file; the database's positions stay.
    ap_view_refresh();
    nav_record rec;
    const int32_t count = ap_int_count();
    for (int32_t i = 0; i < count; ++i) {
        if (ap_view_read_recno(rec, ap_int_recno(i)) != 0) continue;
        if (rec.status == 'd') continue;
        if (rec.lat < box.min_lat || rec.lat > box.max_lat || rec.lon < box.min_lon ||
            rec.lon > box.max_lon)
            continue;
        gr_point p = chart_point(m, rec.lat, rec.lon);
        chart_navaid(c, p.x, p.y);
        request(labels, 4, p, rec.ident, true, CHART_LABEL);
    }
}

}  // namespace

// Divides by both canvas dimensions, so the canvas's maximum x must be above 15 and its maximum y
// above 0.
chart_map chart_mapping(const canvas& c, const chart_box& box) {
    const int64_t w = gr_max_x(c) - 15, h = gr_max_y(c);
    int xa = 1, ya = 1;
    gr_get_aspect(c, xa, ya);
    // The products are taken in 64 bits: the same values as 32-bit arithmetic wherever
    // that does not overflow, and no wrapped scale where it would.
    const int64_t s_lat = int64_t(box.max_lat) - box.min_lat;
    const int64_t s_lon = int64_t(box.max_lon) - box.min_lon;
    // The width-to-height ratio in hundredths. For a maximum x of 639, a maximum y of 479 and a
    // square aspect it is 62400 / 479 = 130, so a box 2 degrees wide and 1 high (7200000 against
    // 130 x 36000) fills the width.
    const int64_t r = (w * 100 / h) * xa / ya;
    int64_t xs, ys, v = 0, hm = 0;
    if (s_lon >= r * (s_lat / 100)) {
        xs = std::max<int64_t>(s_lon / w, 1);
        // A small scale is multiplied first because dividing first loses too much: 7 with an
        // aspect of 4 to 3 gives 7 x 3 / 4 = 5, against 7 / 4 x 3 = 3.
        ys = xs > int64_t(xa) * 10 ? xs / xa * ya : xs * ya / xa;
        ys = std::max<int64_t>(ys, 1);
        // Half the unused height, in pixels. For a box 7200000 wide and 3600000 high on a width of
        // 624 and a height of 479 with a square aspect, the scale is 11538, the box takes 312
        // pixels and the margin is 83.
        v = (h - s_lat / ys) / 2;
    } else {
        ys = std::max<int64_t>(s_lat / h, 1);
        xs = ys > int64_t(ya) * 10 ? ys / ya * xa : ys * xa / ya;
        xs = std::max<int64_t>(xs, 1);
        hm = (w - s_lon / xs) / 2;
    }
    chart_map m;
    m.xs = int32_t(std::min<int64_t>(xs, INT32_MAX));
    m.ys = int32_t(std::min<int64_t>(ys, INT32_MAX));
    // Longitudes grow towards the west, so the origin at the left edge is the largest one, moved
    // further west by the margin.
    m.x0 = int32_t(std::clamp<int64_t>(box.max_lon + hm * xs, INT32_MIN, INT32_MAX));
    m.y0 = int32_t(std::clamp<int64_t>(box.max_lat + v * ys, INT32_MIN, INT32_MAX));
    return m;
}

gr_point chart_point(const chart_map& m, int32_t lat, int32_t lon) {
    // The scale is the divisor, which is why chart_mapping never lets it fall below 1. The
    // subtraction is done in 64 bits because two distant 32-bit coordinates can differ by more
    // than 32 bits hold.
    int64_t x = (int64_t(m.x0) - lon) / m.xs;
    int64_t y = (int64_t(m.y0) - lat) / m.ys;
    // Far off the canvas is as good as anywhere off it; keep the drawing in int range.
    return {int(std::clamp<int64_t>(x, -100000, 100000)),
            int(std::clamp<int64_t>(y, -100000, 100000))};
}

chart_box chart_widen(const chart_box& box, double nm) {
    // Going out on the diagonals gives even a box of one point a width and a height; 15 nm moves
    // each side by about 10.6 nm.
    geo_point nw = gc_project(box.max_lat, box.max_lon, 315.0, nm);
    geo_point se = gc_project(box.min_lat, box.min_lon, 135.0, nm);
    // The north-west corner supplies both maxima, since west is the larger longitude.
    return {se.lat, nw.lat, se.lon, nw.lon};
}

void chart_colour(canvas& c, int colour) {
    if (!mono()) gr_set_colour(c, colour);
}

void chart_start(canvas& c) {
    gr_clear(c);
    gr_set_thickness(c, GR_NORM_WIDTH);
    if (!mono()) gr_set_bk_colour(c, CHART_BACKGROUND);
}

void chart_airport(canvas& c, int x, int y) {
    chart_colour(c, CHART_SYMBOL);
    int xa = 1, ya = 1;
    gr_get_aspect(c, xa, ya);
    gr_circle(c, x, y, 6);
    // The vertical ticks are scaled by the aspect ratio and the horizontal ones are not; at 1 to 1
    // both run from 6 to 9 pixels.
    const int near = 6 * xa / ya, far = 9 * xa / ya;
    gr_set_thickness(c, GR_THICK_WIDTH);
    gr_line(c, x, y - near, x, y - far);
    gr_line(c, x, y + near, x, y + far);
    // The thickness has to go back to normal here, or the side ticks and whatever is drawn next
    // would come out thick.
    gr_set_thickness(c, GR_NORM_WIDTH);
    gr_line(c, x - 6, y, x - 9, y);
    gr_line(c, x + 6, y, x + 9, y);
}

void chart_fix(canvas& c, int x, int y) {
    // Fills with the current colour and sets none itself, unlike the other symbols, so the caller
    // must call chart_colour first. The route chart uses the symbol colour and the leg close-up
    // the route colour.
    if (!mono()) gr_set_fill(c, GR_SOLID_FILL, c.colour);
    const gr_point triangle[] = {{x - 4, y + 1}, {x, y - 1}, {x + 4, y + 1}};
    gr_fill_poly(c, triangle);
}

void chart_navaid(canvas& c, int x, int y) {
    chart_colour(c, CHART_SYMBOL);
    gr_circle(c, x, y, 3);
}

void chart_ndb(canvas& c, int x, int y) {
    chart_colour(c, CHART_SYMBOL);
    for (int r : {2, 4, 6}) gr_circle(c, x, y, r);
}

void chart_label(canvas& c, int x, int y, const char* label, bool above, int colour) {
    chart_colour(c, colour);
    size_t n = 0;
    while (n < 5 && label[n]) ++n;
    gr_text(c, x + 8, above ? y - 10 : y + 4, std::string_view(label, n));
}

bool radar_parse(const char* line, radar_cell& cell) {
    char head[10] = {};
    // Copying 9 characters into 10 zeroed ones keeps the NUL, so the columns can be read from a
    // line of any length.
    std::strncpy(head, line, 9);
    int lat = column_number(head, 0, 3);
    int lon = column_number(head, 3, 3);
    int level = column_number(head, 6, 1);
    if (lat == 0 || lon == 0 || level == 0) return false;
    // For "3857143" the latitude is 385 tenths or 38.5 degrees, the longitude 714 + 500 = 1214
    // tenths or 121.4 degrees west, and the level 3.
    cell.lat = lat * RADAR_TENTH;
    cell.lon = (lon + RADAR_LON_OFFSET) * RADAR_TENTH;
    cell.level = level;
    return true;
}

int radar_colour(int level) {
    static const int colours[] = {2, 14, 4, 5};
    // Anything outside 1 to 4 takes the last colour, so no level indexes beyond the table.
    if (level >= 1 && level <= 4) return colours[level - 1];
    return 13;
}

void chart_radar_file(canvas& c, const chart_map& m, std::FILE* file) {
    const gr_fill_settings saved = gr_get_fill(c);
    char line[256];
    while (std::fgets(line, sizeof line, file)) {
        // The rest of an overlong line is no line of its own.
        bool whole = std::strchr(line, '\n') != nullptr;
        radar_cell cell;
        // Parsed before the remainder of an overlong line is read, because that loop overwrites
        // the same buffer.
        bool drawn = radar_parse(line, cell);
        while (!whole && std::fgets(line, sizeof line, file)) whole = std::strchr(line, '\n');
        if (!drawn) continue;
        if (mono())
            gr_set_fill(c, radar_pattern(cell.level), 15);
        else
            gr_set_fill(c, GR_SOLID_FILL, radar_colour(cell.level));
        // Adding to both coordinates gives the upper left corner: larger is north for the latitude
        // and west for the longitude.
        gr_point nw = chart_point(m, cell.lat + RADAR_HALF_CELL, cell.lon + RADAR_HALF_CELL);
        gr_point se = chart_point(m, cell.lat - RADAR_HALF_CELL, cell.lon - RADAR_HALF_CELL);
        gr_bar(c, nw.x, nw.y, se.x, se.y);
    }
    gr_set_fill(c, saved.pattern, saved.colour);
}

void chart_radar(canvas& c, const chart_map& m) {
    if (!radar_file) return;
    std::FILE* file = file_open(RADAR_FILE_NAME, "r");
    if (!file) return;
    chart_radar_file(c, m, file);
    std::fclose(file);
}

namespace {

// Whole degrees as a plot item keeps them (truncated); a value no int16 holds, which only
// a damaged route file brings, counts as 0.
int16_t item_angle(double degrees) {
    // A NaN fails the comparison as well and gives 0; converting such a value directly would be
    // undefined behaviour.
    return std::fabs(degrees) < 32767.0 ? int16_t(degrees) : int16_t(0);
}

}  // namespace

int chart_plot_items(plot_item* items) {
    int n = 0;
    // The lookups in the loop use the database's current positions, so they are kept here and put
    // back before returning.
    const ap_positions saved = ap_save_positions();
    for (int i = 0; i < route_count; ++i) {
        const waypoint& w = route_wpt[i];
        plot_item& it = items[n++];
        it.lat = w.lat;
        it.lon = w.lon;
        it.kind = w.fac[0] == 'A' ? PLOT_AIRPORT : PLOT_FIX;
        // Adding 0.5 before the truncation rounds the course: 89.6 becomes 90. The radial of a
        // reference navaid is truncated without it.
        it.angle = item_angle(w.true_course + 0.5);
        nav_record rec;
        // The record is read for NDB and VOR entries alone; for others the first test already
        // settles the label colour.
        bool tweb = (w.fac[0] == 'N' || w.fac[0] == 'V') && route_db_record(rec, i) == AP_FOUND &&
                    has_tweb(rec);
        it.colour = int16_t(tweb ? CHART_LABEL_TWEB : CHART_LABEL);
        // Such an entry is labelled by its place in the table, "<WP3" for index 3. Those with a
        // second star or a 'V' keep their identifier, whose leading star makes chart_draw_route
        // leave the label out.
        if (w.ident[0] == '*' && w.ident[1] != '*' && w.ident[1] != 'V') {
            char text[16];  // "<WP" and an index below the route's capacity of 100
            std::snprintf(text, sizeof text, "<WP%d", i);
            label_copy(it.label, text);
        } else {
            label_copy(it.label, w.ident);
        }
        const bool blank_ref =
            std::all_of(w.ref_ident, w.ref_ident + 5, [](char ch) { return ch == ' ' || ch == 0; });
        // An entry referenced to itself would put a second symbol on the same spot, so it gives
        // one item.
        if (blank_ref || std::memcmp(w.ref_ident, w.ident, 5) == 0) continue;
        // A reference navaid that is no longer in the database has no position to draw.
        if (ap_find(rec, w.ref_ident) != AP_FOUND) continue;
        plot_item& ref = items[n++];
        ref.lat = rec.lat;
        ref.lon = rec.lon;
        ref.kind = PLOT_NAVAID;
        ref.angle = item_angle(w.radial);
        ref.colour = int16_t(has_tweb(rec) ? CHART_LABEL_TWEB : CHART_LABEL);
        label_copy(ref.label, w.ref_ident);
    }
    ap_restore_positions(saved);
    return n;
}

int chart_draw_route(canvas& c) {
    if (route_count < 2) return 1;
    const uint32_t bytes = uint32_t(route_count) * PLOT_ITEMS_PER_ENTRY * sizeof(plot_item);
    auto* items = static_cast<plot_item*>(far_alloc(bytes));
    if (!items) {
        // Not worth ending the program for: the route is kept and the chart not drawn.
        error_box("No way to store that....");
        return 1;
    }
    const int n = chart_plot_items(items);
    chart_box box{};
    bool first = true;
    for (int i = 0; i < n; ++i) box_add(box, items[i].lat, items[i].lon, first);
    box = chart_widen(box, ROUTE_MARGIN_NM);
    chart_start(c);
    const chart_map m = chart_mapping(c, box);
    chart_radar(c, m);
    chart_grid_lines(c, m);

    chart_colour(c, CHART_ROUTE);
    std::vector<gr_point> line;
    for (int i = 0; i < route_count; ++i)
        if (i == 0 || !is_toc_tod(i))
            line.push_back(chart_point(m, route_wpt[i].lat, route_wpt[i].lon));
    gr_polyline(c, line);

    std::stable_sort(items, items + n, [](const plot_item& a, const plot_item& b) {
        if (a.lat != b.lat) return a.lat < b.lat;
        if (a.lon != b.lon) return a.lon < b.lon;
        return a.kind < b.kind;
    });
    std::vector<label_request> labels;
    for (int i = 0; i < n; ++i) {
        const plot_item& it = items[i];
        if (i > 0 && it.lat == items[i - 1].lat && it.lon == items[i - 1].lon &&
            it.kind == items[i - 1].kind)
            continue;
        gr_point p = chart_point(m, it.lat, it.lon);
        switch (it.kind) {
            case PLOT_AIRPORT:
                chart_airport(c, p.x, p.y);
                break;
            case PLOT_FIX:
                chart_colour(c, CHART_SYMBOL);
                chart_fix(c, p.x, p.y);
                break;
            default:
                chart_navaid(c, p.x, p.y);
                break;
        }
        // The route's own points are labelled before the navaids they refer to.
        if (it.label[0] != '*')
            request(labels, it.kind == PLOT_NAVAID ? 1 : 0, p, it.label,
                    !(it.angle < 90 || it.angle > 270), it.colour);
    }
    far_free(items);
    finish_chart(c, m, labels, false);
    return 0;
}

int chart_draw_leg(canvas& c, int& unknown) {
    unknown = 0;
    if (route_count < 1) return 1;
    int start = std::clamp<int>(route_cursor, 0, route_count - 1);
    while (start > 0 && is_toc_tod(start)) --start;
    int end = start + 1;
    while (end < route_count && is_toc_tod(end)) ++end;
    const bool single = end >= route_count;
    int prev = start - 1;
    while (prev >= 0 && is_toc_tod(prev)) --prev;
    int next = end + 1;
    while (next < route_count && is_toc_tod(next)) ++next;

    chart_box box{};
    bool first = true;
    box_add(box, route_wpt[start].lat, route_wpt[start].lon, first);
    if (!single) box_add(box, route_wpt[end].lat, route_wpt[end].lon, first);
    box = chart_widen(box, LEG_MARGIN_NM);
    chart_start(c);
    const chart_map m = chart_mapping(c, box);
    chart_radar(c, m);
    chart_grid_lines(c, m);

    const ap_positions saved = ap_save_positions();
    auto at = [&](int i) { return chart_point(m, route_wpt[i].lat, route_wpt[i].lon); };
    auto segment = [&](int a, int b) {
        gr_point pa = at(a), pb = at(b);
        gr_line(c, pa.x, pa.y, pb.x, pb.y);
    };
    chart_colour(c, CHART_ROUTE);
    if (!single) segment(start, end);
    if (prev >= 0) segment(prev, start);
    if (!single && next < route_count) segment(end, next);
    std::vector<label_request> labels;
    for (int i : {start, end}) {
        if (i >= route_count || (i == end && single)) continue;
        gr_point p = at(i);
        chart_colour(c, CHART_ROUTE);
        chart_fix(c, p.x, p.y);
        request(labels, 0, p, route_wpt[i].ident, true, CHART_ROUTE);
    }
    draw_facilities(c, m, box, unknown, labels);
    if (include_intersections) draw_intersections(c, m, box, labels);
    ap_restore_positions(saved);
    finish_chart(c, m, labels, include_ndb != 0);
    return 0;
}
