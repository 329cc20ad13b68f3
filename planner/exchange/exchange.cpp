// What the codecs share: point kinds and names, the mending rule, the ICAO regions
// of the United States, numbers and positions, the character sets, and the import of
// a file up to its looked-up points.
#include "planner/exchange/exchange.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "geo/geodesy.h"
#include "planner/exchange/codecs.h"
#include "platform/cp437.h"

namespace {

// The ICAO regions of the states and territories of the United States: the region of
// each FAA administrative region (Northwest Mountain K1, Western-Pacific K2, Central K3,
// Southwest K4, Great Lakes K5, Eastern and New England K6, Southern K7), Alaska,
// Hawaii, the Caribbean and the Pacific territories on their own.
struct state_region {
    // Both fields have room for two letters and the NUL, which lets xc_country_code compare with
    // strcmp and return the region as a C string.
    char state[3];
    char region[3];
};
constexpr state_region us_regions[] = {
    {"AK", "PA"}, {"AL", "K7"}, {"AR", "K4"}, {"AS", "NS"}, {"AZ", "K2"}, {"CA", "K2"},
    {"CO", "K1"}, {"CT", "K6"}, {"DC", "K6"}, {"DE", "K6"}, {"FL", "K7"}, {"GA", "K7"},
    {"GU", "PG"}, {"HI", "PH"}, {"IA", "K3"}, {"ID", "K1"}, {"IL", "K5"}, {"IN", "K5"},
    {"KS", "K3"}, {"KY", "K7"}, {"LA", "K4"}, {"MA", "K6"}, {"MD", "K6"}, {"ME", "K6"},
    {"MI", "K5"}, {"MN", "K5"}, {"MO", "K3"}, {"MP", "PG"}, {"MS", "K7"}, {"MT", "K1"},
    {"NC", "K7"}, {"ND", "K5"}, {"NE", "K3"}, {"NH", "K6"}, {"NJ", "K6"}, {"NM", "K4"},
    {"NV", "K2"}, {"NY", "K6"}, {"OH", "K5"}, {"OK", "K4"}, {"OR", "K1"}, {"PA", "K6"},
    {"PR", "TJ"}, {"RI", "K6"}, {"SC", "K7"}, {"SD", "K5"}, {"TN", "K7"}, {"TX", "K4"},
    {"UT", "K1"}, {"VA", "K6"}, {"VI", "TI"}, {"VT", "K6"}, {"WA", "K1"}, {"WI", "K5"},
    {"WV", "K6"}, {"WY", "K1"},
};

// Works on ASCII only and ignores the locale: accented letters of code page 437 pass through
// unchanged.
char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// A database record of the point's name within XC_MATCH_NM of its position, the
// nearest when several are.
bool find_fix(const std::string& name, int32_t lat, int32_t lon, const xc_lookup& lookup,
              xc_candidate& fix) {
    // A name longer than the identifier field can match no record, so the point stays a lat/lon
    // point under its own name.
    if (name.empty() || name.size() > IDENT_LEN) return false;
    char ident[IDENT_LEN];
    // The look-up takes exactly IDENT_LEN characters, padded with blanks and without a NUL: "SFO"
    // goes out as "SFO  ".
    std::memset(ident, ' ', IDENT_LEN);
    for (std::size_t i = 0; i < name.size(); ++i) {
        // Blanks are only padding in an identifier, so a name with one inside or in front is
        // refused instead of looked up.
        if (name[i] == ' ') return false;
        ident[i] = upper(name[i]);
    }
    // Starting at the limit makes one comparison do both jobs: with records at 0.7, 1.4 and 0.2
    // nm, the first is taken, the second is too far and the third replaces the first. A record at
    // exactly the limit still counts.
    double best = XC_MATCH_NM;
    bool found = false;
    for (const xc_candidate& c : lookup(ident)) {
        if (c.rec.status == 'd') continue;
        double d = gc_distance(c.rec.lat, c.rec.lon, lat, lon);
        if (d <= best) {
            best = d;
            fix = c;
            found = true;
        }
    }
    return found;
}

// Keeps the sign it is given, so the caller has to turn a longitude from east positive to west
// positive itself. Rounds to the nearest unit, since a bare cast would cut toward zero.
int32_t to_coordinate(double degrees) {
    return static_cast<int32_t>(std::llround(degrees * COORD_PER_DEGREE));
}

}  // namespace

// A full field has no NUL, so `width` bounds the scan. A field of blanks gives "".
std::string xc_field(const char* field, std::size_t width) {
    std::size_t n = 0;
    while (n < width && field[n] != '\0') ++n;
    while (n > 0 && field[n - 1] == ' ') --n;
    return std::string(field, n);
}

std::string xc_airway(const waypoint& w) {
    // The marker of a direct leg is compared as bytes over the whole field, before the field is
    // read as an airway name.
    if (std::memcmp(w.via, VIA_DIRECT, sizeof w.via) == 0) return "";
    return xc_field(w.via, sizeof w.via);
}

const char* xc_format_name(xc_format format) {
    // Indexed by the xc_format value: the order here and in the extension table must follow the
    // enum, and the argument must be one of its values.
    static const char* const names[XC_FORMATS] = {"gpx", "fpl",  "fms",    "icao",
                                                  "pln", "fgfs", "lnmpln", "kml"};
    return names[format];
}

const char* xc_format_extension(xc_format format) {
    static const char* const extensions[XC_FORMATS] = {".gpx", ".fpl",  ".fms",    ".txt",
                                                       ".pln", ".fgfp", ".lnmpln", ".kml"};
    return extensions[format];
}

// Only the given name is turned to lower case, the table being lower case already: "GPX" gives 0.
// The sizes are compared first, so "fp" does not pass for "fpl".
int xc_format_of(std::string_view name) {
    for (int f = 0; f < XC_FORMATS; ++f) {
        std::string_view known = xc_format_name(static_cast<xc_format>(f));
        if (known.size() != name.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < known.size(); ++i)
            if (known[i] != static_cast<char>(std::tolower(static_cast<unsigned char>(name[i]))))
                same = false;
        if (same) return f;
    }
    return -1;
}

xc_kind xc_point_kind(const waypoint& w) {
    // Made-up identifiers ("-LTLN", "**TOC", "*VR01") are points of the planner's own,
    // whatever type letter they carry.
    if (w.ident[0] == '-' || w.ident[0] == '*') return XC_USER;
    // Only the first character of the type decides. A type not listed goes out as a user waypoint.
    switch (w.fac[0]) {
        case 'A':
            return XC_AIRPORT;
        case 'V':
            return XC_VOR;
        case 'N':
            return XC_NDB;
        case 'I':
        case 'W':
        case 'X':
        case 'P':
        case 'B':
            return XC_FIX;
        default:
            return XC_USER;
    }
}

xc_kind xc_export_kind(const xc_point& p) {
    return p.published ? xc_point_kind(p.wpt) : XC_USER;
}

std::string xc_lat_lon_name(int32_t lat, int32_t lon) {
    // Whole minutes, rounded; 59.6 minutes carry into the next degree.
    auto dm = [](int32_t value, int& deg, int& min) {
        // Rounding the total before splitting it makes the carry work: 36 degrees 59.6 minutes is
        // 133,176,000 units or 2219.6 minutes, which rounds to 2220 and splits into 37 and 0,
        // where rounding the minutes alone would give 36 and 60.
        long minutes = std::lround(std::fabs(static_cast<double>(value)) / 60000.0);
        deg = static_cast<int>(minutes / 60);
        min = static_cast<int>(minutes % 60);
    };
    int lat_deg, lat_min, lon_deg, lon_min;
    dm(lat, lat_deg, lat_min);
    dm(lon, lon_deg, lon_min);
    char text[16];
    // Longitude is west positive inside the planner, so a negative one is east. Zero is written as
    // N and W.
    std::snprintf(text, sizeof text, "%02d%02d%c%03d%02d%c", lat_deg, lat_min, lat < 0 ? 'S' : 'N',
                  lon_deg, lon_min, lon < 0 ? 'E' : 'W');
    return text;
}

std::string xc_reference_name(const waypoint& w) {
    std::string ref = xc_field(w.ref_ident, IDENT_LEN);
    if (ref.empty() || w.ref_fac[0] != 'V') return "";
    long distance = std::lround(w.ref_dist);
    // The form has three digits for the distance: 999.4 nm rounds to 999 and is kept, 999.5 rounds
    // to 1000 and gives no reference name.
    if (distance < 0 || distance > 999) return "";
    // The VOR's variation turns the stored radial into the magnetic one. Rounding comes after
    // norm360, so 359.7 still becomes 360, which the next line writes as 000.
    long radial = std::lround(norm360(add_variation(w.radial, w.ref_var)));
    if (radial == 360) radial = 0;
    char text[16];
    std::snprintf(text, sizeof text, "%03ld%03ld", radial, distance);
    return ref + text;
}

std::string xc_point_name(const waypoint& w) {
    std::string ident = xc_field(w.ident, IDENT_LEN);
    std::string name = xc_field(w.name, sizeof w.name);
    if (xc_point_kind(w) != XC_USER) return ident;
    // The test for two stars has to come before the one for a single star, or "**TOC" would go out
    // as "*TOC".
    if (ident.starts_with("**")) return ident.substr(2);  // top of climb / descent
    if (ident.starts_with("*")) return ident.substr(1);   // automatic RNAV points
    if (ident == "-RNAV") {
        // "Unnamed RNAV" is a placeholder and not a name the pilot typed. Such a point takes its
        // reference form, and without a usable VOR reference falls through to its position.
        if (!name.empty() && name != "Unnamed RNAV") return name;
        std::string ref = xc_reference_name(w);
        if (!ref.empty()) return ref;
    } else if (ident == "-LTLN") {
        if (!name.empty() && name != "Specified lat/lon") return name;
    } else if (!ident.empty() && ident[0] != '-') {
        return ident;  // a user point with an identifier of its own
    }
    // Reached by a point with an empty identifier, one starting with "-" that brought no name of
    // its own, and an RNAV point without a reference.
    return xc_lat_lon_name(w.lat, w.lon);
}

std::string xc_point_description(const waypoint& w) {
    // A point of the planner's own is described by its name already; its text there
    // ("Specified lat/lon") would not come back.
    if (w.ident[0] == '-' || w.ident[0] == '*') return "";
    return xc_field(w.name, sizeof w.name);
}

// Works byte by byte. With `keep_blanks`, "  Bay -  2" becomes "BAY 2": the leading blanks and the
// hyphen go, and the blanks around the hyphen become one. Without it the result is "BAY2".
std::string xc_mend_name(std::string_view name, std::size_t max, bool keep_blanks) {
    std::string out;
    for (char c : name) {
        c = upper(c);
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
            out += c;
        } else if (keep_blanks && c == ' ' && !out.empty() && out.back() != ' ') {
            out += ' ';
        }
    }
    // The cut can end on a blank, so trailing blanks are dropped after it: "NEW YORK" cut to 4 is
    // "NEW ", then "NEW".
    if (out.size() > max) out.resize(max);
    while (!out.empty() && out.back() == ' ') out.pop_back();
    if (out.empty()) out = "WPT";
    return out;
}

std::string xc_country_code(const char state[2]) {
    // `state` has no NUL of its own, hence the copy. Blanks, as for a point without a record,
    // match no entry and give "".
    char code[3] = {upper(state[0]), upper(state[1]), '\0'};
    for (const state_region& r : us_regions)
        if (std::strcmp(r.state, code) == 0) return r.region;
    return "";
}

double xc_lat_degrees(int32_t lat) {
    return static_cast<double>(lat) / COORD_PER_DEGREE;
}

double xc_lon_degrees(int32_t lon) {
    // Files count east as positive, the planner west, so the sign turns here; xc_import turns it
    // back.
    return -static_cast<double>(lon) / COORD_PER_DEGREE;
}

std::string xc_degrees(double degrees) {
    char text[32];
    // to_chars ignores the locale, so the decimal separator is a point whatever the system's
    // language.
    auto r = std::to_chars(text, text + sizeof text, degrees, std::chars_format::fixed, 6);
    std::string s(text, r.ptr);
    // Longitude 0 leaves xc_lon_degrees as minus zero, and a value like -0.0000001 rounds to the
    // same text; both go out without the sign.
    if (s == "-0.000000") s = "0.000000";
    return s;
}

bool xc_parse_number(std::string_view text, double& value) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    // from_chars accepts no leading plus sign, so one is taken off here; a second one is refused.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.front() == '+') return false;
    double v = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
    // The number has to use up the whole text, so "12abc" fails. from_chars also reads "inf" and
    // "nan", which isfinite refuses. `value` is written only on success.
    if (r.ec != std::errc() || r.ptr != text.data() + text.size() || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

bool xc_parse_position(const std::string& lat_text, const std::string& lon_text,
                       const std::string& point, xc_file_point& p, std::string& error) {
    double lat = 0, lon = 0;
    std::string where = xc_message_name(point);
    if (!xc_parse_number(lat_text, lat)) {
        // An empty text is reported as missing, anything else that does not parse as bad.
        error = lat_text.empty() ? "No latitude for " + where : "Bad latitude for " + where;
        return false;
    }
    if (!xc_parse_number(lon_text, lon)) {
        error = lon_text.empty() ? "No longitude for " + where : "Bad longitude for " + where;
        return false;
    }
    // NaN would pass these comparisons, but xc_parse_number has refused it already. The limits
    // themselves, 90 and 180, are accepted.
    if (lat < -90.0 || lat > 90.0) {
        error = "Latitude out of range for " + where;
        return false;
    }
    if (lon < -180.0 || lon > 180.0) {
        error = "Longitude out of range for " + where;
        return false;
    }
    // Stored only after both texts have passed, so a refused position leaves `p` as it was.
    p.lat = lat;
    p.lon = lon;
    return true;
}

std::string xc_to_utf8(std::string_view cp437) {
    // Control bytes as their glyphs: XML has no place for most of them.
    return cp437_to_utf8(cp437, true);
}

std::vector<std::string> xc_names_utf8(const xc_plan& plan) {
    std::vector<std::string> names;
    for (const xc_point& p : plan.points) names.push_back(xc_to_utf8(xc_point_name(p.wpt)));
    return names;
}

std::string xc_message_name(std::string_view name) {
    std::string s(name.substr(0, 12));
    return s.empty() ? "a point without a name" : s;
}

std::string xc_route_title(const xc_plan& plan) {
    if (!plan.name.empty()) return xc_to_utf8(plan.name);
    if (plan.points.empty()) return "";
    // A plan with a single point gets that point's name twice.
    return xc_to_utf8(xc_point_name(plan.points.front().wpt) + " " +
                      xc_point_name(plan.points.back().wpt));
}

const char* xc_fpl_type(xc_kind kind) {
    switch (kind) {
        case XC_AIRPORT:
            return "AIRPORT";
        case XC_VOR:
            return "VOR";
        case XC_NDB:
            return "NDB";
        case XC_FIX:
            return "INT";
        case XC_USER:
            break;
    }
    return "USER WAYPOINT";
}

void xc_note_mended(std::vector<std::string>& mended, const std::string& from,
                    const std::string& to) {
    std::string note = from + " -> " + to;
    // A point that occurs twice in the route is reported once, and the notes keep route order.
    if (std::find(mended.begin(), mended.end(), note) == mended.end()) mended.push_back(note);
}

std::vector<std::string> xc_export_names(const xc_plan& plan, std::size_t max,
                                         std::vector<std::string>& mended, xc_mend_scope scope) {
    // The names run parallel to plan.points, so index i is the same point in both. A `max` of 0
    // means the names go out unmended.
    std::vector<std::string> names = xc_names_utf8(plan);
    if (max == 0) return names;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (scope == XC_MEND_USER && xc_export_kind(plan.points[i]) != XC_USER) continue;
        std::string fit = xc_mend_name(names[i], max);
        // A change of case alone also counts as mended and is reported.
        if (fit != names[i]) xc_note_mended(mended, names[i], fit);
        names[i] = fit;
    }
    return names;
}

std::string xc_utc_text(std::time_t t, const char* format) {
    std::tm tm{};
    gmtime_r(&t, &tm);
    char text[40];
    // The result must fit the buffer with its NUL; strftime leaves the contents unspecified when
    // it does not.
    std::strftime(text, sizeof text, format, &tm);
    return text;
}

bool xc_finish_xml(xml_writer& w, xc_output& out, const char* error) {
    if (w.finish(out.bytes)) return true;
    out.error = error;
    return false;
}

std::string xc_leg_airway(const xc_plan& plan, std::size_t i) {
    // The airway is stored with the point where the leg ends, so the first point has none.
    if (i == 0 || i >= plan.points.size()) return "";
    // Airways join navaids and fixes: an airport or a user waypoint is on none.
    auto on_airways = [](xc_kind k) { return k == XC_VOR || k == XC_NDB || k == XC_FIX; };
    // The export kind decides, not the record's type: a VOR the pilot added goes out as a user
    // waypoint, so the legs on both sides of it lose their airway.
    if (!on_airways(xc_export_kind(plan.points[i])) ||
        !on_airways(xc_export_kind(plan.points[i - 1])))
        return "";
    return xc_to_utf8(xc_airway(plan.points[i].wpt));
}

bool xc_flies_airways(const xc_plan& plan) {
    for (std::size_t i = 1; i < plan.points.size(); ++i)
        if (!xc_leg_airway(plan, i).empty()) return true;
    return false;
}

double xc_point_feet(const waypoint& w) {
    return static_cast<double>(w.altitude);
}

bool xc_parse_feet(std::string_view text, double& feet) {
    double v = 0;
    // 65535 is the most that the 16-bit altitude of a plan or an import result can hold. `feet`
    // stays unchanged on failure.
    if (!xc_parse_number(text, v) || v < 0 || v > 65535) return false;
    feet = v;
    return true;
}

bool xc_can_import(xc_format format) {
    return format != XC_LNMPLN && format != XC_KML;
}

bool xc_export(xc_format format, const xc_plan& plan, xc_output& out) {
    // Clears bytes, notes and error from an earlier export into the same object.
    out = xc_output{};
    // The tops of climb and descent are the navigation log's, not points to fly to: a
    // device would store them as waypoints of their own.
    xc_plan flown = plan;
    std::erase_if(flown.points, [](const xc_point& p) { return wpt_is_toc_tod(p.wpt); });
    // Tested after the removal, because a plan of nothing but tops of climb and descent has no
    // point to fly to.
    if (flown.points.empty()) {
        out.error = "No route to export";
        return false;
    }
    switch (format) {
        case XC_GPX:
            return gpx_write(flown, out);
        case XC_FPL:
            return fpl_write(flown, out);
        case XC_FMS:
            return fms_write(flown, out);
        case XC_ICAO:
            return icao_write(flown, out);
        case XC_PLN:
            return pln_write(flown, out);
        case XC_FGFS:
            return fgfs_write(flown, out);
        case XC_LNMPLN:
            return lnmpln_write(flown, out);
        case XC_KML:
            return kml_write(flown, out);
    }
    out.error = "Unknown format";
    return false;
}

namespace {

// Reads a parsed XML document by its root element.
bool read_document(const xml_doc& doc, xc_import_result& out, xc_file_route& route,
                   std::string& error) {
    // The root element's name alone picks the reader. The format is set before the reader runs, so
    // it is known even when the reader then refuses the file.
    const xmlNode* root = doc.root();
    if (xml_is(root, "flight-plan")) {
        out.format = XC_FPL;
        return fpl_read(root, route, error);
    }
    if (xml_is(root, "gpx")) {
        out.format = XC_GPX;
        return gpx_read(root, route, error);
    }
    if (xml_is(root, "SimBase.Document")) {
        out.format = XC_PLN;
        return pln_read(root, route, error);
    }
    if (xml_is(root, "PropertyList")) {
        out.format = XC_FGFS;
        return fgfs_read(root, route, error);
    }
    if (xml_is(root, "LittleNavmap")) {
        // Recognized only to tell the pilot which formats to use instead.
        error = "Little Navmap .lnmpln files are not supported: export them as .pln or .fms";
        return false;
    }
    error = "Not a flight plan file this program reads";
    return false;
}

// The text after a UTF-8 byte-order mark.
std::string_view without_bom(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    return bytes;
}

bool looks_like_xml(std::string_view bytes) {
    std::string_view s = without_bom(bytes);
    // Tested before the search for "<": the first byte of a UTF-16 mark is FF or FE, depending on
    // the byte order.
    if (s.size() >= 2 &&
        (static_cast<unsigned char>(s[0]) == 0xFF || static_cast<unsigned char>(s[0]) == 0xFE))
        return true;  // UTF-16: only the XML formats are written so
    std::size_t first = s.find_first_not_of(" \t\r\n");
    // An empty or blank text also goes to the XML parser, which then supplies the reason for the
    // refusal.
    return first == std::string_view::npos || s[first] == '<';
}

}  // namespace

// Works in two stages: a reader chosen by content fills `route`, then each point is converted and
// looked up. Points enter `out` only once all the checks have passed, so a refusal leaves none
// behind.
bool xc_import(std::string_view bytes, const xc_lookup& lookup, xc_import_result& out,
               const xc_airway_exit& airway) {
    out = xc_import_result{};
    xml_doc doc;
    std::string error;
    xc_file_route route;
    bool read = false;
    if (bytes.size() > XC_MAX_FILE_BYTES) {
        // The shift turns bytes into megabytes: 16 << 20 bytes give "16".
        error = "File too large for a flight plan (over " +
                std::to_string(XC_MAX_FILE_BYTES >> 20) + " MB)";
    } else if (looks_like_xml(bytes)) {
        // The parser gets the bytes with any byte-order mark still in place, while the text
        // readers below get them without it.
        if (doc.parse(bytes, error)) read = read_document(doc, out, route, error);
    } else if (fms_is(without_bom(bytes))) {
        out.format = XC_FMS;
        read = fms_read(without_bom(bytes), route, error);
    } else if (icao_is(without_bom(bytes))) {
        out.format = XC_ICAO;
        read = icao_read(without_bom(bytes), lookup, airway, route, error);
    } else {
        error = "Not a flight plan format this program reads";
    }
    if (read && route.points.empty()) {
        error = "No route points in the file";
        read = false;
    }
    // Exactly XC_MAX_POINTS points are still accepted. A longer route is refused whole, not cut
    // short.
    if (read && route.points.size() > static_cast<std::size_t>(XC_MAX_POINTS)) {
        error = std::to_string(route.points.size()) + " route points: a route holds " +
                std::to_string(XC_MAX_POINTS) + " at most";
        read = false;
    }
    if (!read) {
        // Keep what libxml2 says short enough for a message line.
        if (error.size() > 70) error.resize(70);
        out.error = utf8_to_cp437(error);
        return false;
    }
    out.route_name = utf8_to_cp437(route.name);
    // Clamped before the narrowing cast, which would wrap a larger value: 70000 becomes 65535 and
    // not 4464.
    out.altitude = static_cast<uint16_t>(std::lround(std::clamp(route.altitude, 0.0, 65535.0)));
    out.tas = static_cast<float>(std::clamp(route.tas, 0.0, 9999.0));
    for (const std::string& n : route.notes) out.notes.push_back(utf8_to_cp437(n));
    for (const xc_file_point& fp : route.points) {
        xc_import_point p;
        p.lat = to_coordinate(fp.lat);
        // The file's longitude is east positive: -122.5 becomes a positive, western coordinate.
        p.lon = -to_coordinate(fp.lon);
        p.name = utf8_to_cp437(fp.name);
        // Needs the converted position, so it follows the two lines above. The made-up name has 11
        // characters, too long for an identifier, so find_fix does not look it up.
        if (p.name.empty()) p.name = xc_lat_lon_name(p.lat, p.lon);
        // `lat` and `lon` keep the file's position even when a record is found, whose own position
        // is in `fix`.
        p.found = find_fix(p.name, p.lat, p.lon, lookup, p.fix);
        p.via = utf8_to_cp437(fp.via);
        p.has_reference = fp.has_reference;
        p.reference = fp.reference;
        p.radial = static_cast<float>(fp.radial);
        p.distance = static_cast<float>(fp.distance);
        out.points.push_back(p);
    }
    return true;
}
