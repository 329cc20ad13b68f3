// nasr_input.cpp - the rows of the NASR subscription's CSV files.
#include "utilities/navimport/nasr_input.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <map>
#include <tuple>
#include <unordered_map>

#include "platform/files.h"
#include "utilities/navimport/csv_reader.h"
#include "utilities/navimport/text.h"

namespace fs = std::filesystem;

namespace {

// Strips spaces and tabs at both ends only; a text of nothing else becomes "".
std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t");
    return s.substr(a, b - a + 1);
}

// The file of a subscription folder: NAME.csv, or its name in lower case; "" if neither.
// Whatever stands under the name is taken, so that a directory or FIFO there is refused
// by name when it is opened rather than called missing.
std::string nasr_find_file(const std::string& dir, const std::string& name) {
    std::error_code ec;
    std::string path = file_resolve((fs::path(dir) / (name + ".csv")).string());
    // symlink_status does not follow the link, so a dangling link still counts as present and
    // fails later when it is opened. An error from the call counts as absent.
    return fs::exists(fs::symlink_status(path, ec)) ? path : "";
}

// One file of the subscription being read: its columns by name, its refusals.
class nasr_file {
  public:
    // A missing required file throws at once. A missing optional one leaves path_ empty, so the
    // caller must ask present() before read(). The data pointer is only borrowed and must outlive
    // this object.
    nasr_file(const std::string& dir, const std::string& name, nasr_data* data, bool required)
        : label_(name + ".csv"), data_(data) {
        path_ = nasr_find_file(dir, name);
        if (path_.empty() && required) {
            throw import_failure(dir + "/" + label_ + ": not found");
        }
    }
    bool present() const { return !path_.empty(); }

    // Reads every row: `columns` are looked up in the header (all required), and
    // `use` gets each row with the fields in the order of `columns`, trimmed. `use`
    // returns "" to take the row, else why it is refused.
    void read(const std::vector<const char*>& columns,
              const std::function<std::string(const std::vector<std::string>&, long)>& use) {
        // index[k] is the header position of columns[k]. The callbacks address their fields by
        // that number, f[0] being the first name in their list, so a name inserted in the middle
        // of a list shifts every f[...] after it.
        std::vector<int> index;
        int eff_date = -1;
        std::vector<std::string> fields;
        long rows = 0;
        csv_each_row(
            path_, label_,
            [&](const csv_columns& header) {
                for (const char* c : columns) {
                    int i = header.find(c);
                    if (i < 0) throw import_failure(path_ + ": no column " + c);
                    index.push_back(i);
                }
                // Optional, unlike the columns asked for: without it the file just adds nothing to
                // the effective date.
                eff_date = header.find("EFF_DATE");
            },
            [&](const csv_record& r) {
                // Counted before the row is judged, so rows that `use` refuses are in the "rows
                // read" figure too.
                ++rows;
                // The vector is reused from row to row, so `use` must copy the texts it wants to
                // keep.
                fields.clear();
                for (int i : index) fields.push_back(trim(r[i]));
                // Taken before `use` runs, so even a refused row can move the effective date.
                if (eff_date >= 0) note_date(trim(r[eff_date]));
                std::string why = use(fields, r.line());
                if (!why.empty()) refuse(r.line(), why);
            },
            &data_->refused);
        data_->read[label_ + " rows read"] += rows;
    }

    void refuse(long line, const std::string& why) {
        data_->refused.push_back(label_ + " line " + std::to_string(line) + ": " + why);
    }

  private:
    // The cycle's date is the latest of the files (some are published on the
    // 56-day chart cycle and carry the date of an earlier 28-day cycle).
    void note_date(const std::string& d) {
        // Only the shape YYYY/MM/DD counts; any other text is passed over without refusing the
        // row.
        if (d.size() != 10 || d[4] != '/' || d[7] != '/') return;
        for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
            if (d[i] < '0' || d[i] > '9') return;
        }
        std::string iso = d.substr(0, 4) + "-" + d.substr(5, 2) + "-" + d.substr(8, 2);
        // With year, month and day in fixed width, comparing the texts compares the dates:
        // "2026-02-19" is greater than "2026-01-22". The empty start value is less than any date.
        if (iso > data_->effective) data_->effective = iso;
    }

    std::string label_;
    std::string path_;
    nasr_data* data_;
};

// Field parsers: "" when the text is good, else why it is not.
std::string position(const std::string& lat, const std::string& lon, xp_point* p) {
    // Coordinates count thousandths of an arc second, 3600000 to the degree, so the limit of 90
    // degrees is 324000000 either way.
    if (!parse_degrees(lat, false, &p->lat) || std::abs(p->lat) > 90 * 3600000)
        return "latitude \"" + lat + "\" is no number of degrees";
    if (!parse_degrees(lon, true, &p->lon))
        return "longitude \"" + lon + "\" is no number of degrees";
    return "";
}

// A whole number of feet from a decimal text, truncated toward zero; `none` for "".
std::string feet(const std::string& text, const char* what, int none, int* value) {
    // No text is a good value here. Callers choose what stands for it: 0 for elevations, -1 for
    // the airway altitudes, where 0 could be a real number.
    if (text.empty()) {
        *value = none;
        return "";
    }
    // The limit of 99999 either way keeps the result well inside an int.
    double v = 0;
    if (!parse_double(text, &v) || std::fabs(v) > 99999)
        return std::string(what) + " \"" + text + "\" is no number";
    *value = static_cast<int>(std::lround(v));
    return "";
}

// Magnetic variation: whole degrees and the hemisphere, west positive.
std::string variation(const std::string& deg, const std::string& hemis, bool* has, int* var) {
    *has = false;
    *var = 0;
    // No degrees means no variation, which is no error: `has` stays false and the hemisphere is
    // not looked at.
    if (deg.empty()) return "";
    long v = 0;
    if (!parse_int(deg, &v) || v < 0 || v > 180) return "variation \"" + deg + "\" is no number";
    // A variation of 0 needs no hemisphere, any other does. "12" with "W" gives 12 and with "E"
    // gives -12.
    if (hemis != "E" && hemis != "W" && !(v == 0 && hemis.empty()))
        return "variation hemisphere \"" + hemis + "\" is no E or W";
    *has = true;
    *var = hemis == "W" ? static_cast<int>(v) : -static_cast<int>(v);
    return "";
}

// Holds also the kinds that read_navaids keeps without their details, so that their rows are not
// refused as unknown. nasr_is_navaid_type searches this list.
const std::vector<std::string> NAV_TYPES = {"VOR",        "VORTAC",    "VOR/DME", "TACAN",
                                            "DME",        "NDB",       "NDB/DME", "VOT",
                                            "FAN MARKER", "MARINE NDB"};

// Decides the unit of the frequency: kHz for these types, hundredths of a MHz for the others.
bool is_ndb_type(const std::string& type) {
    return type == "NDB" || type == "NDB/DME" || type == "MARINE NDB";
}

// Works in three steps: the airports, then the longest runway per site number from the second
// file, then a join of the two. The join runs last so that the order of rows in the files does not
// matter.
void read_airports(const std::string& dir, nasr_data* data) {
    nasr_file apt(dir, "APT_BASE", data, true);
    apt.read({"SITE_NO", "SITE_TYPE_CODE", "ARPT_ID", "ICAO_ID", "ARPT_NAME", "CITY", "STATE_CODE",
              "COUNTRY_CODE", "NOTAM_ID", "FACILITY_USE_CODE", "OWNERSHIP_TYPE_CODE", "ARPT_STATUS",
              "LAT_DECIMAL", "LONG_DECIMAL", "ELEV", "MAG_VARN", "MAG_HEMIS"},
             [&](const std::vector<std::string>& f, long line) -> std::string {
                 nasr_airport a;
                 a.site_no = f[0];
                 // The length is checked first, so that f[1][0] exists and a longer code is not
                 // taken by its first letter.
                 if (f[1].size() != 1 || std::string("AHCGUB").find(f[1][0]) == std::string::npos)
                     return "site type \"" + f[1] + "\" is unknown";
                 a.site_type = f[1][0];
                 if (f[2].empty()) return "no ARPT_ID";
                 // Identifiers name preferred-route files: letters and digits only.
                 for (const std::string* id : {&f[2], &f[3]}) {
                     // isalnum is undefined for a negative char, hence the cast for bytes above
                     // 127. An empty ICAO identifier passes this loop, since only ARPT_ID is
                     // required.
                     for (char c : *id)
                         if (!std::isalnum(static_cast<unsigned char>(c)))
                             return "identifier \"" + *id +
                                    "\" holds other than letters and digits";
                 }
                 a.faa_ident = f[2];
                 a.icao_ident = f[3];
                 a.name = f[4];
                 a.city = f[5];
                 a.state = f[6];
                 a.country = f[7];
                 a.notam = f[8];
                 a.use = f[9];
                 a.ownership = f[10];
                 a.status = f[11];
                 // The parsers run as a chain: the first reason found is the one reported, and the
                 // later ones are skipped.
                 std::string why = position(f[12], f[13], &a.pos);
                 if (why.empty()) why = feet(f[14], "elevation", 0, &a.elev);
                 if (why.empty()) why = variation(f[15], f[16], &a.has_var, &a.var);
                 if (!why.empty()) return why;
                 a.line = line;
                 // Stored only after every check has passed, so a refused row leaves no
                 // half-filled airport behind.
                 data->airports.push_back(std::move(a));
                 return "";
             });

    // The longest runway of each site; helipads count only where there is no runway.
    std::unordered_map<std::string, std::pair<long, long>> longest;  // runway, helipad
    nasr_file rwy(dir, "APT_RWY", data, true);
    rwy.read({"SITE_NO", "RWY_ID", "RWY_LEN"},
             [&](const std::vector<std::string>& f, long) -> std::string {
                 long len = 0;
                 if (!parse_int(f[2], &len) || len < 0)
                     return "runway length \"" + f[2] + "\" is no number";
                 // A helipad is an H followed by a digit, such as "H1"; an H followed by anything
                 // else counts as a runway.
                 bool helipad =
                     f[1].size() >= 2 && f[1][0] == 'H' && f[1][1] >= '0' && f[1][1] <= '9';
                 // The first row of a site creates its pair as {0, 0}, so the maximum needs no
                 // special case for it.
                 auto& l = longest[f[0]];
                 long& slot = helipad ? l.second : l.first;
                 slot = std::max(slot, len);
                 return "";
             });
    // With a runway of 5000 and a helipad of 60 the site gets 5000; with the helipad alone it gets
    // 60. A runway length of 0 counts as no runway. Sites without rows keep 0, and lengths whose
    // site matches no stored airport are ignored.
    for (nasr_airport& a : data->airports) {
        auto it = longest.find(a.site_no);
        if (it != longest.end()) a.runway = it->second.first ? it->second.first : it->second.second;
    }
}

// Checks the identifier and type first, then the position, elevation, variation and frequency, and
// stores the navaid only when all of them are good.
void read_navaids(const std::string& dir, nasr_data* data) {
    nasr_file nav(dir, "NAV_BASE", data, true);
    nav.read({"NAV_ID", "NAV_TYPE", "NAV_STATUS", "TACAN_DME_STATUS", "NAME", "CITY", "STATE_CODE",
              "COUNTRY_CODE", "NOTAM_ID", "NDB_CLASS_CODE", "ALT_CODE", "DME_SSV", "LAT_DECIMAL",
              "LONG_DECIMAL", "ELEV", "MAG_VARN", "MAG_VARN_HEMIS", "FREQ"},
             [&](const std::vector<std::string>& f, long line) -> std::string {
                 nasr_navaid n;
                 if (f[0].empty()) return "no NAV_ID";
                 n.ident = f[0];
                 if (!nasr_is_navaid_type(f[1])) return "navaid type \"" + f[1] + "\" is unknown";
                 n.type = f[1];
                 // Set before the early return below, so that the left-out kinds carry their line
                 // too. Their position and frequency keep the defaults, and bad text in those
                 // columns does not refuse the row.
                 n.line = line;
                 if (n.type == "VOT" || n.type == "FAN MARKER" || n.type == "MARINE NDB") {
                     // Counted and left out: nothing more of the row is needed.
                     data->navaids.push_back(std::move(n));
                     return "";
                 }
                 n.status = f[2];
                 n.dme_status = f[3];
                 n.name = f[4];
                 n.city = f[5];
                 n.state = f[6];
                 n.country = f[7];
                 n.notam = f[8];
                 n.ndb_class = f[9];
                 n.alt_code = f[10];
                 n.dme_ssv = f[11];
                 std::string why = position(f[12], f[13], &n.pos);
                 if (why.empty()) why = feet(f[14], "elevation", 0, &n.elev);
                 if (why.empty()) why = variation(f[15], f[16], &n.has_var, &n.var);
                 if (!why.empty()) return why;
                 // An empty frequency is allowed and leaves freq at 0.
                 if (!f[17].empty()) {
                     double v = 0;
                     if (!parse_double(f[17], &v) || v <= 0)
                         return "frequency \"" + f[17] + "\" is no number";
                     // kHz for the beacons, hundredths of a MHz for the rest.
                     long freq = is_ndb_type(n.type) ? std::lround(v) : std::lround(v * 100.0);
                     // Both units share one field, so the ranges must not overlap: beacons stay
                     // below 1600, the rest start there. A VOR on 113.9 becomes 11390 and an NDB
                     // on 350 stays 350, while a VOR given as 15.99 becomes 1599 and is refused.
                     // The upper limit is what 16 bits signed can hold, 327.67 MHz.
                     if (freq > INT16_MAX || (is_ndb_type(n.type) && freq >= 1600) ||
                         (!is_ndb_type(n.type) && freq < 1600))
                         return "frequency \"" + f[17] + "\" is out of range";
                     n.freq = static_cast<int>(freq);
                 }
                 data->navaids.push_back(std::move(n));
                 return "";
             });
}

// Only the identifier and the position can refuse a row; use, charts, state and country are taken
// as they stand, empty or not.
void read_fixes(const std::string& dir, nasr_data* data) {
    nasr_file fix(dir, "FIX_BASE", data, true);
    fix.read({"FIX_ID", "STATE_CODE", "COUNTRY_CODE", "LAT_DECIMAL", "LONG_DECIMAL", "FIX_USE_CODE",
              "CHARTS"},
             [&](const std::vector<std::string>& f, long line) -> std::string {
                 nasr_fix x;
                 if (f[0].empty()) return "no FIX_ID";
                 x.ident = f[0];
                 x.state = f[1];
                 x.country = f[2];
                 std::string why = position(f[3], f[4], &x.pos);
                 if (!why.empty()) return why;
                 x.use = f[5];
                 x.charts = f[6];
                 x.line = line;
                 data->fixes.push_back(std::move(x));
                 return "";
             });
}

// AWY_BASE gives nothing but the number of airways listed. The airways themselves are put together
// from the points of AWY_SEG_ALT, one row to a point.
void read_airways(const std::string& dir, nasr_data* data) {
    nasr_file base(dir, "AWY_BASE", data, true);
    base.read({"AWY_ID"}, [&](const std::vector<std::string>& f, long) -> std::string {
        if (f[0].empty()) return "no AWY_ID";
        ++data->airways_listed;
        return "";
    });
    nasr_file seg(dir, "AWY_SEG_ALT", data, true);
    seg.read({"AWY_ID", "AWY_LOCATION", "POINT_SEQ", "FROM_POINT", "FROM_PT_TYPE", "STATE_CODE",
              "COUNTRY_CODE", "AWY_SEG_GAP_FLAG", "MIN_ENROUTE_ALT", "MIN_ENROUTE_ALT_DIR",
              "MIN_ENROUTE_ALT_OPPOSITE", "MAX_AUTH_ALT", "GPS_MIN_ENROUTE_ALT"},
             [&](const std::vector<std::string>& f, long line) -> std::string {
                 nasr_awy_point p;
                 if (f[0].empty()) return "no AWY_ID";
                 if (f[3].empty()) return "no FROM_POINT";
                 p.airway = f[0];
                 p.location = f[1];
                 if (!parse_int(f[2], &p.seq))
                     return "point sequence \"" + f[2] + "\" is no number";
                 p.point = f[3];
                 p.type = f[4];
                 p.state = f[5];
                 p.country = f[6];
                 // An empty flag is taken as no gap; any text other than Y or N refuses the row.
                 if (f[7] != "Y" && f[7] != "N" && !f[7].empty())
                     return "gap flag \"" + f[7] + "\" is no Y or N";
                 p.gap = f[7] == "Y";
                 // Kept apart from the point, as it is only a substitute for a missing MEA.
                 int gps = -1;
                 std::string why = feet(f[8], "MEA", -1, &p.mea);
                 if (why.empty()) why = feet(f[10], "opposite MEA", -1, &p.mea_opp);
                 if (why.empty()) why = feet(f[11], "MAA", -1, &p.maa);
                 if (why.empty()) why = feet(f[12], "GPS MEA", -1, &gps);
                 if (!why.empty()) return why;
                 // A published MEA wins over the GPS one. With no MEA and a GPS MEA of 9000 the
                 // point gets 9000; with neither it stays -1.
                 if (p.mea < 0) p.mea = gps;  // RNAV routes publish only the GPS MEA
                 // -1 has two sources here: no direction given, which means both directions, and a
                 // text that nasr_bound_degrees does not know. The next check tells them apart by
                 // the text and refuses the second.
                 p.mea_dir = f[9].empty() ? -1 : nasr_bound_degrees(f[9]);
                 if (!f[9].empty() && p.mea_dir < 0)
                     return "MEA direction \"" + f[9] + "\" is unknown";
                 p.line = line;
                 data->awy.push_back(std::move(p));
                 return "";
             });
    // After this the points of one airway in one location lie next to each other in sequence
    // order, whatever the order of the file. The location is part of the key so that one airway
    // name used in two areas gives two runs. Being stable, the sort keeps file order among equal
    // sequence numbers.
    std::stable_sort(
        data->awy.begin(), data->awy.end(), [](const nasr_awy_point& a, const nasr_awy_point& b) {
            return std::tie(a.airway, a.location, a.seq) < std::tie(b.airway, b.location, b.seq);
        });
}

// The two weather files are optional, but only as a pair: with neither, have_wxl stays false, and
// with just one the import fails.
void read_weather(const std::string& dir, nasr_data* data) {
    nasr_file base(dir, "WXL_BASE", data, false);
    nasr_file svc(dir, "WXL_SVC", data, false);
    if (!base.present() && !svc.present()) return;
    if (!base.present() || !svc.present())
        throw import_failure(dir + ": WXL_BASE.csv and WXL_SVC.csv come together");
    data->have_wxl = true;
    // Holds positions in data->wxl rather than pointers, because the vector may move its elements
    // as it grows.
    std::unordered_map<std::string, size_t> by_ident;
    base.read({"WEA_ID", "LAT_DECIMAL", "LONG_DECIMAL"},
              [&](const std::vector<std::string>& f, long line) -> std::string {
                  wxl_station st;
                  if (f[0].empty()) return "no WEA_ID";
                  st.ident = f[0];
                  std::string why = position(f[1], f[2], &st.pos);
                  if (!why.empty()) return why;
                  st.line = line;
                  // Must come before the push_back, while the size is still the index the station
                  // will get. emplace keeps the first entry, so when an identifier is repeated
                  // both stations are stored but the services go to the first.
                  by_ident.emplace(st.ident, data->wxl.size());
                  data->wxl.push_back(std::move(st));
                  return "";
              });
    svc.read({"WEA_ID", "WEA_SVC_TYPE_CODE"},
             [&](const std::vector<std::string>& f, long) -> std::string {
                 auto it = by_ident.find(f[0]);
                 // This also meets the services of a station whose own row was refused above.
                 if (it == by_ident.end()) return "station \"" + f[0] + "\" has no WXL_BASE row";
                 data->wxl[it->second].services.push_back(f[1]);
                 return "";
             });
}

// Routes are read first and indexed by key, then each segment is attached to its route, and at the
// end the segments are put in order. Like the weather files, the pair is taken whole or not at
// all.
void read_preferred(const std::string& dir, nasr_data* data) {
    nasr_file base(dir, "PFR_BASE", data, false);
    nasr_file seg(dir, "PFR_SEG", data, false);
    if (!base.present() && !seg.present()) return;
    if (!base.present() || !seg.present())
        throw import_failure(dir + ": PFR_BASE.csv and PFR_SEG.csv come together");
    // Set once both files are found, even if they turn out to hold no usable row.
    data->have_pfr = true;
    // Origin, destination, type and route number together name a route, since one city pair can
    // have several.
    std::map<std::tuple<std::string, std::string, std::string, long>, size_t> by_key;
    base.read({"ORIGIN_ID", "DSTN_ID", "PFR_TYPE_CODE", "ROUTE_NO", "ALT_DESCRIP",
               "SPECIAL_AREA_DESCRIP"},
              [&](const std::vector<std::string>& f, long line) -> std::string {
                  nasr_pfr r;
                  if (f[0].empty() || f[1].empty()) return "no origin or destination";
                  r.origin = f[0];
                  r.dest = f[1];
                  r.type = f[2];
                  if (!parse_int(f[3], &r.route_no))
                      return "route number \"" + f[3] + "\" is no number";
                  r.alt = f[4];
                  r.area = f[5];
                  r.line = line;
                  auto key = std::make_tuple(r.origin, r.dest, r.type, r.route_no);
                  // The first row of a route stands and a repeated one is refused, so the segments
                  // have just one route to go to.
                  if (by_key.count(key)) return "the route is given twice";
                  by_key.emplace(key, data->pfr.size());
                  data->pfr.push_back(std::move(r));
                  return "";
              });
    seg.read({"ORIGIN_ID", "DSTN_ID", "PFR_TYPE_CODE", "ROUTE_NO", "SEGMENT_SEQ", "SEG_VALUE",
              "SEG_TYPE", "NAV_TYPE", "STATE_CODE"},
             [&](const std::vector<std::string>& f, long line) -> std::string {
                 long route_no = 0;
                 nasr_pfr_seg s;
                 if (!parse_int(f[3], &route_no))
                     return "route number \"" + f[3] + "\" is no number";
                 if (!parse_int(f[4], &s.seq))
                     return "segment sequence \"" + f[4] + "\" is no number";
                 // Works only because PFR_BASE has been read in full. If a route's row was refused
                 // there, its segments are refused here as well.
                 auto it = by_key.find(std::make_tuple(f[0], f[1], f[2], route_no));
                 if (it == by_key.end()) return "the route has no PFR_BASE row";
                 if (f[5].empty()) return "no SEG_VALUE";
                 s.value = f[5];
                 s.type = f[6];
                 s.nav_type = f[7];
                 s.state = f[8];
                 s.line = line;
                 data->pfr[it->second].segs.push_back(std::move(s));
                 return "";
             });
    // Segments are appended as the file gives them, so 10, 5, 20 becomes 5, 10, 20 here; equal
    // numbers keep file order.
    for (nasr_pfr& r : data->pfr) {
        std::stable_sort(
            r.segs.begin(), r.segs.end(),
            [](const nasr_pfr_seg& a, const nasr_pfr_seg& b) { return a.seq < b.seq; });
    }
}

}  // namespace

// The match is exact, with case and spacing as in NAV_TYPES.
bool nasr_is_navaid_type(const std::string& type) {
    return std::find(NAV_TYPES.begin(), NAV_TYPES.end(), type) != NAV_TYPES.end();
}

int nasr_bound_degrees(const std::string& text) {
    static const std::pair<const char*, int> bounds[] = {{"N", 0},    {"NE", 45}, {"E", 90},
                                                         {"SE", 135}, {"S", 180}, {"SW", 225},
                                                         {"W", 270},  {"NW", 315}};
    // For "NW BND" the tail " BND" is cut off, "NW" is left and the result is 315. Padding around
    // the text or between its two parts does no harm.
    std::string t = trim(text);
    const std::string tail = " BND";
    // The length test comes first because the subtraction is unsigned and would wrap round for a
    // short text. It also turns away a text with no direction before the tail.
    if (t.size() <= tail.size() || t.compare(t.size() - tail.size(), tail.size(), tail) != 0)
        return -1;
    t = trim(t.substr(0, t.size() - tail.size()));
    for (const auto& [name, deg] : bounds) {
        if (t == name) return deg;
    }
    return -1;
}

// Refusals gather in the order of these calls. An import_failure from one of them ends the
// reading, and the rows gathered so far are dropped with the local object.
nasr_data nasr_read_dir(const std::string& dir) {
    std::error_code ec;
    // With the error code overload a path that cannot be examined gives false, and so
    // import_failure, not a filesystem exception.
    if (!fs::is_directory(dir, ec)) throw import_failure(dir + ": no such directory");
    nasr_data data;
    read_airports(dir, &data);
    read_navaids(dir, &data);
    read_fixes(dir, &data);
    read_airways(dir, &data);
    read_weather(dir, &data);
    read_preferred(dir, &data);
    return data;
}
