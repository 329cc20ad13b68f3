// nasr_build.cpp - NASR rows to records, airway tables and preferred routes.
//
// The stages run over one import_context, as the X-Plane import's do: airports,
// navaids, fix candidates, airway segments, the fixes the preferred routes name, then
// the shared stages (intersections, record order, weather, airway tables, counts),
// and last the preferred routes over the laid-out records and airways.
#include "utilities/navimport/nasr_build.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <unordered_map>

#include "formats/fix_waypoint.h"
#include "formats/route_file.h"
#include "geo/geodesy.h"
#include "navdb/path.h"
#include "platform/cp437.h"
#include "utilities/navimport/text.h"

namespace {

constexpr double VAR_SEARCH_NM = 150.0;  // an airport without a variation takes a VOR's
constexpr double REF_MAX_NM = 100.0;     // a route point's reference VOR is this near
constexpr uint16_t HIGH_ALTITUDE = 18000;

int16_t clamp16(long v) {
    return static_cast<int16_t>(std::clamp<long>(v, INT16_MIN, INT16_MAX));
}

bool is_military(const std::string& ownership) {
    return ownership == "MA" || ownership == "MN" || ownership == "MR" || ownership == "CG";
}

// The service class letter of an altitude code ("VL", "H", "DH" ...).
char service_class(const std::string& code) {
    if (code.empty()) return 0;
    switch (code.back()) {
        case 'T':
            return 'T';
        case 'L':
            return 'L';
        case 'H':
            return 'H';
        default:
            return 0;
    }
}

// The NDB class of the FAA's designator, by its service range: compass locators 15 nm,
// MH 25 nm, H 50 nm, HH 75 nm.
char ndb_class_of(const std::string& designator) {
    if (designator.find("LOM") != std::string::npos || designator.find("LMM") != std::string::npos)
        return 'C';
    if (designator.rfind("HH", 0) == 0) return 'H';
    if (designator.rfind("MH", 0) == 0) return 'L';
    if (designator.rfind("H", 0) == 0) return 'M';
    return 'L';
}

// The chart usage bits of a fix from its CHARTS list.
uint8_t chart_bits(const std::string& charts) {
    static const std::pair<const char*, uint8_t> bits[] = {{"ENROUTE HIGH", NAV_FLAG_ER_HIGH},
                                                           {"ENROUTE LOW", NAV_FLAG_ER_LOW},
                                                           {"SID", NAV_FLAG_SID},
                                                           {"IAP", NAV_FLAG_IAP},
                                                           {"AREA", NAV_FLAG_AREA},
                                                           {"STAR", NAV_FLAG_STAR}};
    uint8_t out = 0;
    size_t start = 0;
    while (start <= charts.size()) {
        size_t comma = charts.find(',', start);
        if (comma == std::string::npos) comma = charts.size();
        std::string item = charts.substr(start, comma - start);
        for (const auto& [name, bit] : bits) {
            if (item == name) out |= bit;
        }
        start = comma + 1;
    }
    return out;
}

bool is_waypoint_use(const std::string& use) {
    return use == "WP" || use == "MW" || use == "CN" || use == "VFR";
}

// Hundreds of feet: an MEA rounded up, an MAA rounded down; 0 for none.
int mea_hundreds(int feet) {
    return feet <= 0 ? 0 : (feet + 99) / 100;
}
int maa_hundreds(int feet) {
    return feet <= 0 ? 0 : feet / 100;
}

// The MEA of each direction of a row's segment, flown on the true course `course`.
std::pair<int, int> row_meas(const nasr_awy_point& p, double course) {
    int mea = mea_hundreds(p.mea), opp = mea_hundreds(p.mea_opp);
    if (p.mea_dir < 0) return {mea, p.mea_opp >= 0 ? opp : mea};
    if (p.mea_opp < 0) opp = mea;
    if (angle_between(course, p.mea_dir) <= 90.0) return {mea, opp};
    return {opp, mea};
}

// The names, place, NOTAM identifier and elevation an airport or navaid row gives its
// record.
template <class Row>
void set_site_fields(nav_record& r, const Row& a) {
    field_set(r.name, utf8_to_cp437(a.name));
    field_set(r.city, utf8_to_cp437(a.city));
    field_set(r.state, a.state);
    field_set(r.country, a.country);
    field_set(r.notam, a.notam);
    r.elev = clamp16(a.elev);
}

// Where a row is: its state, or its country outside the states.
template <class Row>
const std::string& where_of(const Row& row) {
    return row.state.empty() ? row.country : row.state;
}

struct nasr_stage {
    const nasr_data& data;
    import_context& ctx;
    nasr_result& res;
    std::vector<size_t> vor_row, ndb_row;  // the NAV_BASE row of each navaid record
    std::vector<size_t> fix_row;           // the FIX_BASE row of each candidate
    std::unordered_map<std::string, size_t> airport_by_faa;  // index into ctx.airports
    // Every row, inside the box or not: to tell a point outside from one nobody holds.
    std::set<std::tuple<std::string, std::string, std::string>> navaid_rows;  // id type state
    std::set<std::pair<std::string, std::string>> fix_rows;                   // id state
    ident_map fix_by_ident;                                                   // the candidates
    std::map<std::string, long> by_type;  // navaids written, by NAV_TYPE

    nasr_stage(const nasr_data& d, import_context& c, nasr_result& r) : data(d), ctx(c), res(r) {}

    void note(const std::string& file, long line, const std::string& what) {
        res.notes.push_back(file + " line " + std::to_string(line) + ": " + what);
    }

    void airports();
    void navaids();
    void fixes();
    void airway_segments();
    std::optional<import_ref> find_navaid(const std::string& ident, const std::string& type,
                                          const std::string& state) const;
    std::optional<import_ref> find_fix(const std::string& ident, const std::string& state) const;
};

void nasr_stage::airports() {
    near_table vors;  // the VORs' variations, for airports the FAA gives none
    for (size_t i = 0; i < ctx.vors.size(); ++i) vors.add({ctx.vors[i].lat, ctx.vors[i].lon}, i);
    vors.finish();
    for (const nasr_airport& a : data.airports) {
        bool land = a.site_type == 'A';
        if (!ctx.options.all_airports) {
            if (!land) {
                ++ctx.n["heliports, seaplane bases and other sites skipped"];
                continue;
            }
            if (a.use == "PR" && !is_military(a.ownership)) {
                ++ctx.n["airports skipped, private use"];
                continue;
            }
        }
        if (!a.status.empty() && a.status[0] == 'C') {
            ++ctx.n["airports skipped, closed"];
            continue;
        }
        if (!ctx.options.box.contains(a.pos)) continue;
        std::string ident =
            upper(a.icao_ident.size() >= 3 && a.icao_ident.size() <= IDENT_LEN ? a.icao_ident
                                                                               : a.faa_ident);
        if (ident.size() > IDENT_LEN) {
            ++ctx.n["airports skipped, identifier too long"];
            continue;
        }
        bool military = is_military(a.ownership), priv = a.use == "PR";
        char fac[3] = {'A', military ? 'M' : priv ? 'P' : ' ', military && priv ? 'P' : ' '};
        nav_record r = base_record(ident, fac, a.pos, SOURCE_NASR_APT, ctx.options.mtime);
        set_site_fields(r, a);
        r.runway = static_cast<uint16_t>(std::clamp<long>(a.runway, 0, 65535));
        if (a.has_var) {
            r.var = static_cast<int8_t>(a.var);
        } else if (auto v = vors.nearest(a.pos, VAR_SEARCH_NM)) {
            r.var = ctx.vors[*v].var;
        }
        airport_by_faa.emplace(upper(a.faa_ident), ctx.airports.size());
        ctx.airport_faa.push_back(upper(a.faa_ident));
        ctx.airports.push_back(r);
    }
}

void nasr_stage::navaids() {
    for (size_t i = 0; i < data.navaids.size(); ++i) {
        const nasr_navaid& a = data.navaids[i];
        const std::string& t = a.type;
        if (t == "VOT" || t == "FAN MARKER" || t == "MARINE NDB") {
            ++ctx.n["navaids skipped, VOT, fan marker or marine beacon"];
            continue;
        }
        // A DME or TACAN alone gives a civil receiver no radial: as a "V" record the
        // routers and the reference choice would take it for a VOR. The X-Plane import
        // leaves them out the same way.
        if (t == "DME" || t == "TACAN") {
            ++ctx.n["navaids skipped, DME or TACAN without a VOR"];
            continue;
        }
        navaid_rows.emplace(a.ident, a.type, where_of(a));
        if (!ctx.options.box.contains(a.pos)) continue;
        std::string ident = upper(a.ident);
        if (ident.size() > IDENT_LEN) {
            ++ctx.n["navaids skipped, identifier too long"];
            continue;
        }
        bool ndb = t == "NDB" || t == "NDB/DME";
        char fac[3] = {'V', ' ', ' '};
        if (ndb) {
            fac[0] = 'N';
            fac[1] = ndb_class_of(a.ndb_class);
        } else {
            if (t == "VOR/DME") fac[1] = 'D';
            if (t == "VORTAC") fac[1] = 'T';
            // A VOR whose DME is shut down is a plain VOR.
            if ((t == "VOR/DME" || t == "VORTAC") && a.dme_status == "SHUTDOWN") fac[1] = ' ';
            char c = service_class(a.alt_code);
            if (!c) c = service_class(a.dme_ssv);
            fac[2] = c ? c : 'U';
        }
        nav_record r = base_record(ident, fac, a.pos, SOURCE_NASR_NAV, ctx.options.mtime);
        r.freq = clamp16(a.freq);
        set_site_fields(r, a);
        r.var = static_cast<int8_t>(a.has_var ? a.var : 0);
        if (ndb && a.ndb_class.find("LOM") != std::string::npos) r.flags |= NAV_FLAG_LOM;
        if (a.status == "SHUTDOWN") {
            r.flags |= NAV_FLAG_OTS_I;
            ++ctx.n["navaids shut down, marked out of service"];
        }
        ++by_type[t];
        if (ndb) {
            ndb_row.push_back(i);
            ctx.ndbs.push_back(r);
        } else {
            vor_row.push_back(i);
            ctx.vors.push_back(r);
        }
    }
}

void nasr_stage::fixes() {
    for (size_t i = 0; i < data.fixes.size(); ++i) {
        const nasr_fix& f = data.fixes[i];
        fix_rows.emplace(f.ident, where_of(f));
        if (!ctx.options.box.contains(f.pos)) continue;
        std::string ident = upper(f.ident);
        if (ident.size() > IDENT_LEN) {
            ++ctx.n["fixes skipped, identifier too long"];
            continue;
        }
        char fac[3] = {is_waypoint_use(f.use) ? 'W' : 'I', ' ', ' '};
        nav_record r = base_record(ident, fac, f.pos, SOURCE_NASR_FIX, ctx.options.mtime);
        r.flags |= chart_bits(f.charts);
        field_set(r.state, f.state);
        field_set(r.country, f.country);
        fix_row.push_back(i);
        fix_by_ident[ident].push_back(ctx.fixes.size());
        ctx.fixes.push_back(r);
    }
}

// Of the candidate records `keys`, the one in `state`, else the only one; none when
// there are several and none is in `state`. `row_of` gives a candidate's row, nullptr
// for one that does not qualify.
template <class RowOf>
std::optional<import_ref> one_in_state(const std::vector<size_t>& keys, bool navaid,
                                       const std::string& state, RowOf row_of) {
    std::optional<import_ref> only;
    int matches = 0;
    for (size_t k : keys) {
        const auto* row = row_of(k);
        if (row == nullptr) continue;
        if (!state.empty() && where_of(*row) == state) return import_ref{navaid, k};
        only = import_ref{navaid, k};
        ++matches;
    }
    if (matches == 1) return only;
    return std::nullopt;
}

std::optional<import_ref> nasr_stage::find_navaid(const std::string& ident, const std::string& type,
                                                  const std::string& state) const {
    auto it = ctx.navaid_by_ident.find(upper(ident));
    if (it == ctx.navaid_by_ident.end()) return std::nullopt;
    return one_in_state(it->second, true, state, [&](size_t k) -> const nasr_navaid* {
        const nasr_navaid& row =
            data.navaids[k < vor_row.size() ? vor_row[k] : ndb_row[k - vor_row.size()]];
        return type.empty() || row.type == type ? &row : nullptr;
    });
}

std::optional<import_ref> nasr_stage::find_fix(const std::string& ident,
                                               const std::string& state) const {
    auto it = fix_by_ident.find(upper(ident));
    if (it == fix_by_ident.end()) return std::nullopt;
    return one_in_state(it->second, false, state,
                        [&](size_t k) { return &data.fixes[fix_row[k]]; });
}

// Airways in point order. Each row is a point and the segment to the next point of the
// same airway and location.
void nasr_stage::airway_segments() {
    const std::string file = "AWY_SEG_ALT.csv";
    long unresolved = 0, dropped = 0, outside = 0, gaps = 0, borders = 0;
    const auto& rows = data.awy;
    for (size_t start = 0; start < rows.size();) {
        size_t end = start;
        while (end < rows.size() && rows[end].airway == rows[start].airway &&
               rows[end].location == rows[start].location)
            ++end;
        const std::string& name = rows[start].airway;
        bool high = !name.empty() && (name[0] == 'J' || name[0] == 'Q');
        std::optional<import_ref> prev;
        std::vector<const nasr_awy_point*> between;  // rows of the segment from prev on
        bool open = false;                           // prev has a segment to the next point
        for (size_t k = start; k < end; ++k) {
            const nasr_awy_point& p = rows[k];
            std::optional<import_ref> here;
            bool border = p.type.empty() && p.point.find("BORDER") != std::string::npos;
            if (border) {
                // A border crossing lies on the segment through it: the two sides join.
                ++borders;
                if (prev && open && !p.gap) {
                    between.push_back(&p);
                } else {
                    prev.reset();
                }
                continue;
            }
            const std::string& where = where_of(p);
            bool navaid = nasr_is_navaid_type(p.type);
            here = navaid ? find_navaid(p.point, p.type, where) : find_fix(p.point, where);
            if (!here) {
                bool held = navaid ? navaid_rows.count({p.point, p.type, where}) > 0
                                   : fix_rows.count({p.point, where}) > 0;
                if (held) {
                    ++outside;
                } else {
                    ++unresolved;
                    if (prev && open) ++dropped;
                    if (k + 1 < end && !p.gap) ++dropped;
                    note(file, p.line,
                         name + " point " + p.point + " (" + (p.type.empty() ? "no type" : p.type) +
                             (where.empty() ? "" : ", " + where) + ") is in no " +
                             (navaid ? "NAV_BASE" : "FIX_BASE") +
                             " row; its segments are left out");
                }
                prev.reset();
                continue;
            }
            if (prev && open) {
                gc_leg leg = gc_course_distance(ctx.position(*prev).lat, ctx.position(*prev).lon,
                                                ctx.position(*here).lat, ctx.position(*here).lon);
                int fwd = 0, rev = 0, maa = 0;
                for (const nasr_awy_point* r : between) {
                    auto [f, b] = row_meas(*r, leg.course);
                    fwd = std::max(fwd, f);
                    rev = std::max(rev, b);
                    int m = maa_hundreds(r->maa);
                    if (m > 0) maa = maa == 0 ? m : std::min(maa, m);
                }
                ctx.segments.push_back(import_segment{*prev, *here, high, fwd, rev, maa, {name}});
            }
            if (p.gap) ++gaps;
            prev = here;
            open = !p.gap && k + 1 < end;
            between.assign(1, &p);
        }
        start = end;
    }
    if (unresolved) ctx.n["airway points in no NAV_BASE or FIX_BASE row"] = unresolved;
    if (dropped) ctx.n["airway segments dropped, a point in no row"] = dropped;
    if (outside) ctx.n["airway points outside the box"] = outside;
    if (gaps) ctx.n["airway gaps as published"] = gaps;
    if (borders) ctx.n["border crossings joined"] = borders;
}

// ---------------------------------------------------------------------------------
// Preferred routes.

// A point of a route being built: a record of the laid-out database.
struct route_point {
    bool intersection;
    size_t index;  // into out.nav or out.ints
    int16_t ptr;
    std::string via;  // airway flown to it, "" for direct
    int mea = 0;      // hundreds of feet
};

// The low, high and plain extensions of the preferred-route files by route type, and
// which type wins when a city pair has several.
struct pfr_kind {
    const char* type;
    const char* ext;
    int rank;
};
const pfr_kind PFR_KINDS[] = {{"L", ".PL", 0},   {"H", ".PH", 0},   {"LSD", ".PL", 1},
                              {"HSD", ".PH", 1}, {"SLD", ".PL", 2}, {"SHD", ".PH", 2},
                              {"TEC", ".PL", 3}, {"NAR", ".PH", 4}};

class route_builder {
  public:
    route_builder(const nasr_stage& st, const import_result& db) : st_(st), db_(db) {
        for (size_t i = 0; i < db.airways.names.size(); ++i) {
            int16_t h = db.airways.names[i];
            headers_[awy_node_name(db.airways.nodes[size_t(h)])] = h;
        }
        for (size_t i = st.ctx.first_navaid; i < st.ctx.first_navaid + st.ctx.vors.size(); ++i) {
            const nav_record& r = db.nav[i];
            if ((r.fac[1] != 'D' && r.fac[1] != 'T') ||
                (r.flags & (NAV_FLAG_OTS_I | NAV_FLAG_OTS_II)))
                continue;
            refs_all_.add({r.lat, r.lon}, i);
            if (r.fac[2] == 'H') refs_high_.add({r.lat, r.lon}, i);
        }
        refs_all_.finish();
        refs_high_.finish();
    }

    const nav_record& record(const route_point& p) const {
        return p.intersection ? db_.ints[p.index] : db_.nav[p.index];
    }
    xp_point position(const route_point& p) const {
        const nav_record& r = record(p);
        return {r.lat, r.lon};
    }
    route_point of_ref(import_ref r) const {
        const import_context& ctx = st_.ctx;
        if (r.navaid) {
            size_t i = ctx.first_navaid + r.index;
            return {false, i, ap_nav_ptr(static_cast<int32_t>(i)), "", 0};
        }
        int32_t pos = ctx.fix_position[r.index];
        return {true, static_cast<size_t>(pos), ap_int_ptr(pos), "", 0};
    }
    route_point of_airport(size_t i) const {
        return {false, i + 1, ap_nav_ptr(static_cast<int32_t>(i + 1)), "", 0};
    }
    route_point of_ptr(int16_t ptr) const {
        int32_t nav = static_cast<int32_t>(db_.nav.size());
        if (ptr >= 0 && ptr < nav) return {false, size_t(ptr), ptr, "", 0};
        int32_t pos = ap_int_ptr(0) - ptr;  // the inverse of ap_int_ptr
        return {true, size_t(pos), ptr, "", 0};
    }

    // The fixes of airway `name` from a to b (both excluded) with the MEA of each leg,
    // or nullopt when the airway does not join them. A point off the airway enters or
    // leaves it at the airway's fix nearest to it on the piece that holds the other.
    std::optional<std::vector<route_point>> along(const std::string& name, const route_point& a,
                                                  route_point& b) const {
        auto h = headers_.find(name);
        if (h == headers_.end()) return std::nullopt;
        const auto& nodes = db_.airways.nodes;
        std::vector<size_t> piece_of;  // node -> piece number
        size_t first = size_t(h->second) + 1, last = first;
        int piece = 0;
        for (size_t k = first;; ++k) {
            piece_of.push_back(size_t(piece));
            if (nodes[k].is_last()) {
                last = k;
                break;
            }
            if (nodes[k].gap) ++piece;
        }
        auto find = [&](int16_t ptr) -> std::optional<size_t> {
            for (size_t k = first; k <= last; ++k) {
                if (nodes[k].ptr == ptr) return k;
            }
            return std::nullopt;
        };
        auto nearest_in = [&](size_t piece_no, xp_point p) {
            size_t best = 0;
            double best_d = 1e300;
            for (size_t k = first; k <= last; ++k) {
                if (piece_of[k - first] != piece_no) continue;
                double d = distance_nm(p, position(of_ptr(nodes[k].ptr)));
                if (d < best_d) {
                    best_d = d;
                    best = k;
                }
            }
            return best;
        };
        auto ja = find(a.ptr), jb = find(b.ptr);
        std::vector<route_point> out;
        if (ja && jb && piece_of[*ja - first] != piece_of[*jb - first]) return std::nullopt;
        bool enter = false, leave = false;
        if (!ja && jb) {
            ja = nearest_in(piece_of[*jb - first], position(a));
            enter = true;
        } else if (ja && !jb) {
            jb = nearest_in(piece_of[*ja - first], position(b));
            leave = true;
        } else if (!ja && !jb) {
            return std::nullopt;
        }
        size_t from = *ja, to = *jb;
        if (enter) out.push_back(of_ptr(nodes[from].ptr));  // flown to directly
        int step = from <= to ? 1 : -1;
        for (size_t k = from; k != to; k = size_t(long(k) + step)) {
            size_t next = size_t(long(k) + step);
            int mea = step > 0 ? nodes[k].mea_fwd : nodes[next].mea_rev;
            route_point p = of_ptr(nodes[next].ptr);
            p.via = name;
            p.mea = mea;
            if (next != to || leave) out.push_back(p);
            if (next == to && !leave) b.mea = mea;
        }
        if (leave) b.via.clear();  // b is flown to directly from where it leaves
        return out;
    }

    waypoint make_waypoint(const route_point& p, uint16_t cruise) const {
        const nav_record& r = record(p);
        waypoint w = wpt_of_record(r, cruise);
        if (std::memcmp(w.ref_ident, r.ident, sizeof w.ref_ident) != 0) {
            // Not its own reference: the nearest VOR with DME, as route entry gives one.
            const near_table& refs =
                r.fac[0] != 'A' && cruise >= HIGH_ALTITUDE ? refs_high_ : refs_all_;
            if (auto v = refs.nearest({r.lat, r.lon}, REF_MAX_NM)) {
                const nav_record& vor = db_.nav[*v];
                gc_leg leg = gc_course_distance(vor.lat, vor.lon, r.lat, r.lon);
                std::memcpy(w.ref_ident, vor.ident, sizeof w.ref_ident);
                std::memcpy(w.ref_fac, vor.fac, sizeof w.ref_fac);
                w.ref_var = vor.var;
                w.freq = vor.freq;
                w.radial = static_cast<float>(leg.course);
                w.ref_dist = static_cast<float>(leg.distance);
            }
        }
        if (!p.via.empty()) field_set(w.via, p.via);
        w.mea = static_cast<int16_t>(p.mea);
        return w;
    }

  private:
    const nasr_stage& st_;
    const import_result& db_;
    std::map<std::string, int16_t> headers_;
    near_table refs_all_, refs_high_;
};

// Up to 4 characters of an identifier, up to its first blank: half a file name.
std::string name_part(const nav_record& r) {
    std::string s;
    for (int i = 0; i < 4 && r.ident[i] != ' '; ++i) s += r.ident[i];
    return s;
}

// The cruise altitude a route names first ("70-90-110" hundreds of feet, "J110"),
// else one for its altitude class.
uint16_t route_altitude(const std::string& alt, bool high) {
    for (size_t i = 0; i < alt.size(); ++i) {
        if (alt[i] < '0' || alt[i] > '9') continue;
        long v = 0;
        size_t j = i;
        while (j < alt.size() && alt[j] >= '0' && alt[j] <= '9' && v < 100000)
            v = v * 10 + (alt[j++] - '0');
        if (v >= 10 && v <= 600) return static_cast<uint16_t>(v * 100);
        break;
    }
    return high ? 24000 : 8000;
}

// What a route's ALT_DESCRIP says of the aircraft it is for. Tower en-route control
// routes name aircraft classes with an altitude each ("J110", "PQ50", "J100M80"); the
// others name altitudes only ("70-90-110"), for every aircraft.
struct route_use {
    bool for_class = true;  // the aircraft's class may fly it
    std::string classes;    // the classes it names, "" for every aircraft
    int altitude = 0;       // feet for the aircraft's class, 0 = not said
};

route_use route_use_of(const std::string& alt, char aircraft_class) {
    route_use use;
    bool mine_seen = false;
    size_t i = 0;
    while (i < alt.size()) {
        size_t start = i;
        while (i < alt.size() && std::strchr("JMPQ", alt[i]) != nullptr) ++i;
        size_t digits = i;
        while (i < alt.size() && alt[i] >= '0' && alt[i] <= '9') ++i;
        if (digits == start) {  // no class letter here
            if (i == start) ++i;
            continue;
        }
        if (i == digits || i - digits > 3) continue;  // letters without an altitude
        std::string letters = alt.substr(start, digits - start);
        for (char c : letters) {
            if (!use.classes.empty()) use.classes += '/';
            use.classes += c;
        }
        if (letters.find(aircraft_class) != std::string::npos) {
            mine_seen = true;
            use.altitude = std::atoi(alt.substr(digits, i - digits).c_str()) * 100;
        }
    }
    if (!use.classes.empty()) use.for_class = mine_seen;
    return use;
}

void preferred_routes(nasr_stage& st, nasr_result& res) {
    const std::string file = "PFR_SEG.csv";
    route_builder rb(st, res.db);
    import_counts& n = res.db.counts;
    struct chosen {
        int rank;
        long route_no;
        nasr_route_file file;
    };
    std::map<std::string, chosen> files;  // by file name
    long unnamed_ends = 0, not_expanded = 0, left_out = 0, too_long = 0, lost = 0, outside = 0,
         other_class = 0, too_high = 0;
    const char aircraft_class = st.ctx.options.aircraft_class;
    const int ceiling = st.ctx.options.ceiling;
    auto end_point = [&](const std::string& ident) -> std::optional<route_point> {
        auto a = st.airport_by_faa.find(upper(ident));
        if (a != st.airport_by_faa.end()) return rb.of_airport(a->second);
        if (auto v = st.find_navaid(ident, "", "")) return rb.of_ref(*v);
        if (auto f = st.find_fix(ident, ""); f && st.ctx.fix_position[f->index] >= 0)
            return rb.of_ref(*f);
        return std::nullopt;
    };
    for (const nasr_pfr& r : st.data.pfr) {
        const pfr_kind* kind = nullptr;
        for (const pfr_kind& k : PFR_KINDS) {
            if (r.type == k.type) kind = &k;
        }
        auto origin = end_point(r.origin), dest = end_point(r.dest);
        if (!origin || !dest) {
            ++unnamed_ends;
            continue;
        }
        std::string label =
            r.origin + "-" + r.dest + " " + r.type + " " + std::to_string(r.route_no);
        // A route for other aircraft, or above what this one flies, is not offered.
        route_use use = route_use_of(r.alt, aircraft_class);
        if (!use.for_class) {
            ++other_class;
            st.note("PFR_BASE.csv", r.line,
                    label + ": for class " + use.classes + " aircraft (" + r.alt + "), not " +
                        aircraft_class + "; not written");
            continue;
        }
        int route_alt = use.altitude > 0 ? use.altitude : route_altitude(r.alt, false);
        if (ceiling > 0 && route_alt > ceiling) {
            ++too_high;
            st.note("PFR_BASE.csv", r.line,
                    label + ": flown at " + std::to_string(route_alt) +
                        " ft, above the aircraft's " + std::to_string(ceiling) +
                        " ft; not written");
            continue;
        }
        // The named points, each with the airway flown to it.
        std::vector<route_point> named{*origin};
        std::string airway;
        bool leaves_box = false;
        // A route is written only when every airway of it is flown through its fixes: a
        // point no row holds, or an airway that does not join its two points, makes it
        // not expandable.
        std::string not_expandable;
        bool after_left_out = false;
        std::vector<std::string> procedures;
        for (const nasr_pfr_seg& s : r.segs) {
            if (s.type == "AIRWAY") {
                if (!airway.empty() && not_expandable.empty())
                    not_expandable = airway + " then " + upper(s.value) + " with no fix between";
                airway = upper(s.value);
                continue;
            }
            if (s.type != "NAVAID" && s.type != "FIX") {
                // Departure and arrival procedures are flown as published: said.
                procedures.push_back((s.type == "DP"     ? "departure procedure "
                                      : s.type == "STAR" ? "arrival "
                                                         : s.type + " ") +
                                     upper(s.value));
                continue;
            }
            std::optional<import_ref> ref = s.type == "NAVAID"
                                                ? st.find_navaid(s.value, s.nav_type, s.state)
                                                : st.find_fix(s.value, s.state);
            if (ref && !ref->navaid && st.ctx.fix_position[ref->index] < 0) ref.reset();
            if (!ref) {
                // A point of a row outside the box takes the route out of it; a point
                // no row holds is left out of the route.
                bool held = s.type == "NAVAID"
                                ? st.navaid_rows.count({s.value, s.nav_type, s.state}) > 0
                                : st.fix_rows.count({s.value, s.state}) > 0;
                if (held) {
                    leaves_box = true;
                    break;
                }
                ++left_out;
                st.note(file, s.line, label + ": " + s.value + " is in no row; left out");
                if (not_expandable.empty()) not_expandable = s.value + " is in no row";
                after_left_out = true;
                continue;
            }
            route_point p = rb.of_ref(*ref);
            p.via = airway.size() <= size_t(AWY_NAME_LEN) && !after_left_out ? airway : "";
            airway.clear();
            after_left_out = false;
            if (p.ptr != named.back().ptr) named.push_back(p);
        }
        if (leaves_box) {
            ++outside;
            continue;
        }
        dest->via = airway.size() <= size_t(AWY_NAME_LEN) && !after_left_out ? airway : "";
        if (dest->ptr != named.back().ptr) named.push_back(*dest);
        // Legs along an airway become its fixes.
        std::vector<route_point> points{named.front()};
        for (size_t i = 1; i < named.size(); ++i) {
            route_point b = named[i];
            if (!b.via.empty()) {
                if (auto fixes = rb.along(b.via, points.back(), b)) {
                    for (route_point& p : *fixes) {
                        if (p.ptr != points.back().ptr) points.push_back(p);
                    }
                } else if (not_expandable.empty()) {
                    not_expandable = b.via + " does not join " +
                                     ident_text(rb.record(points.back())) + " to " +
                                     ident_text(rb.record(b));
                }
            }
            if (b.ptr != points.back().ptr) points.push_back(b);
        }
        if (!not_expandable.empty()) {
            ++not_expanded;
            st.note("PFR_BASE.csv", r.line,
                    label + ": not expandable (" + not_expandable + "); not written");
            continue;
        }
        for (const std::string& p : procedures)
            st.note("PFR_BASE.csv", r.line,
                    label + ": " + p + " is no part of the route file; fly it as published");
        if (points.size() > size_t(ROUTE_FILE_MAX_COUNT)) {
            ++too_long;
            st.note("PFR_BASE.csv", r.line, label + ": more than 100 points; not written");
            continue;
        }
        bool high = kind ? kind->ext[2] == 'H' : false;
        uint16_t cruise =
            use.altitude > 0 ? static_cast<uint16_t>(use.altitude) : route_altitude(r.alt, high);
        nasr_route_file out;
        out.name = name_part(rb.record(points.front())) + name_part(rb.record(points.back())) +
                   (kind ? kind->ext : ".P");
        for (const route_point& p : points) out.points.push_back(rb.make_waypoint(p, cruise));
        // The course and distance of each leg, as route entry leaves them.
        for (size_t i = 0; i + 1 < out.points.size(); ++i) {
            waypoint& a = out.points[i];
            const waypoint& b = out.points[i + 1];
            gc_leg leg = gc_course_distance(a.lat, a.lon, b.lat, b.lon);
            a.true_course = leg.course;
            a.distance = leg.distance;
        }
        int rank = kind ? kind->rank : 5;
        auto it = files.find(out.name);
        if (it != files.end()) {
            ++lost;
            if (std::tie(rank, r.route_no) >= std::tie(it->second.rank, it->second.route_no))
                continue;
        }
        std::string name = out.name;
        files[name] = chosen{rank, r.route_no, std::move(out)};
    }
    for (auto& [name, c] : files) res.routes.push_back(std::move(c.file));
    n["preferred routes read"] = static_cast<long>(st.data.pfr.size());
    n["preferred-route files written"] = static_cast<long>(res.routes.size());
    if (lost) n["preferred routes not written, another of the pair taken"] = lost;
    if (unnamed_ends) n["preferred routes with an end outside the box"] = unnamed_ends;
    if (outside) n["preferred routes leaving the box"] = outside;
    if (left_out) n["preferred-route points in no row, left out"] = left_out;
    if (not_expanded) n["preferred routes not expandable along their airways"] = not_expanded;
    if (other_class) n["preferred routes for other aircraft classes"] = other_class;
    if (too_high) n["preferred routes above the aircraft's ceiling"] = too_high;
    if (too_long) n["preferred routes of more than 100 points"] = too_long;
}

// The text after the version in the version record: "NASR " and the effective date.
std::string nasr_cycle_text(const std::string& effective) {
    return "NASR " + (effective.empty() ? std::string("date unknown") : effective);
}

}  // namespace

nasr_result nasr_build(const nasr_data& data, const import_options& options) {
    nasr_result res;
    import_counts& n = res.db.counts;
    for (const auto& [label, value] : data.read.values) n[label] = value;
    if (!data.refused.empty()) n["rows refused"] = static_cast<long>(data.refused.size());
    import_context ctx(options, n);
    nasr_stage st(data, ctx, res);
    st.navaids();  // first: the airports take the VORs' variation
    st.airports();
    ctx.index_navaids();
    st.fixes();
    st.airway_segments();
    import_take_fixes(ctx);
    // The fixes the preferred routes name are taken as well.
    for (const nasr_pfr& r : data.pfr) {
        for (const nasr_pfr_seg& s : r.segs) {
            if (s.type != "FIX") continue;
            if (auto f = st.find_fix(s.value, s.state)) ctx.fix_taken[f->index] = 1;
        }
    }
    import_lay_out(ctx, nasr_cycle_text(data.effective), &res.db);
    if (data.have_wxl) import_weather(ctx, data.wxl, &res.db);
    import_airway_tables(ctx, &res.db);
    import_count_written(ctx, &res.db);
    // The fixes of the box that neither an airway nor a preferred route names stay out
    // unless --all-fixes asks for them: said, so that a missing fix is no surprise.
    if (ctx.fixes.size() > res.db.ints.size())
        n["fixes left out, on no airway or preferred route (--all-fixes takes them)"] =
            static_cast<long>(ctx.fixes.size() - res.db.ints.size());
    for (const auto& [type, count] : st.by_type) n["navaids written, " + type] = count;
    if (data.have_pfr) preferred_routes(st, res);
    return res;
}
