// Drawing the kneeboard PDF.
#include "planner/output/kneeboard.h"

#include <cairo-pdf.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "geo/geodesy.h"
#include "navdb/navdb.h"
#include "navdb/record.h"
#include "navdb/textform.h"
#include "planner/flight/aircraft.h"
#include "planner/flight/navlog.h"
#include "planner/flight/route_check.h"
#include "planner/flight/winds_forecast.h"
#include "planner/output/chart.h"
#include "planner/output/print_plan.h"
#include "planner/output/profile.h"
#include "planner/route/display.h"
#include "planner/state/flight_params.h"
#include "planner/state/route_table.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/graphics/vector.h"

// Draws the current route and its computed log into a PDF held in a string, using a cairo surface
// that streams its output through append. kneeboard_pdf runs the steps in order: header, table
// heading, one row per waypoint, totals and notes, then the chart page. The log steps share a
// log_state, whose y moves down as they draw, and begin_page sets up the scale again for each new
// page. Leg data sits on the point where the leg starts, so the row of point a takes its leg from
// a - 1. The route's legs must be computed beforehand, because nothing here computes them.
const kneeboard_paper KNEEBOARD_HALF_LETTER{"half-letter", 396.0, 612.0};
std::string kneeboard_winds_source;

namespace {

const kneeboard_paper PAPERS[] = {
    KNEEBOARD_HALF_LETTER,
    {"a5", 419.53, 595.28},
    {"letter", 612.0, 792.0},
    {"a4", 595.28, 841.89},
};

// The page is laid out on a sheet 360 points wide and scaled to the paper.
constexpr double DESIGN_WIDTH = 360.0;
constexpr double DESIGN_MIN_HEIGHT = 560.0;
constexpr double FONT = 6.6;  // table text
constexpr double LINE = 8.2;  // one text line
// Two text lines and a little air: 2 * 8.2 + 2.6 = 19 points for each checkpoint.
constexpr double ROW = 2 * LINE + 2.6;

const char* const SANS = "DejaVu Sans";
const char* const CONDENSED = "DejaVu Sans Condensed";

// Colours for paper: the chart's blue background turns white, its light colours dark.
const gr_rgb PAPER_PALETTE[CANVAS_COLOURS] = {
    {0xFF, 0xFF, 0xFF}, {0xFF, 0xFF, 0xFF}, {0x00, 0x8C, 0x00}, {0x00, 0x80, 0x80},
    {0xC8, 0x00, 0x00}, {0xA0, 0x00, 0xA0}, {0xD8, 0xBC, 0x94}, {0x50, 0x50, 0x50},
    {0x78, 0x78, 0x78}, {0xC8, 0xCC, 0xDC}, {0x00, 0x78, 0x00}, {0x00, 0x3C, 0xA0},
    {0xB4, 0x00, 0x00}, {0xC8, 0x00, 0xC8}, {0xD2, 0x00, 0x8C}, {0x00, 0x00, 0x00},
};

// One column of the log: its heading and width (design points).
struct column {
    const char* heading;
    double width;
    bool right;  // figures right-aligned
};
// The order must match COLUMNS, which is indexed by these values. C_FIX has to stay first, since
// checkpoint_row draws it on its own and loops over the rest from 1.
enum col_index {
    C_FIX,
    C_FREQ,
    C_VIA,
    C_MC,
    C_ALT,
    C_WIND,
    C_MH,
    C_GS,
    C_DIST,
    C_ETE,
    C_ETA,
    C_ATA,
    C_FUEL,
    C_COUNT
};
// The widths add up to 340 of the 360 design points, so a wider or additional column has 20 points
// to use before it runs off the sheet.
const column COLUMNS[C_COUNT] = {
    {"Checkpoint", 66, false}, {"Freq", 27, true}, {"Via", 26, false}, {"MC", 16, true},
    {"Alt", 26, true},         {"Wind", 27, true}, {"MH", 16, true},   {"GS", 17, true},
    {"Dist", 24, true},        {"ETE", 22, true},  {"ETA", 24, false}, {"ATA", 24, false},
    {"Fuel", 25, true},
};

// The left edge is the sum of the widths before it: column_x(C_MC) is 66 + 27 + 26 = 119.
double column_x(int k) {
    double x = 0;
    for (int i = 0; i < k; ++i) x += COLUMNS[i].width;
    return x;
}

// Strips blanks only, not tabs or newlines. Text that is empty or all blanks gives an empty
// string, which must be caught before substr because a is then npos.
std::string trimmed(std::string_view text) {
    std::size_t a = text.find_first_not_of(' '), b = text.find_last_not_of(' ');
    if (a == std::string_view::npos) return "";
    return std::string(text.substr(a, b - a + 1));
}

// Reads a fixed-width field that may fill all n characters without a terminating NUL, so strnlen
// bounds the read. The result is converted to UTF-8 because cairo's text functions expect it.
std::string field(const char* chars, std::size_t n) {
    std::string s(chars, strnlen(chars, n));
    return cp437_to_utf8(trimmed(s), true);
}

// The route window's cell of column type `type` at waypoint a, without its blanks.
std::string cell(int type, int a) {
    char out[ROUTE_CELL_MAX + 8] = "";
    route_columns[type].format(out, a);
    return cp437_to_utf8(trimmed(out), true);
}

struct page {
    cairo_t* cr;
    double scale, height;  // the design sheet's height in design points
};

// The choice stays in force on the context, and fitted and wrapped measure with it. Set the font
// before measuring, and draw with the same one, or the cut text will not match its column.
void font(cairo_t* cr, const char* family, double size, bool bold = false) {
    cairo_select_font_face(cr, family, CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
}

// Text with its baseline at y; right-aligned ends at x + width.
void text(cairo_t* cr, double x, double y, const std::string& s, double width = 0,
          bool right = false) {
    if (s.empty()) return;
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    // Both alignments keep 1.5 points clear of the column edge. Right alignment uses the advance
    // width, so figures of the same font line up at their last digit.
    double at = right ? x + width - e.x_advance - 1.5 : x + 1.5;
    cairo_move_to(cr, at, y);
    cairo_show_text(cr, s.c_str());
}

// Text cut to fit a width.
std::string fitted(cairo_t* cr, std::string s, double width) {
    // Measures in the font now set on the context. The 3 points taken off the width are the 1.5
    // that text leaves at each side.
    cairo_text_extents_t e;
    for (;;) {
        cairo_text_extents(cr, s.c_str(), &e);
        if (e.x_advance <= width - 3 || s.empty()) return s;
        // Drop a whole UTF-8 character.
        do s.pop_back();
        while (!s.empty() && (static_cast<unsigned char>(s.back()) & 0xC0) == 0x80);
    }
}

// Text in lines that fit a width, broken after a '.' or a blank where it can be (the
// filing route), else anywhere; at most `most` lines, the last one cut.
std::vector<std::string> wrapped(cairo_t* cr, const std::string& s, double width, int most) {
    std::vector<std::string> lines;
    std::string rest = s;
    while (!rest.empty() && int(lines.size()) < most) {
        std::string fit = fitted(cr, rest, width);
        // A line backs up to a break only if more text follows and it is not the last line
        // allowed. The break must lie past the middle, so that a line is not left mostly empty:
        // "ABCDEF.GH" is cut after the dot (6 > 4), while "ABC.DEFGH" keeps its full length (3 is
        // not > 4).
        if (fit.size() < rest.size() && int(lines.size()) + 1 < most) {
            std::size_t cut = fit.find_last_of(". ");
            if (cut != std::string::npos && cut > fit.size() / 2) fit = fit.substr(0, cut + 1);
        }
        // Nothing fits in the width, so further passes would only add blank lines.
        if (fit.empty()) break;
        lines.push_back(fit);
        rest = rest.substr(fit.size());
    }
    return lines;
}

void rule(cairo_t* cr, double x0, double x1, double y, double width = 0.5) {
    cairo_set_line_width(cr, width);
    cairo_move_to(cr, x0, y);
    cairo_line_to(cr, x1, y);
    cairo_stroke(cr);
}

// The record of a waypoint in the database, when it has one.
bool record_of(int i, nav_record& rec) {
    // Computed points, user points and identifiers starting with '*' or '-' are not looked up at
    // all. Use rec only when this returns true.
    const waypoint& w = route_wpt[i];
    if (wpt_is_computed(w) || wpt_is_user(w) || w.ident[0] == '*' || w.ident[0] == '-')
        return false;
    return route_db_record(rec, i) == AP_FOUND;
}

// Prefers the database name and falls back to the name stored in the route. Computed points get
// fixed wording, chosen by the third letter of fac.
std::string point_name(int i) {
    const waypoint& w = route_wpt[i];
    if (wpt_is_computed(w)) return w.fac[2] == 'D' ? "Top of descent" : "Top of climb";
    nav_record rec;
    if (record_of(i, rec)) return field(rec.name, sizeof rec.name);
    return field(w.name, sizeof w.name);
}

std::string point_ident(int i) {
    const waypoint& w = route_wpt[i];
    if (wpt_is_computed(w)) return w.fac[2] == 'D' ? "TOD" : "TOC";
    return field(w.ident, 5);
}

// "KSFO San Francisco Intl, elev 13 ft, 118.85".
std::string airport_line(int i) {
    std::string s = point_ident(i) + "  " + point_name(i);
    nav_record rec;
    if (record_of(i, rec)) {
        // The elevation is added only for records whose fac starts with 'A', and a frequency of 0
        // counts as none, so either part may be absent from the line.
        if (rec.fac[0] == 'A') s += ", elev " + std::to_string(rec.elev) + " ft";
        if (rec.freq != 0) {
            char f[TEXT_FORM_SIZE];
            s += ", " + trimmed(freq_text(f, rec.freq));
        }
    }
    return s;
}

// The cycle is kept in the name field of a special record, behind the prefix AP_DATA_VERSION. A
// missing record or another prefix gives an empty string, which the header prints as "unknown".
std::string database_cycle() {
    nav_record rec;
    if (ap_find(rec, AP_VERSION_IDENT) != AP_FOUND) return "";
    std::string name(rec.name, sizeof rec.name);
    if (name.compare(0, AP_DATA_VERSION_LEN, AP_DATA_VERSION) != 0) return "";
    return trimmed(std::string(name.c_str() + AP_DATA_VERSION_LEN));
}

// A negative wind_dir marks a point without wind, so direction 0 still counts. The source text is
// left out when no point has a wind, even if one was set.
std::string winds_line() {
    int with = 0;
    for (int i = 0; i < route_count; ++i)
        if (route_wpt[i].wind_dir >= 0) ++with;
    if (with == 0) return "Winds: none on the route (calm assumed)";
    std::string line =
        "Winds: " + std::to_string(with) + " of " + std::to_string(route_count) + " points";
    if (!kneeboard_winds_source.empty()) line += "; last given: " + kneeboard_winds_source;
    return line;
}

std::string printf_text(const char* format, double value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, value);
    return buf;
}

// The leg wind into a, "270/15", "calm", or "" when the leg has none.
std::string leg_wind(int a) {
    // Leg a - 1 runs from point a - 1 to point a, so a must be at least 1; checkpoint_row skips
    // this call for the first point.
    int16_t dir = leg_wind_dir(route_table, a - 1), speed = leg_wind_speed(route_table, a - 1);
    if (dir < 0) return "";
    if (speed <= 0) return "calm";
    char buf[24];
    std::snprintf(buf, sizeof buf, "%03d/%d", int(dir), int(speed));
    return buf;
}

// Compares the altitude of the previous point with that of a: 3000 then 8000 is a climb, 8000 then
// 8000 is cruise. The first point has no leg into it and gets no phase.
std::string phase(int a) {
    if (a == 0) return "";
    unsigned from = route_wpt[a - 1].altitude, to = route_wpt[a].altitude;
    if (a == route_count - 1 && to < from) return "descent";
    if (to > from) return "climb";
    if (to < from) return "descent";
    return "cruise";
}

// The fuel remaining at a: on board less the total used, when the aircraft gives the
// fuel on board.
std::string fuel_left(int a) {
    // With 40 on board and 12.5 used up to this point the cell reads "27.5", or a whole number
    // when fuel_display_flag is set.
    if (!(aircraft.fuel_on_board > 0)) return "";
    double left = aircraft.fuel_on_board - route_side[a].total_fuel;
    return printf_text(aircraft.fuel_display_flag ? "%.0f" : "%.1f", left);
}

// The position y is in design points from the top margin and grows downwards. Whoever starts a new
// page must replace pg and set y back to 0 together.
struct log_state {
    page pg;
    kneeboard_paper paper;
    double y = 0;
    std::vector<double> to_go;  // nm remaining at each point
};

// Drawn at the top of every page that holds rows, taking 2 * 8.2 + 2 = 18.4 points. The small
// second line names the figures that checkpoint_row puts on its own second line.
void table_heading(log_state& s) {
    cairo_t* cr = s.pg.cr;
    font(cr, SANS, FONT, true);
    cairo_set_source_rgb(cr, 0, 0, 0);
    for (int k = 0; k < C_COUNT; ++k)
        text(cr, column_x(k), s.y + LINE, COLUMNS[k].heading, COLUMNS[k].width, COLUMNS[k].right);
    font(cr, SANS, FONT - 1.2);
    cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
    text(cr, column_x(C_FIX), s.y + 2 * LINE, "name");
    text(cr, column_x(C_ALT), s.y + 2 * LINE, "phase", COLUMNS[C_ALT].width, true);
    text(cr, column_x(C_DIST), s.y + 2 * LINE, "to go", COLUMNS[C_DIST].width, true);
    text(cr, column_x(C_FUEL), s.y + 2 * LINE, "left", COLUMNS[C_FUEL].width, true);
    cairo_set_source_rgb(cr, 0, 0, 0);
    s.y += 2 * LINE + 2;
    rule(cr, 0, DESIGN_WIDTH, s.y, 0.8);
}

// Collects the cells as strings first, then draws them, so a cell that does not apply simply stays
// empty. The first point keeps its leg columns blank, and ETA and ATA are left unset because boxes
// are drawn there. The caller must have made sure that ROW points are free.
void checkpoint_row(log_state& s, int a) {
    cairo_t* cr = s.pg.cr;
    const waypoint& w = route_wpt[a];
    const bool first = a == 0, computed = wpt_is_computed(w);
    const double y1 = s.y + LINE, y2 = s.y + 2 * LINE;
    std::string v[C_COUNT];
    v[C_FIX] = point_ident(a);
    if (!computed) v[C_FREQ] = cell(COL_FREQ, a);
    if (!first) {
        std::string via = field(w.via, sizeof w.via);
        v[C_VIA] = via;
        // The magnetic course of the leg into a, as the route window's To/From shows it
        // leaving the point before (where the window leaves it out, after a computed
        // point, the same figure).
        const waypoint& from = route_wpt[a - 1];
        v[C_MC] = printf_text("%03.0f", add_variation(from.true_course, from.ref_var));
        v[C_WIND] = leg_wind(a);
        // Headings in three digits like the courses, as a pilot writes them.
        v[C_MH] = cell(COL_MH, a);
        // Pads on the left with zeros, so "7" becomes "007"; an empty cell stays empty instead of
        // turning into "000".
        if (!v[C_MH].empty() && v[C_MH].size() < 3) v[C_MH].insert(0, 3 - v[C_MH].size(), '0');
        v[C_GS] = cell(COL_GS, a);
        v[C_DIST] = cell(COL_DIST, a);
        v[C_ETE] = cell(COL_ETE, a);
        v[C_FUEL] = cell(COL_FUEL, a);
    }
    v[C_ALT] = std::to_string(unsigned(w.altitude));
    // The grey band goes down before the text, because cairo paints later drawing over earlier
    // drawing. The colour must return to black afterwards or the text would be grey too.
    if (computed) {
        cairo_set_source_rgb(cr, 0.93, 0.93, 0.93);
        cairo_rectangle(cr, 0, s.y + 0.5, DESIGN_WIDTH, ROW - 1);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
    }
    font(cr, SANS, FONT + 0.4, true);
    text(cr, column_x(C_FIX), y1, fitted(cr, v[C_FIX], COLUMNS[C_FIX].width));
    font(cr, CONDENSED, FONT);
    for (int k = 1; k < C_COUNT; ++k)
        text(cr, column_x(k), y1, fitted(cr, v[k], COLUMNS[k].width), COLUMNS[k].width,
             COLUMNS[k].right);
    font(cr, CONDENSED, FONT - 1.0);
    cairo_set_source_rgb(cr, 0.25, 0.25, 0.25);
    // The name may also use the Freq column, 66 + 27 = 93 points in all, because nothing else is
    // printed there on the second line.
    text(cr, column_x(C_FIX), y2,
         fitted(cr, point_name(a), COLUMNS[C_FIX].width + COLUMNS[C_FREQ].width));
    text(cr, column_x(C_ALT), y2, phase(a), COLUMNS[C_ALT].width, true);
    text(cr, column_x(C_DIST), y2, printf_text("%.0f", s.to_go[std::size_t(a)]),
         COLUMNS[C_DIST].width, true);
    text(cr, column_x(C_FUEL), y2, fuel_left(a), COLUMNS[C_FUEL].width, true);
    cairo_set_source_rgb(cr, 0, 0, 0);
    // The boxes to write the times in.
    cairo_set_line_width(cr, 0.5);
    // The boxes are inset from the column and row edges, so those of neighbouring columns and rows
    // do not touch.
    for (int k : {C_ETA, C_ATA}) {
        cairo_rectangle(cr, column_x(k) + 1.5, s.y + 2, COLUMNS[k].width - 3, ROW - 4);
        cairo_stroke(cr);
    }
    s.y += ROW;
    rule(cr, 0, DESIGN_WIDTH, s.y, 0.3);
}

// 4.5 percent of the paper width, used on all four sides: 17.82 points for half letter.
double page_margin(const kneeboard_paper& paper) {
    return paper.width * 0.045;
}

// Starts a page: the paper scaled to the design sheet.
page begin_page(cairo_t* cr, const kneeboard_paper& paper) {
    // Half letter is limited by its width: 360.36 / 360 gives a scale of 1.001 and a sheet about
    // 576 design points tall. Letter is limited by its height: 736.92 / 560 gives about 1.316,
    // less than the 1.547 its width would allow, and the sheet is exactly 560 tall.
    const double margin = page_margin(paper);
    // As wide as the paper allows, but never so large that the sheet is less tall than
    // the kneeboard's (letter and A4 are relatively wider): then centred.
    const double scale = std::min((paper.width - 2 * margin) / DESIGN_WIDTH,
                                  (paper.height - 2 * margin) / DESIGN_MIN_HEIGHT);
    // A new page keeps the transformation of the one before, so without this reset the scale and
    // offset would build up from page to page. The translation comes before the scaling because
    // its offsets are in paper points.
    cairo_identity_matrix(cr);
    cairo_translate(cr, (paper.width - DESIGN_WIDTH * scale) / 2, margin);
    cairo_scale(cr, scale, scale);
    cairo_set_source_rgb(cr, 0, 0, 0);
    return {cr, scale, (paper.height - 2 * margin) / scale};
}

// Moves y down by 16 for the title, 9 for each of the six lines and up to four route lines, and 4
// of space: at most 110 points. Both ends of the route are read, so the route must not be empty.
void header(log_state& s, const kneeboard_options& o) {
    cairo_t* cr = s.pg.cr;
    const int last = route_count - 1;
    std::string name = trimmed(std::string(route_name, strnlen(route_name, sizeof route_name)));
    std::string title = point_ident(0) + " to " + point_ident(last);
    font(cr, SANS, 11, true);
    text(cr, 0, s.y + 11, name.empty() ? title : name + "  " + title);
    s.y += 16;
    font(cr, SANS, 7);
    std::string aircraft_text = field(aircraft_name, sizeof aircraft_name);
    std::string description = field(aircraft.description, sizeof aircraft.description);
    if (!description.empty())
        aircraft_text += aircraft_text.empty() ? description : " (" + description + ")";
    std::string date = print_plan_date(o.now);
    // print_plan_date ends its text with a newline, which must not reach the drawn line.
    if (!date.empty() && date.back() == '\n') date.pop_back();
    std::string cycle = database_cycle();
    const std::string lines[] = {
        "Departure: " + airport_line(0),
        "Destination: " + airport_line(last),
        "Aircraft: " + (aircraft_text.empty() ? std::string("-") : aircraft_text) + "   Cruise " +
            std::to_string(unsigned(operating_altitude)) + " ft, TAS " +
            printf_text("%.0f", true_airspeed) + " kt",
        "Prepared " + date + "   Data cycle " + (cycle.empty() ? "unknown" : cycle),
        winds_line(),
    };
    for (const std::string& l : lines) {
        text(cr, 0, s.y + 7.5, fitted(cr, l, DESIGN_WIDTH));
        s.y += 9;
    }
    for (const std::string& l :
         wrapped(cr, "Route: " + cp437_to_utf8(print_plan_filing_route(), true), DESIGN_WIDTH, 4)) {
        text(cr, 0, s.y + 7.5, l);
        s.y += 9;
    }
    s.y += 4;
}

// The totals line is drawn without a check for space; the row loop in kneeboard_pdf keeps two text
// lines free for it. The notes after it may run on to further pages.
void totals_and_checks(log_state& s) {
    cairo_t* cr = s.pg.cr;
    const int last = route_count - 1;
    double distance = 0;
    uint32_t seconds = 0;
    bool known = true;
    for (int i = 0; i < last; ++i) {
        distance += route_wpt[i].distance;
        // One leg without a time makes the whole total unknown, since a partial sum would look
        // like a real one.
        if (route_wpt[i].ete == NAVLOG_NO_TIME)
            known = false;
        else
            seconds += route_wpt[i].ete;
    }
    char t[TEXT_FORM_SIZE] = "----";
    // The sum is kept in 32 bits and must pass this test before it is narrowed: 70000 seconds
    // would wrap to 4464 in a uint16_t. If it does not pass, the dashes stay.
    if (known && seconds < NAVLOG_NO_TIME) time_text(t, uint16_t(seconds));
    font(cr, SANS, FONT + 0.4, true);
    const double y = s.y + LINE + 1;
    text(cr, column_x(C_FIX), y, "Total");
    text(cr, column_x(C_DIST), y, printf_text("%.0f", distance), COLUMNS[C_DIST].width, true);
    text(cr, column_x(C_ETE), y, trimmed(t), COLUMNS[C_ETE].width, true);
    text(cr, column_x(C_FUEL), y,
         printf_text(aircraft.fuel_display_flag ? "%.0f" : "%.1f", route_side[last].total_fuel),
         COLUMNS[C_FUEL].width, true);
    s.y += LINE + 6;

    font(cr, SANS, 7);
    std::vector<std::string> notes;
    const double limit = route_fuel_limit(flight_params, aircraft);
    // A negative limit means there is no fuel on board to check against. Otherwise the limit is
    // the fuel that may be used: 40 on board with a limit of 35 means a reserve of 5, so 33 used
    // is "kept" and 36 is "NOT KEPT".
    if (limit >= 0) {
        const double used = route_side[last].total_fuel;
        const double reserve = aircraft.fuel_on_board - limit;
        // Only labels the reserve; the amount itself comes from route_fuel_limit.
        const char* minutes = vfr_altitude(operating_altitude) ? "30" : "45";
        char buf[200];
        std::snprintf(buf, sizeof buf,
                      "Fuel: %.1f used of %.1f on board, %.1f left; reserve %.1f (%s min) %s", used,
                      double(aircraft.fuel_on_board), aircraft.fuel_on_board - used, reserve,
                      minutes, used <= limit ? "kept" : "NOT KEPT");
        notes.push_back(buf);
    } else {
        notes.push_back("Fuel: no fuel on board given for the aircraft; reserve not checked");
    }
    std::vector<route_warning> warnings = route_check(route_table, flight_params, aircraft);
    if (warnings.empty()) notes.push_back("Check route: no warnings");
    for (const route_warning& w : warnings) notes.push_back("Warning: " + w.text);
    for (const std::string& n : notes) {
        // Each note takes 9 points. A page started here has no table heading, as no rows follow.
        if (s.y + 9 > s.pg.height) {
            cairo_show_page(cr);
            s.pg = begin_page(cr, s.paper);
            s.y = 0;
        }
        text(cr, 0, s.y + 7.5, fitted(cr, cp437_to_utf8(n, true), DESIGN_WIDTH));
        s.y += 9;
    }
}

// Keeps its own y and page, separate from the log's, and expects that the log's last page has
// already been ended.
void chart_page(cairo_t* cr, const kneeboard_options& o) {
    page pg = begin_page(cr, o.paper);
    double y = 0;
    font(cr, SANS, 9, true);
    text(cr, 0, y + 9, "Route chart");
    y += 13;
    auto c = std::make_unique<canvas>();
    // Height follows from the width, so the canvas keeps its proportions when scaled to the sheet.
    const double chart_h = DESIGN_WIDTH * CANVAS_HEIGHT / CANVAS_WIDTH;
    // A nonzero result means that nothing usable was drawn. The frame below still appears, so the
    // layout stays the same with an empty chart.
    if (chart_draw_route(*c) == 0)
        gr_cairo_draw(*c, cr, GR_WHOLE_CANVAS, 0, y, DESIGN_WIDTH, chart_h, PAPER_PALETTE);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, 0.5);
    cairo_rectangle(cr, 0, y, DESIGN_WIDTH, chart_h);
    cairo_stroke(cr);
    y += chart_h + 10;
    font(cr, SANS, 9, true);
    text(cr, 0, y + 9, "Vertical profile");
    y += 13;
    constexpr int PROFILE_ROWS = 300;
    const double profile_h = DESIGN_WIDTH * PROFILE_ROWS / CANVAS_WIDTH;
    auto p = std::make_unique<canvas>();
    if (profile_draw(*p, PROFILE_ROWS) == 0)
        gr_cairo_draw(*p, cr, {0, 0, CANVAS_WIDTH, PROFILE_ROWS}, 0, y, DESIGN_WIDTH, profile_h,
                      PAPER_PALETTE);
    y += profile_h + 8;
    if (o.extra && o.extra->draw) {
        // The free area in the page's own points, whatever the design scale.
        const double margin = page_margin(o.paper);
        // Design positions become paper points by multiplying by the scale and adding the offset
        // that begin_page used; keep the two in step. The free height is held at 0 when the chart
        // and the profile already fill the sheet.
        const double left = (o.paper.width - DESIGN_WIDTH * pg.scale) / 2;
        kneeboard_area free{left, margin + y * pg.scale, DESIGN_WIDTH * pg.scale,
                            std::max(0.0, (pg.height - y) * pg.scale)};
        kneeboard_area whole{left, margin, DESIGN_WIDTH * pg.scale, pg.height * pg.scale};
        // The callback gets a context in plain paper points, and the restore undoes whatever it
        // changes in colour, font, line width or transformation.
        cairo_save(cr);
        cairo_identity_matrix(cr);
        o.extra->draw(cr, free, whole, o.extra->context);
        cairo_restore(cr);
    }
    // Ends the current page, which is the callback's last one if it started others.
    cairo_show_page(cr);
}

// Cairo hands over the file in pieces, in order, so each is added at the end. The closure is the
// caller's string, which must outlive the surface.
cairo_status_t append(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

// Leaves paper untouched when the name is unknown.
bool kneeboard_paper_of(std::string_view name, kneeboard_paper& paper) {
    std::string n;
    // The cast matters because tolower is undefined for negative values, which a plain char can
    // hold.
    for (char ch : name) n += char(std::tolower(static_cast<unsigned char>(ch)));
    if (n == "halfletter" || n == "statement") n = "half-letter";
    for (const kneeboard_paper& p : PAPERS)
        if (n == p.name) {
            paper = p;
            return true;
        }
    return false;
}

// Written out by hand, so a size added to PAPERS has to be added here as well.
const char* kneeboard_paper_names() {
    return "half-letter, a5, letter, a4";
}

// On failure bytes ends up empty and error is set, so a caller never receives part of a PDF.
bool kneeboard_pdf(const kneeboard_options& o, std::string& bytes, std::string& error) {
    bytes.clear();
    if (route_count < 2) {
        error = "Must have at least two points on route";
        return false;
    }
    cairo_surface_t* surface =
        cairo_pdf_surface_create_for_stream(append, &bytes, o.paper.width, o.paper.height);
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, "Navigation log");
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "ZELM");
    cairo_t* cr = cairo_create(surface);

    log_state s{begin_page(cr, o.paper), o.paper, 0, {}};
    // Adds the legs from the destination back: legs of 50 and 30 nm give 80, 30 and 0.
    s.to_go.assign(std::size_t(route_count), 0.0);
    for (int i = route_count - 2; i >= 0; --i)
        s.to_go[std::size_t(i)] = s.to_go[std::size_t(i) + 1] + route_wpt[i].distance;
    header(s, o);
    table_heading(s);
    for (int a = 0; a < route_count; ++a) {
        // Beyond the row itself this keeps 16.4 points free, enough for the 14.2 of the totals
        // line after the last row. On half letter a continuation page holds 28 rows.
        if (s.y + ROW > s.pg.height - LINE * 2) {
            cairo_show_page(cr);
            s.pg = begin_page(cr, o.paper);
            s.y = 0;
            table_heading(s);
        }
        checkpoint_row(s, a);
    }
    totals_and_checks(s);
    cairo_show_page(cr);
    chart_page(cr, o);

    // Cairo keeps the first error on the context and ignores later drawing, so one check after all
    // the drawing is enough. It must be read before the context is destroyed.
    cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    // Finishing writes out the rest of the PDF through append, so bytes is complete only after
    // this and a late error shows up only in the surface status.
    cairo_surface_finish(surface);
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        error = std::string("PDF not drawn: ") + cairo_status_to_string(status);
        bytes.clear();
        return false;
    }
    return true;
}

// The whole PDF is built in memory first, so a drawing error never touches the file.
bool kneeboard_write(const kneeboard_options& o, const std::string& path, std::string& error) {
    std::string bytes;
    if (!kneeboard_pdf(o, bytes, error)) return false;
    return file_replace(path, bytes, &error);
}
