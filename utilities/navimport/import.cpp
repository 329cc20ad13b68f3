// import.cpp - published rows to database records and airway tables.
#include "utilities/navimport/import.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "geo/geodesy.h"
#include "navdb/path.h"
#include "utilities/navimport/text.h"

namespace {

constexpr double FEET_PER_NM = 6076.115;
constexpr double VAR_SEARCH_NM = 150.0;  // airports take the variation of a VOR this near
constexpr double DME_PAIR_NM = 1.0;      // a DME this near a VOR of its identifier pairs
constexpr double LOM_NM = 0.25;          // an NDB this near an outer marker is a LOM
constexpr double FIX_MATCH_NM = 0.5;     // an airway end names the record this near
constexpr double WX_MATCH_NM = 5.0;      // a weather station names the record this near

double distance_nm(xp_point a, xp_point b) {
    return gc_course_distance(a.lat, a.lon, b.lat, b.lon).distance;
}

bool ends_with(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// Points sorted by latitude, for the nearest point within a radius.
class near_table {
  public:
    void add(xp_point p, size_t id) { items_.push_back({p, id}); }
    void finish() {
        std::sort(items_.begin(), items_.end(),
                  [](const item& a, const item& b) { return a.p.lat < b.p.lat; });
    }
    // The id of the nearest point within radius_nm of p (the lower id of equals), if any.
    std::optional<size_t> nearest(xp_point p, double radius_nm) const {
        const int64_t band = static_cast<int64_t>(radius_nm * MAS_PER_NM) + 1;
        auto lo = std::lower_bound(items_.begin(), items_.end(), p.lat - band,
                                   [](const item& a, int64_t lat) { return a.p.lat < lat; });
        std::optional<size_t> best;
        double best_d = radius_nm;
        for (auto it = lo; it != items_.end() && it->p.lat <= p.lat + band; ++it) {
            double d = distance_nm(p, it->p);
            if (d <= best_d) {
                if (!best || d < best_d || it->id < *best) best = it->id;
                best_d = d;
            }
        }
        return best;
    }

  private:
    struct item {
        xp_point p;
        size_t id;
    };
    std::vector<item> items_;
};

// Record indexes by identifier.
using ident_map = std::unordered_map<std::string, std::vector<size_t>>;

// The nearest record of `ident` among `positions` within radius_nm of p.
std::optional<size_t> nearest_of(const ident_map& by_ident, const std::string& ident,
                                 const std::vector<xp_point>& positions, xp_point p,
                                 double radius_nm) {
    auto it = by_ident.find(ident);
    if (it == by_ident.end()) return std::nullopt;
    std::optional<size_t> best;
    double best_d = radius_nm;
    for (size_t k : it->second) {
        double d = distance_nm(p, positions[k]);
        if (d <= best_d && (!best || d < best_d)) {
            best = k;
            best_d = d;
        }
    }
    return best;
}

nav_record base_record(const std::string& ident, const char* fac, xp_point pos, uint8_t source,
                       int32_t mtime) {
    nav_record r = nav_record_blank();
    field_set(r.ident, ident);
    std::memcpy(r.fac, fac, 3);
    r.flags = NAV_FLAG_NFDC;
    r.source = source;
    r.lat = pos.lat;
    r.lon = pos.lon;
    r.mtime = mtime;
    return r;
}

// A record's identifier without its padding.
std::string ident_text(const nav_record& r) {
    std::string ident(r.ident, IDENT_LEN);
    ident.erase(ident.find_last_not_of(' ') + 1);
    return ident;
}

int16_t clamp16(long v) {
    return static_cast<int16_t>(std::clamp<long>(v, INT16_MIN, INT16_MAX));
}

// VOR class from the service range (nm).
char vor_class(int range) {
    switch (range) {
        case 25:
            return 'T';
        case 40:
            return 'L';
        case 130:
            return 'H';
        default:
            return 'U';
    }
}

// NDB class from the range (nm).
char ndb_class(int range) {
    if (range <= 15) return 'C';
    if (range <= 25) return 'L';
    if (range <= 50) return 'M';
    return 'H';
}

// The weather products of a WXL service list.
uint8_t wx_bits(const std::vector<std::string>& services, bool* tweb) {
    struct product {
        const char* name;
        uint8_t bit;
    };
    // METAR is the surface observation under its present name.
    static const product products[] = {{"SA", NAV_WX_SA}, {"METAR", NAV_WX_SA}, {"FT", NAV_WX_FT},
                                       {"UA", NAV_WX_UA}, {"NOTAM", NAV_WX_NO}, {"FD", NAV_WX_FD},
                                       {"SD", NAV_WX_SD}};
    uint8_t bits = 0;
    *tweb = false;
    for (const std::string& s : services) {
        for (const product& p : products) {
            if (s == p.name) bits |= p.bit;
        }
        if (s == "TWEB") *tweb = true;
    }
    return bits;
}

}  // namespace

bool geo_box::contains(xp_point p) const {
    if (p.lat < south || p.lat > north) return false;
    int32_t lon_east = -p.lon;
    if (west <= east) return lon_east >= west && lon_east <= east;
    return lon_east >= west || lon_east <= east;
}

bool parse_box(const std::string& text, geo_box* box) {
    std::vector<int32_t> v;
    size_t start = 0;
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        int32_t c = 0;
        if (!parse_degrees(std::string_view(text).substr(start, comma - start), false, &c))
            return false;
        v.push_back(c);
        start = comma + 1;
    }
    if (v.size() != 4) return false;
    const int32_t pole = 90 * 3600000;
    if (v[0] < -pole || v[2] > pole || v[0] > v[2]) return false;
    *box = geo_box{v[0], v[1], v[2], v[3]};
    return true;
}

import_result import_build(const xp_data& data, const std::vector<wxl_station>* wxl,
                           const import_options& options) {
    import_result out;
    import_counts& n = out.counts;
    const geo_box& box = options.box;

    // --- What was read.
    n["airports read"] = static_cast<long>(data.airports.size());
    long vors_read = 0, ndbs_read = 0, dmes_read = 0;
    for (const xp_navaid& a : data.navaids) {
        vors_read += a.code == XP_VOR;
        ndbs_read += a.code == XP_NDB;
        dmes_read += a.code == XP_DME || a.code == XP_DME_PAIRED;
    }
    n["VORs read"] = vors_read;
    n["NDBs read"] = ndbs_read;
    n["DMEs read"] = dmes_read;
    n["fixes read"] = static_cast<long>(data.fixes.size());
    n["airway segments read"] = static_cast<long>(data.segments.size());
    if (data.have_metar) n["METAR stations read"] = static_cast<long>(data.metar.size());
    if (wxl) n["weather locations read"] = static_cast<long>(wxl->size());

    // --- VORs (every one, for the airports' variation) and their DME pairing.
    ident_map dme_by_ident;
    std::vector<xp_point> navaid_pos(data.navaids.size());
    for (size_t i = 0; i < data.navaids.size(); ++i) {
        navaid_pos[i] = data.navaids[i].pos;
        int code = data.navaids[i].code;
        if (code == XP_DME || code == XP_DME_PAIRED)
            dme_by_ident[upper(data.navaids[i].ident)].push_back(i);
    }
    near_table all_vors;
    std::vector<int8_t> vor_var(data.navaids.size(), 0);
    near_table outer_markers;
    std::unordered_set<std::string> ils_airports;
    for (size_t i = 0; i < data.navaids.size(); ++i) {
        const xp_navaid& a = data.navaids[i];
        if (a.code == XP_VOR) {
            vor_var[i] = static_cast<int8_t>(std::clamp<long>(-std::lround(a.field7), -128, 127));
            all_vors.add(a.pos, i);
        } else if (a.code == XP_OUTER_MARKER) {
            outer_markers.add(a.pos, i);
        } else if (a.code == XP_ILS_LOC) {
            ils_airports.insert(upper(a.airport));
        }
    }
    all_vors.finish();
    outer_markers.finish();

    std::vector<nav_record> vors, ndbs;
    for (size_t i = 0; i < data.navaids.size(); ++i) {
        const xp_navaid& a = data.navaids[i];
        if (a.code != XP_VOR && a.code != XP_NDB) continue;
        if (!box.contains(a.pos)) continue;
        std::string ident = upper(a.ident);
        if (ident.size() > IDENT_LEN) {
            ++n["navaids skipped, identifier too long"];
            continue;
        }
        std::string name = to_cp437(a.name);
        char fac[3] = {'V', ' ', ' '};
        if (a.code == XP_VOR) {
            if (ends_with(name, "VORTAC") || ends_with(name, "TACAN")) {
                fac[1] = 'T';
            } else if (ends_with(name, "VOR-DME") || ends_with(name, "VOR/DME")) {
                fac[1] = 'D';
            } else if (auto d = nearest_of(dme_by_ident, ident, navaid_pos, a.pos, DME_PAIR_NM)) {
                const std::string& dme = data.navaids[*d].name;
                fac[1] = ends_with(dme, "TACAN") || ends_with(dme, "VORTAC") ? 'T' : 'D';
            }
            fac[2] = vor_class(a.range);
        } else {
            fac[0] = 'N';
            fac[1] = ndb_class(a.range);
        }
        nav_record r = base_record(ident, fac, a.pos, SOURCE_NAV, options.mtime);
        r.freq = clamp16(a.freq);
        field_set(r.name, name);
        r.elev = clamp16(a.elev);
        if (a.code == XP_VOR) {
            r.var = vor_var[i];
            vors.push_back(r);
        } else {
            bool lom = ends_with(name, " LOM") || outer_markers.nearest(a.pos, LOM_NM).has_value();
            if (lom) r.flags |= NAV_FLAG_LOM;
            ndbs.push_back(r);
        }
    }

    // --- Airports.
    std::vector<nav_record> airports;
    for (const xp_airport& a : data.airports) {
        if (a.code != XP_LAND_AIRPORT && !options.all_airports) continue;
        if (a.runways.empty()) {
            ++n["airports skipped, no runway"];
            continue;
        }
        // The mean of the runway ends; a heliport's, of its helipads.
        bool runways = std::any_of(a.runways.begin(), a.runways.end(),
                                   [](const xp_runway& r) { return !r.helipad; });
        int64_t lat = 0, lon = 0, points = 0;
        double longest_nm = 0;
        for (const xp_runway& r : a.runways) {
            if (r.helipad != !runways) continue;
            lat += int64_t{r.end1.lat} + (r.helipad ? 0 : r.end2.lat);
            lon += int64_t{r.end1.lon} + (r.helipad ? 0 : r.end2.lon);
            points += r.helipad ? 1 : 2;
            if (!r.helipad) longest_nm = std::max(longest_nm, distance_nm(r.end1, r.end2));
        }
        xp_point pos{static_cast<int32_t>(lat / points), static_cast<int32_t>(lon / points)};
        if (!box.contains(pos)) continue;
        std::string ident = upper(a.ident);
        if (ident.size() > IDENT_LEN) {
            ++n["airports skipped, identifier too long"];
            continue;
        }
        nav_record r = base_record(ident, "A  ", pos, SOURCE_APT, options.mtime);
        field_set(r.name, to_cp437(a.name));
        r.elev = clamp16(a.elev);
        r.runway = static_cast<uint16_t>(std::min(longest_nm * FEET_PER_NM, 65535.0));
        if (ils_airports.count(ident)) r.flags |= NAV_FLAG_ILS;
        if (auto v = all_vors.nearest(pos, VAR_SEARCH_NM)) {
            r.var = vor_var[*v];
        }
        airports.push_back(r);
    }

    // --- Fixes inside the box: candidates for the airway ends, all taken with --all-fixes.
    std::vector<size_t> fix_rows;
    {
        std::unordered_set<std::string> seen;  // identifier and position of each row taken
        for (size_t i = 0; i < data.fixes.size(); ++i) {
            const xp_fix& f = data.fixes[i];
            if (!box.contains(f.pos)) continue;
            std::string ident = upper(f.ident);
            if (ident.size() > IDENT_LEN) {
                ++n["fixes skipped, identifier too long"];
                continue;
            }
            std::string key =
                ident + "/" + std::to_string(f.pos.lat) + "/" + std::to_string(f.pos.lon);
            if (!seen.insert(key).second) {
                ++n["fixes skipped, repeated"];
                continue;
            }
            fix_rows.push_back(i);
        }
    }
    ident_map fix_by_ident;
    std::vector<xp_point> fix_pos(fix_rows.size());
    for (size_t k = 0; k < fix_rows.size(); ++k) {
        fix_pos[k] = data.fixes[fix_rows[k]].pos;
        fix_by_ident[upper(data.fixes[fix_rows[k]].ident)].push_back(k);
    }
    ident_map navaid_by_ident;  // index into the navaid records: VORs, then NDBs
    std::vector<xp_point> navaid_rec_pos;
    for (const auto* list : {&vors, &ndbs}) {
        for (const nav_record& r : *list) {
            navaid_by_ident[ident_text(r)].push_back(navaid_rec_pos.size());
            navaid_rec_pos.push_back({r.lat, r.lon});
        }
    }

    // --- Airway segments: both ends inside the box and in the database.
    struct end_ref {
        bool navaid;
        size_t index;  // navaid record or fix candidate
    };
    struct kept_segment {
        end_ref a, b;
        const xp_segment* seg;
    };
    std::vector<kept_segment> kept;
    std::unordered_set<std::string> long_names;
    for (const xp_segment& s : data.segments) {
        if (!box.contains(s.pos1) || !box.contains(s.pos2)) continue;
        auto resolve = [&](const std::string& raw, xp_point p) -> std::optional<end_ref> {
            std::string ident = upper(raw);
            if (auto v = nearest_of(navaid_by_ident, ident, navaid_rec_pos, p, FIX_MATCH_NM)) {
                return end_ref{true, *v};
            }
            if (auto f = nearest_of(fix_by_ident, ident, fix_pos, p, FIX_MATCH_NM))
                return end_ref{false, *f};
            return std::nullopt;
        };
        auto a = resolve(s.ident1, s.pos1);
        auto b = resolve(s.ident2, s.pos2);
        if (!a || !b) {
            ++n["airway segments dropped, end not in database"];
            continue;
        }
        kept.push_back({*a, *b, &s});
    }

    // --- Intersections: the fixes on kept segments (or all of them) with their usage.
    std::vector<uint8_t> fix_usage(fix_rows.size(), 0);
    std::vector<char> fix_taken(fix_rows.size(), options.all_fixes ? 1 : 0);
    for (const kept_segment& k : kept) {
        uint8_t bit = k.seg->level == 2 ? NAV_FLAG_ER_HIGH : NAV_FLAG_ER_LOW;
        for (const end_ref& e : {k.a, k.b}) {
            if (e.navaid) continue;
            fix_usage[e.index] |= bit;
            fix_taken[e.index] = 1;
        }
    }

    // --- Record order and pointers.
    nav_record version =
        base_record(AP_VERSION_IDENT, "A  ", {0, 0}, SOURCE_VERSION, options.mtime);
    field_set(version.name, std::string(AP_DATA_VERSION) + data.cycle);
    out.nav.push_back(version);
    for (const nav_record& r : airports) out.nav.push_back(r);
    const size_t first_navaid = out.nav.size();
    for (const auto* list : {&vors, &ndbs}) {
        out.nav.insert(out.nav.end(), list->begin(), list->end());
    }
    std::vector<int32_t> fix_position(fix_rows.size(), -1);
    for (size_t k = 0; k < fix_rows.size(); ++k) {
        if (!fix_taken[k]) continue;
        const xp_fix& f = data.fixes[fix_rows[k]];
        std::string ident = upper(f.ident);
        char fac[3] = {ident.size() == 5 ? 'I' : 'W', ' ', ' '};
        nav_record r = base_record(ident, fac, f.pos, SOURCE_FIX, options.mtime);
        r.flags |= fix_usage[k];
        fix_position[k] = static_cast<int32_t>(out.ints.size());
        out.ints.push_back(r);
    }
    auto pointer_of = [&](const end_ref& e) -> int16_t {
        if (e.navaid) return ap_nav_ptr(static_cast<int32_t>(first_navaid + e.index));
        return ap_int_ptr(fix_position[e.index]);
    };

    // --- Weather reporting and TWEB.
    long wx_matched = 0, wx_unmatched = 0;
    if (wxl) {
        ident_map airport_by_ident;  // index into out.nav
        std::vector<xp_point> nav_pos(out.nav.size());
        for (size_t i = 1; i < first_navaid; ++i) {
            nav_pos[i] = {out.nav[i].lat, out.nav[i].lon};
            airport_by_ident[ident_text(out.nav[i])].push_back(i);
        }
        for (const wxl_station& st : *wxl) {
            bool tweb = false;
            uint8_t bits = wx_bits(st.services, &tweb);
            std::string ident = upper(st.ident);
            std::optional<size_t> target;
            auto k = airport_by_ident.find("K" + ident);
            if (k != airport_by_ident.end()) target = k->second.front();
            if (!target) target = nearest_of(airport_by_ident, ident, nav_pos, st.pos, WX_MATCH_NM);
            std::optional<size_t> vor;
            if (auto v = nearest_of(navaid_by_ident, ident, navaid_rec_pos, st.pos, WX_MATCH_NM)) {
                vor = first_navaid + *v;
            }
            if (!target) target = vor;
            if (bits != 0) {
                if (target) {
                    out.nav[*target].wx |= bits;
                    ++wx_matched;
                } else {
                    ++wx_unmatched;
                }
            }
            if (tweb && vor && out.nav[*vor].fac[0] == 'V') out.nav[*vor].flags |= NAV_FLAG_TWEB;
        }
    } else if (data.have_metar) {
        std::unordered_set<std::string> metar;
        for (const std::string& id : data.metar) metar.insert(upper(id));
        for (size_t i = 1; i < first_navaid; ++i) {
            if (metar.count(ident_text(out.nav[i]))) {
                out.nav[i].wx |= NAV_WX_SA;
                ++wx_matched;
            }
        }
    }

    // --- Airway tables.
    std::vector<awy_segment> segments;
    long order = 0, maa_clamped = 0, long_clamped = 0;
    for (const kept_segment& k : kept) {
        const xp_segment& s = *k.seg;
        int16_t p1 = pointer_of(k.a), p2 = pointer_of(k.b);
        // Positions of the two records (not through the pointers, which wrap when the
        // data are too many for the files and the import is refused).
        auto position = [&](const end_ref& e) {
            return e.navaid ? navaid_rec_pos[e.index] : fix_pos[e.index];
        };
        long length = std::lround(distance_nm(position(k.a), position(k.b)));
        if (length > AWY_LENGTH_MAX) {
            length = AWY_LENGTH_MAX;
            ++long_clamped;
        }
        if (s.top > AWY_ALT_MAX || s.base > AWY_ALT_MAX) ++maa_clamped;
        for (const std::string& raw : s.names) {
            std::string name = upper(raw);
            if (name.size() > static_cast<size_t>(AWY_NAME_LEN)) {
                long_names.insert(name);
                continue;
            }
            segments.push_back({name, p1, p2, static_cast<uint16_t>(std::min(s.base, AWY_ALT_MAX)),
                                static_cast<uint16_t>(std::min(s.top, AWY_ALT_MAX)),
                                static_cast<uint16_t>(length), order++});
        }
    }
    std::vector<std::string> too_long;
    out.airways = awy_build(std::move(segments), &too_long);

    // --- What was taken.
    n["airports written"] = static_cast<long>(airports.size());
    n["VORs written"] = static_cast<long>(vors.size());
    n["NDBs written"] = static_cast<long>(ndbs.size());
    n["intersections written"] = static_cast<long>(out.ints.size());
    n["records in all"] = static_cast<long>(out.nav.size() + out.ints.size());
    n["airways written"] = static_cast<long>(out.airways.names.size());
    n["airway nodes written"] = static_cast<long>(out.airways.nodes.size());
    n["airway segments taken"] = static_cast<long>(kept.size());
    if (!long_names.empty())
        n["airways skipped, name too long"] = static_cast<long>(long_names.size());
    if (!too_long.empty())
        n["airways skipped, too many fixes"] = static_cast<long>(too_long.size());
    if (maa_clamped) n["segments with altitudes above 51,100 ft, stored as 51,100"] = maa_clamped;
    if (long_clamped) n["segments longer than 1,023 nm, stored as 1,023"] = long_clamped;
    if (wxl || data.have_metar) n["weather reporting points"] = wx_matched;
    if (wx_unmatched) n["weather locations without a record"] = wx_unmatched;
    return out;
}

std::vector<std::string> import_limit_problems(const import_result& result) {
    std::vector<std::string> problems;
    long records = static_cast<long>(result.nav.size() + result.ints.size());
    if (records > AP_MAX_RECORDS) {
        problems.push_back(
            std::to_string(records) + " records (" + std::to_string(result.nav.size()) +
            " airports, navaids and the version record, " + std::to_string(result.ints.size()) +
            " intersections), at most " + std::to_string(AP_MAX_RECORDS) + " fit");
    }
    long nodes = static_cast<long>(result.airways.nodes.size());
    if (nodes > AWY_MAX_NODES) {
        problems.push_back(std::to_string(nodes) + " airway nodes, at most " +
                           std::to_string(AWY_MAX_NODES) + " fit");
    }
    long airways = static_cast<long>(result.airways.names.size());
    if (airways > AWY_MAX_AIRWAYS) {
        problems.push_back(std::to_string(airways) + " airways, at most " +
                           std::to_string(AWY_MAX_AIRWAYS) + " fit");
    }
    return problems;
}
