// The column types of the route display and its five pages.
//
// Every formatter writes exactly its column's width. A number that does not fit its
// width (a leg of ten hours, a corrupt record from a route file) shows as a row of '*'
// rather than pushing the columns after it out of place.
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "geo/geodesy.h"
#include "navdb/navdb.h"
#include "navdb/textform.h"
#include "planner/flight/aircraft.h"
#include "planner/flight/navlog.h"
#include "planner/route/display.h"
#include "planner/route/entry.h"
#include "planner/state/route_table.h"

namespace {

// A character as the cell shows it: control characters (a field that is not
// blank-padded, bytes of a damaged route file) would move the window's cursor, so they
// show as blanks.
char shown(char c) {
    return static_cast<unsigned char>(c) < ' ' ? ' ' : c;
}

// The cell `text` in exactly `width` characters: blank-padded, or '*' when too long.
void fit(char* out, int width, const char* text) {
    int n = int(std::strlen(text));
    if (n > width) {
        std::memset(out, '*', width);
    } else {
        for (int k = 0; k < n; ++k) out[k] = shown(text[k]);
        std::memset(out + n, ' ', width - n);
    }
    out[width] = '\0';
}

void blanks(char* out, int width) {
    fit(out, width, "");
}

// A character field of a record.
void chars(char* out, const char* field, int n) {
    for (int k = 0; k < n; ++k) out[k] = shown(field[k]);
    out[n] = '\0';
}

// "%3.0f"-style numbers into a cell of `width`.
void number(char* out, int width, const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    fit(out, width, text);
}

bool is_last(int a) {
    return a == route_count - 1;
}
bool computed(int a) {
    return wpt_is_computed(route_wpt[a]);
}

// The database record waypoint a came from (route_db_record); false when there is none (a record
// marked deleted counts as none).
bool db_record(nav_record& rec, int a) {
    return route_db_record(rec, a) == AP_FOUND;
}

// Fuel as the aircraft shows it: whole units when its display flag is set, else one
// decimal; `width` 4 keeps the last 4 characters of the 5-character form. A value too
// large for the decimal form drops the decimal rather than its leading digit.
void fuel(char* out, int width, float value) {
    char text[64];
    std::snprintf(text, sizeof text, aircraft.fuel_display_flag ? "%5.0f" : "%5.1f", value);
    int n = int(std::strlen(text));
    if (n == 5 && (width == 5 || text[0] == ' ')) {
        fit(out, width, text + (5 - width));
        return;
    }
    std::snprintf(text, sizeof text, "%*.0f", width, value);
    fit(out, width, text);
}

// A time of the navigation log, "h:mm"; from ten hours on, which "h:mm" cannot fit in
// the cell, "hhmm" as a flight plan writes a time en route; an unknown time shows as
// dashes.
void time_cell(char* out, uint16_t seconds) {
    char text[TEXT_FORM_SIZE];
    if (seconds == NAVLOG_NO_TIME) {
        fit(out, 4, "----");
        return;
    }
    const unsigned minutes = (unsigned(seconds) + 30) / 60;
    if (minutes < 600) {
        fit(out, 4, time_text(text, seconds));
        return;
    }
    std::snprintf(text, sizeof text, "%02u%02u", minutes / 60, minutes % 60);
    fit(out, 4, text);
}

// "%5.1f/%4.1f" of a magnetic direction and a distance below 100 nm, "%5.1f/%3.0f "
// from 100 nm on. The choice is made on the distance as shown, so that 99.97 nm takes
// the whole-mile form instead of a five-character "100.0".
void course_distance(char* out, double course, double distance) {
    char text[64];
    if (std::round(distance * 10.0) < 1000.0)
        std::snprintf(text, sizeof text, "%5.1f/%4.1f", course, distance);
    else
        std::snprintf(text, sizeof text, "%5.1f/%3.0f ", course, distance);
    fit(out, 10, text);
}

void col_wpt(char* out, int a) {
    chars(out, route_wpt[a].ident, 5);
    out[5] = (route_side[a].flags & SIDE_INSERTED) ? '*' : ' ';
    out[6] = '\0';
}

void col_class(char* out, int a) {
    chars(out, route_wpt[a].fac, 1);
}

void col_to_from(char* out, int a) {
    const waypoint& w = route_wpt[a];
    char arrive[8] = "   ", leave[8] = "   ";
    char slash = '/';
    if (a == 0 || computed(a)) {
        slash = ' ';
    } else {
        const waypoint& p = route_wpt[a - 1];
        gc_leg back = gc_course_distance(w.lat, w.lon, p.lat, p.lon);
        number(arrive, 3, "%03.0f", add_variation(reciprocal(back.course), w.ref_var));
    }
    if (is_last(a) || computed(a))
        slash = ' ';
    else
        number(leave, 3, "%03.0f", add_variation(w.true_course, w.ref_var));
    std::snprintf(out, 8, "%s%c%s", arrive, slash, leave);
}

void col_route(char* out, int a) {
    if (is_last(a))
        blanks(out, 6);
    else
        chars(out, route_wpt[a + 1].via, 6);
}

void col_dist(char* out, int a) {
    if (a == 0)
        blanks(out, 4);
    else
        number(out, 4, "%4.0f", route_wpt[a - 1].distance);
}

void col_rnav(char* out, int a) {
    const waypoint& w = route_wpt[a];
    chars(out, w.ref_ident, 3);
    if (w.ref_dist == 0.0f)
        blanks(out + 3, 10);
    else
        course_distance(out + 3, add_variation(w.radial, w.ref_var), w.ref_dist);
}

void col_ref_class(char* out, int a) {
    chars(out, route_wpt[a].ref_fac + 2, 1);
}

void col_freq(char* out, int a) {
    char text[TEXT_FORM_SIZE];
    if (computed(a))
        blanks(out, 6);
    else
        fit(out, 6, freq_text(text, route_wpt[a].freq));
}

void col_ete(char* out, int a) {
    if (a == 0)
        blanks(out, 4);
    else
        time_cell(out, route_wpt[a - 1].ete);
}

void col_eta(char* out, int a) {
    if (a == 0)
        blanks(out, 4);
    else
        time_cell(out, route_wpt[a].eta);
}

void col_gs(char* out, int a) {
    if (a == 0)
        blanks(out, 3);
    else
        number(out, 3, "%3.0f", route_wpt[a - 1].groundspeed);
}

void col_wind(char* out, int a) {
    char text[TEXT_FORM_SIZE];
    fit(out, 4, wind_text(text, route_wpt[a].wind_dir, route_wpt[a].wind_speed));
}

void col_fuel(char* out, int a) {
    if (a == 0)
        blanks(out, 4);
    else
        fuel(out, 4, route_wpt[a].fuel);
}

void col_total_fuel(char* out, int a) {
    fuel(out, 5, route_side[a].total_fuel);
}

void col_name(char* out, int a) {
    if (computed(a))
        fit(out, 20, route_wpt[a].fac[2] == 'D' ? "** TOP OF DESCENT **" : "*** TOP OF CLIMB ***");
    else
        chars(out, route_wpt[a].name, 20);
}

void col_lat_lon(char* out, int a) {
    char lat[TEXT_FORM_SIZE], lon[TEXT_FORM_SIZE], text[40];
    std::snprintf(text, sizeof text, "%s %s", lat_text(lat, route_wpt[a].lat),
                  lon_text(lon, route_wpt[a].lon));
    fit(out, route_columns[15].width, text);
}

void col_range(char* out, int a) {
    if (computed(a))
        blanks(out, 3);
    else
        number(out, 3, "%3.0f", route_wpt[a].range);
}

void col_alt(char* out, int a) {
    char text[32];
    std::snprintf(text, sizeof text, "%c%5u", route_wpt[a].alt_mark ? route_wpt[a].alt_mark : ' ',
                  unsigned(route_wpt[a].altitude));
    fit(out, 6, text);
}

void col_dest_rnav(char* out, int a) {
    nav_record vor;
    if (is_last(a) || find_reference_vor(vor, route_wpt[a].ref_ident) != AP_FOUND) {
        blanks(out, 10);
        return;
    }
    const waypoint& dest = route_wpt[route_count - 1];
    gc_leg leg = gc_course_distance(vor.lat, vor.lon, dest.lat, dest.lon);
    if (leg.distance >= 200.0)
        blanks(out, 10);
    else
        course_distance(out, add_variation(leg.course, vor.var), leg.distance);
}

void col_db_freq(char* out, int a) {
    nav_record rec;
    char text[TEXT_FORM_SIZE];
    if (db_record(rec, a))
        fit(out, 6, freq_text(text, rec.freq));
    else
        blanks(out, 6);
}

void col_flight_level(char* out, int a) {
    char text[32];
    std::snprintf(text, sizeof text, "%c%03u", route_wpt[a].alt_mark ? route_wpt[a].alt_mark : ' ',
                  (unsigned(route_wpt[a].altitude) + 50) / 100);
    fit(out, 4, text);
}

void col_mea(char* out, int a) {
    if (is_last(a))
        blanks(out, 3);
    else if (route_wpt[a + 1].mea == 0)
        fit(out, 3, "UNK");
    else
        number(out, 3, "%03.0f", double(uint16_t(route_wpt[a + 1].mea)));  // as "%03u"
}

// The heading columns: computed for the cell, blank for the first and computed points.
void heading(char* out, int a, const float side_entry::*field) {
    if (a == 0 || computed(a)) {
        blanks(out, 3);
        return;
    }
    leg_headings(a);
    number(out, 3, "%3.0f", route_side[a].*field);
}

void col_tc(char* out, int a) {
    heading(out, a, &side_entry::mean_course);
}
void col_th(char* out, int a) {
    heading(out, a, &side_entry::true_heading);
}
void col_wc(char* out, int a) {
    heading(out, a, &side_entry::wca);
}
void col_mh(char* out, int a) {
    heading(out, a, &side_entry::mag_heading);
}

void col_var(char* out, int a) {
    char text[TEXT_FORM_SIZE];
    if (computed(a))
        blanks(out, 3);
    else
        fit(out, 3, var_text(text, route_wpt[a].ref_var));
}

void col_lat_lon_short(char* out, int a) {
    char lat[TEXT_FORM_SIZE], lon[TEXT_FORM_SIZE], text[40];
    std::snprintf(text, sizeof text, "%s/%s", lat_text_short(lat, route_wpt[a].lat),
                  lon_text_short(lon, route_wpt[a].lon));
    fit(out, 12, text);
}

// A character field of the database record with a's identifier; blank when none.
template <std::size_t N>
void db_chars(char* out, int a, char (nav_record::*field)[N]) {
    nav_record rec;
    if (db_record(rec, a))
        chars(out, rec.*field, int(N));
    else
        blanks(out, int(N));
}

void col_city(char* out, int a) {
    db_chars(out, a, &nav_record::city);
}

void col_db_name(char* out, int a) {
    nav_record rec;
    if (db_record(rec, a)) {
        chars(out, rec.name, 32);
    } else {
        chars(out, route_wpt[a].name, 20);
        blanks(out + 20, 12);
    }
}

void col_state(char* out, int a) {
    db_chars(out, a, &nav_record::state);
}
void col_country(char* out, int a) {
    db_chars(out, a, &nav_record::country);
}

void col_fac(char* out, int a) {
    chars(out, route_wpt[a].fac, 3);
}

const page_column page_normal[] = {
    {COL_WPT, 0},  {COL_CLASS, 1},     {COL_TO_FROM, 1}, {COL_ROUTE, 0},      {COL_DIST, 1},
    {COL_RNAV, 1}, {COL_REF_CLASS, 1}, {COL_FREQ, 1},    {COL_ETE, 1},        {COL_ETA, 1},
    {COL_GS, 1},   {COL_WIND, 1},      {COL_MEA, 1},     {COL_TOTAL_FUEL, 0}, {COL_END, 0}};
const page_column page_dead_reckoning[] = {
    {COL_WPT, 0},  {COL_LAT_LON_SHORT, 1}, {COL_ROUTE, 1}, {COL_TC, 1},  {COL_WC, 1}, {COL_VAR, 1},
    {COL_MH, 1},   {COL_DIST, 1},          {COL_ETE, 1},   {COL_ETA, 1}, {COL_GS, 1}, {COL_WIND, 1},
    {COL_FUEL, 1}, {COL_ALT, 1},           {COL_END, 0}};
const page_column page_name_info[] = {{COL_WPT, 0},   {COL_DB_NAME, 1}, {COL_CITY, 1},
                                      {COL_STATE, 1}, {COL_COUNTRY, 0}, {COL_END, 0}};
const page_column page_rnav_wind[] = {
    {COL_WPT, 0}, {COL_RNAV, 1}, {COL_FREQ, 1}, {COL_ROUTE, 1}, {COL_TO_FROM, 1},
    {COL_WC, 1},  {COL_MH, 1},   {COL_DIST, 1}, {COL_ETE, 1},   {COL_ETA, 1},
    {COL_GS, 1},  {COL_WIND, 1}, {COL_FUEL, 1}, {COL_END, 0}};
const page_column page_weather[] = {{COL_WPT, 0}, {COL_RNAV, 1}, {COL_WEATHER, 1}, {COL_END, 0}};

}  // namespace

// The long latitude and longitude is 24 characters ("N37 37 08.2 W122 22 30.5"); it
// stands only on the second line of verbose mode, so its width places nothing else.
constexpr route_column route_columns[ROUTE_COLUMN_TYPES] = {
    {COL_WPT, " Wpt. ", 6, col_wpt, nullptr},
    {COL_CLASS, " ", 1, col_class, nullptr},
    {COL_TO_FROM, "To/From", 7, col_to_from, nullptr},
    {COL_ROUTE, "Route ", 6, col_route, route_edit_via},
    {COL_DIST, "Dist", 4, col_dist, nullptr},
    {COL_RNAV, "--RNAV info--", 13, col_rnav, nullptr},
    {COL_REF_CLASS, "-", 1, col_ref_class, nullptr},
    {COL_FREQ, " Freq ", 6, col_freq, nullptr},
    {COL_ETE, "ETE ", 4, col_ete, nullptr},
    {COL_ETA, "ETA ", 4, col_eta, nullptr},
    {COL_GS, "GS ", 3, col_gs, nullptr},
    {COL_WIND, "Wind", 4, col_wind, nullptr},
    {COL_FUEL, "Fuel", 4, col_fuel, nullptr},
    {COL_TOTAL_FUEL, "TFuel", 5, col_total_fuel, nullptr},
    {COL_NAME, "--------Name--------", 20, col_name, nullptr},
    {COL_LAT_LON, "-----Lat/Lon----", 24, col_lat_lon, nullptr},
    {COL_RANGE, "Rng", 3, col_range, nullptr},
    {COL_ALT, " Alt. ", 6, col_alt, nullptr},
    {COL_DEST_RNAV, "Dest. RNAV", 10, col_dest_rnav, nullptr},
    {COL_DB_FREQ, " Freq ", 6, col_db_freq, nullptr},
    {COL_FLIGHT_LEVEL, " FL ", 4, col_flight_level, nullptr},
    {COL_MEA, "MEA", 3, col_mea, nullptr},
    {COL_TC, "TC ", 3, col_tc, nullptr},
    {COL_VAR, "Var", 3, col_var, route_edit_var},
    {COL_LAT_LON_SHORT, "--Lat/Lon---", 12, col_lat_lon_short, nullptr},
    {COL_CITY, "-----------City-----------", 26, col_city, nullptr},
    {COL_DB_NAME, "--------------Name--------------", 32, col_db_name, nullptr},
    {COL_STATE, "St", 2, col_state, nullptr},
    {COL_COUNTRY, "Cy", 2, col_country, nullptr},
    {COL_TH, "TH ", 3, col_th, nullptr},
    {COL_WC, "WC ", 3, col_wc, nullptr},
    {COL_MH, "MH ", 3, col_mh, nullptr},
    {COL_WEATHER, "SA   FT   NO   UA   FD   FDH  SD  ", 34, route_weather_cell, nullptr},
    {COL_FAC, "FAC", 3, col_fac, nullptr},
};

// Each row stands at the index of its type, so that the pages may name types freely.
constexpr bool rows_in_type_order() {
    for (int k = 0; k < ROUTE_COLUMN_TYPES; ++k)
        if (route_columns[k].type != k) return false;
    return true;
}
static_assert(std::size(route_columns) == ROUTE_COLUMN_TYPES);
static_assert(rows_in_type_order(), "route_columns out of type order");

const page_column* const display_pages[ROUTE_PAGE_SLOTS] = {page_normal,    page_dead_reckoning,
                                                            page_name_info, page_rnav_wind,
                                                            page_weather,   nullptr,
                                                            nullptr,        nullptr,
                                                            nullptr,        nullptr};

void leg_headings(int a) {
    if (a <= 0 || a >= route_count) return;
    int p = a - 1;
    if (computed(p) && p > 0) --p;
    const waypoint& w = route_wpt[a];
    const waypoint& from = route_wpt[p];
    double final_course = reciprocal(gc_course_distance(w.lat, w.lon, from.lat, from.lon).course);
    double initial_course = gc_course_distance(from.lat, from.lon, w.lat, w.lon).course;
    double d = final_course - initial_course;
    if (d > 180.0)
        initial_course += 360.0;
    else if (d < -180.0)
        final_course += 360.0;
    side_entry& s = route_side[a];
    s.mean_course = float((final_course + initial_course) / 2.0);
    s.true_heading = float(norm360(s.mean_course + s.wca));
    s.mag_heading = float(norm360(s.true_heading + w.ref_var));
}
