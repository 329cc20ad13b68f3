// import.cpp - published rows to database records and airway tables.
//
// import_build runs the X-Plane stages (what was read, the navaids, the airports, the
// fix candidates, the airway segments) and then the stages every source shares (the
// intersections taken, the record order, the weather, the airway tables, the counts),
// all over one import_context.
#include "utilities/navimport/import.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "geo/geodesy.h"
#include "navdb/path.h"
#include "platform/cp437.h"
#include "utilities/navimport/text.h"

namespace {

constexpr double FEET_PER_NM = 6076.115;
constexpr double VAR_SEARCH_NM = 150.0;  // airports take the variation of a VOR this near
constexpr double DME_PAIR_NM = 1.0;      // a DME this near a VOR of its identifier pairs
constexpr double LOM_NM = 0.25;          // an NDB this near an outer marker is a LOM
constexpr double FIX_MATCH_NM = 0.5;     // an airway end names the record this near
constexpr double FIX_NEAR_NM = 5.0;      // ... or, with none that near, the one this near
constexpr double WX_MATCH_NM = 5.0;      // a weather station names the record this near

// The size test comes first because a longer tail would make the subtraction wrap round and substr
// throw. The comparison minds case.
bool ends_with(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// Values out of range stop at the nearest end instead of wrapping: 40000 gives 32767, where a bare
// cast would give -25536.
int16_t clamp16(long v) {
    return static_cast<int16_t>(std::clamp<long>(v, INT16_MIN, INT16_MAX));
}

// VOR class from the service range (nm).
char vor_class(int range) {
    // Only these exact ranges have a class; 39 or 125 falls through to 'U', unlike the bands of
    // ndb_class.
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
    // The upper bounds are inclusive and tested in rising order, so 25 gives 'L', 26 gives 'M' and
    // 51 gives 'H'. A range of zero ends up as 'C'.
    if (range <= 15) return 'C';
    if (range <= 25) return 'L';
    if (range <= 50) return 'M';
    return 'H';
}

// The weather products of a service list.
uint8_t wx_bits(const std::vector<std::string>& services, bool* tweb) {
    struct product {
        const char* name;
        uint8_t bit;
    };
    // METAR and TAF are the surface observation and the terminal forecast under their
    // present names.
    static const product products[] = {
        {"SA", NAV_WX_SA}, {"METAR", NAV_WX_SA}, {"FT", NAV_WX_FT}, {"TAF", NAV_WX_FT},
        {"UA", NAV_WX_UA}, {"NOTAM", NAV_WX_NO}, {"FD", NAV_WX_FD}, {"SD", NAV_WX_SD}};
    // Names must match exactly, case included, and an unknown service adds nothing. Two names for
    // one product, such as SA and METAR, set the same bit, so repeats do no harm.
    uint8_t bits = 0;
    *tweb = false;
    for (const std::string& s : services) {
        for (const product& p : products) {
            if (s == p.name) bits |= p.bit;
        }
        // TWEB travels apart from the bits because import_weather stores it as a flag on a VOR,
        // not in the wx byte. A list with TWEB alone therefore gives 0 here and true there.
        if (s == "TWEB") *tweb = true;
    }
    return bits;
}

// ---------------------------------------------------------------------------------
// The X-Plane stages.

struct xp_stage {
    const xp_data& data;
    import_context& ctx;
    // Over every navaid row, inside the box or not.
    ident_map dme_by_ident;
    // Parallel to data.navaids, as is vor_var. The ids kept in dme_by_ident, all_vors and
    // outer_markers are row numbers of that list, not indexes of records taken.
    std::vector<xp_point> row_pos;
    near_table all_vors;
    std::vector<int8_t> vor_var;
    near_table outer_markers;
    std::unordered_set<std::string> ils_airports;
    // The fix candidates by identifier (fix.dat rows, then the points made at airway
    // ends).
    ident_map fix_by_ident;
    // Parallel to ctx.fixes: an index found in fix_by_ident is used in both, so a candidate has to
    // be added to all three together.
    std::vector<xp_point> fix_pos;
};

void xp_count_read(const xp_data& data, const std::vector<wxl_station>* wxl, import_counts& n) {
    // These totals are taken from the input before the box or any other filter, so they can be far
    // larger than the written ones.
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
    // The two weather counts appear only when their source was given; a missing line is then
    // different from a count of zero.
    if (data.have_metar) n["METAR stations read"] = static_cast<long>(data.metar.size());
    if (wxl) n["weather locations read"] = static_cast<long>(wxl->size());
}

// Every VOR (for the airports' variation), the DMEs for pairing, the outer markers and
// the airports with a localizer.
void xp_index_rows(xp_stage& st) {
    // Has to run before xp_navaids and xp_airports, which look things up here. Since no row is
    // filtered by the box, an airport near its edge can still take the variation of a VOR outside
    // it.
    const auto& navaids = st.data.navaids;
    st.row_pos.resize(navaids.size());
    st.vor_var.assign(navaids.size(), 0);
    for (size_t i = 0; i < navaids.size(); ++i) {
        const xp_navaid& a = navaids[i];
        st.row_pos[i] = a.pos;
        if (a.code == XP_DME || a.code == XP_DME_PAIRED) {
            st.dme_by_ident[upper(a.ident)].push_back(i);
        } else if (a.code == XP_VOR) {
            // The sign is turned round on the way in: a field7 of 12.6 is stored as -13. The clamp
            // keeps the result within the int8_t it is stored in.
            st.vor_var[i] =
                static_cast<int8_t>(std::clamp<long>(-std::lround(a.field7), -128, 127));
            st.all_vors.add(a.pos, i);
        } else if (a.code == XP_OUTER_MARKER) {
            st.outer_markers.add(a.pos, i);
        } else if (a.code == XP_ILS_LOC) {
            st.ils_airports.insert(upper(a.airport));
        }
    }
    // The tables can be searched only once finish has sorted them, so this comes after the last
    // add.
    st.all_vors.finish();
    st.outer_markers.finish();
}

void xp_navaids(xp_stage& st) {
    import_context& ctx = st.ctx;
    for (size_t i = 0; i < st.data.navaids.size(); ++i) {
        const xp_navaid& a = st.data.navaids[i];
        // DMEs, markers and localizers get no record of their own; they only shape the records of
        // others through the indexes in st.
        if (a.code != XP_VOR && a.code != XP_NDB) continue;
        if (!ctx.options.box.contains(a.pos)) continue;
        std::string ident = upper(a.ident);
        // An identifier that does not fit the field is refused rather than cut, since a shortened
        // one could pass for another station's.
        if (ident.size() > IDENT_LEN) {
            ++ctx.n["navaids skipped, identifier too long"];
            continue;
        }
        std::string name = utf8_to_cp437(a.name);
        char fac[3] = {'V', ' ', ' '};
        if (a.code == XP_VOR) {
            // The VOR's own name decides first, and a DME is looked for only when the name does
            // not tell. If none is found within DME_PAIR_NM either, the second character stays
            // blank.
            if (ends_with(name, "VORTAC") || ends_with(name, "TACAN")) {
                fac[1] = 'T';
            } else if (ends_with(name, "VOR-DME") || ends_with(name, "VOR/DME")) {
                fac[1] = 'D';
            } else if (auto d =
                           nearest_of(st.dme_by_ident, ident, st.row_pos, a.pos, DME_PAIR_NM)) {
                // The index is a row number, so the DME may lie outside the box. Its name then
                // tells a TACAN from a plain DME: "... TACAN" gives 'T', anything else 'D'.
                const std::string& dme = st.data.navaids[*d].name;
                fac[1] = ends_with(dme, "TACAN") || ends_with(dme, "VORTAC") ? 'T' : 'D';
            }
            fac[2] = vor_class(a.range);
        } else {
            fac[0] = 'N';
            fac[1] = ndb_class(a.range);
        }
        nav_record r = base_record(ident, fac, a.pos, SOURCE_NAV, ctx.options.mtime);
        r.freq = clamp16(a.freq);
        field_set(r.name, name);
        r.elev = clamp16(a.elev);
        if (a.code == XP_VOR) {
            r.var = st.vor_var[i];
            ctx.vors.push_back(r);
        } else {
            // Either sign is enough: a name ending in " LOM", with its blank, or an outer marker
            // within LOM_NM. The marker's identifier is not compared.
            bool lom =
                ends_with(name, " LOM") || st.outer_markers.nearest(a.pos, LOM_NM).has_value();
            if (lom) r.flags |= NAV_FLAG_LOM;
            ctx.ndbs.push_back(r);
        }
    }
}

void xp_airports(xp_stage& st) {
    import_context& ctx = st.ctx;
    for (const xp_airport& a : st.data.airports) {
        if (a.code != XP_LAND_AIRPORT && !ctx.options.all_airports) continue;
        // This is tested before the box, so the count covers airports everywhere, while the count
        // for long identifiers below covers only those inside the box.
        if (a.runways.empty()) {
            ++ctx.n["airports skipped, no runway"];
            continue;
        }
        // The mean of the runway ends; a heliport's, of its helipads.
        bool runways = std::any_of(a.runways.begin(), a.runways.end(),
                                   [](const xp_runway& r) { return !r.helipad; });
        // Sums need 64 bits: 180 degrees is 648,000,000 milliarcseconds, and four such longitudes
        // already exceed an int32_t.
        int64_t lat = 0, lon = 0, points = 0;
        for (const xp_runway& r : a.runways) {
            // With a real runway present this skips the helipads; with none it skips nothing. The
            // list is not empty, so at least one entry is counted and points cannot be 0 in the
            // division below.
            if (r.helipad != !runways) continue;
            lat += int64_t{r.end1.lat} + (r.helipad ? 0 : r.end2.lat);
            lon += int64_t{r.end1.lon} + (r.helipad ? 0 : r.end2.lon);
            // A runway adds both of its ends and a helipad its one position, so an airport with
            // two runways is divided by 4.
            points += r.helipad ? 1 : 2;
        }
        xp_point pos{static_cast<int32_t>(lat / points), static_cast<int32_t>(lon / points)};
        if (!ctx.options.box.contains(pos)) continue;
        // Runway lengths only for the airports taken: most of the world lies outside.
        double longest_nm = 0;
        // Helipads are left out, so a heliport keeps a length of 0.
        for (const xp_runway& r : a.runways)
            if (!r.helipad) longest_nm = std::max(longest_nm, distance_nm(r.end1, r.end2));
        std::string ident = upper(a.ident);
        if (ident.size() > IDENT_LEN) {
            ++ctx.n["airports skipped, identifier too long"];
            continue;
        }
        nav_record r = base_record(ident, "A  ", pos, SOURCE_APT, ctx.options.mtime);
        field_set(r.name, utf8_to_cp437(a.name));
        r.elev = clamp16(a.elev);
        // Fractions of a foot are cut off: 2 nm gives 12152. The cap comes before the cast because
        // a larger value would not fit the 16-bit field.
        r.runway = static_cast<uint16_t>(std::min(longest_nm * FEET_PER_NM, 65535.0));
        // Both sides went through upper, so the case used in the airport and localizer rows does
        // not matter.
        if (st.ils_airports.count(ident)) r.flags |= NAV_FLAG_ILS;
        // The id from all_vors is a row number, which is what vor_var is indexed by. With no VOR
        // in reach the variation stays as base_record left it.
        if (auto v = st.all_vors.nearest(pos, VAR_SEARCH_NM)) r.var = st.vor_var[*v];
        ctx.airports.push_back(r);
    }
}

// The fixes inside the box: candidates for the airway ends, all taken with --all-fixes.
void xp_fix_candidates(xp_stage& st) {
    import_context& ctx = st.ctx;
    std::unordered_set<std::string> seen;  // identifier and position of each row taken
    for (const xp_fix& f : st.data.fixes) {
        if (!ctx.options.box.contains(f.pos)) continue;
        std::string ident = upper(f.ident);
        if (ident.size() > IDENT_LEN) {
            ++ctx.n["fixes skipped, identifier too long"];
            continue;
        }
        // Only the same identifier at exactly the same position is a repeat. Fixes that share a
        // name but lie elsewhere are all kept, and nearest_of picks between them later.
        std::string key = ident + "/" + std::to_string(f.pos.lat) + "/" + std::to_string(f.pos.lon);
        if (!seen.insert(key).second) {
            ++ctx.n["fixes skipped, repeated"];
            continue;
        }
        char fac[3] = {ident.size() == 5 ? 'I' : 'W', ' ', ' '};
        // The index is read before the record is pushed, so it is the place the record is about to
        // take. The three pushes belong together.
        st.fix_by_ident[ident].push_back(ctx.fixes.size());
        st.fix_pos.push_back(f.pos);
        ctx.fixes.push_back(base_record(ident, fac, f.pos, SOURCE_FIX, ctx.options.mtime));
    }
}

// Airway segments with both ends inside the box. Each end is the navaid or fix of its
// name within 0.5 nm of awy.dat's position; failing that the nearest record of the
// name within 5 nm (fix.dat and awy.dat disagree on some positions); failing that an
// intersection made at awy.dat's own position, so that no airway gets a hole.
void xp_airway_segments(xp_stage& st) {
    import_context& ctx = st.ctx;
    // Ends are told apart by exact position as well as name, because one identifier can stand for
    // several points in the world.
    struct end_key {
        std::string ident;
        int32_t lat, lon;
        bool operator<(const end_key& o) const {
            return std::tie(ident, lat, lon) < std::tie(o.ident, o.lat, o.lon);
        }
    };
    // Remembers the answer for each end, so a point shared by many segments is searched for once.
    // The counts below are therefore of distinct ends, not of segments.
    std::map<end_key, std::optional<import_ref>> resolved;
    long near_fixes = 0, near_navaids = 0, made = 0;
    auto resolve = [&](const std::string& raw, xp_point p) -> std::optional<import_ref> {
        std::string ident = upper(raw);
        // A new entry starts out empty. An end that could not be resolved stays that way and gives
        // the same empty answer next time.
        auto [it, fresh] = resolved.try_emplace(end_key{ident, p.lat, p.lon});
        if (!fresh) return it->second;
        // Refers into the map, so the assignments to ref below are what stores the answer for
        // later segments.
        std::optional<import_ref>& ref = it->second;
        // Searches the records taken, not the rows read, and so depends on index_navaids having
        // run after xp_navaids.
        auto navaid = [&](double nm) -> std::optional<import_ref> {
            if (auto v = nearest_of(ctx.navaid_by_ident, ident, ctx.navaid_pos, p, nm))
                return import_ref{true, *v};
            return std::nullopt;
        };
        auto fix = [&](double nm) -> std::optional<import_ref> {
            if (auto f = nearest_of(st.fix_by_ident, ident, st.fix_pos, p, nm))
                return import_ref{false, *f};
            return std::nullopt;
        };
        // Within FIX_MATCH_NM a navaid wins even if a fix of the same name is nearer; distance
        // decides only in the wider search that follows.
        if ((ref = navaid(FIX_MATCH_NM)) || (ref = fix(FIX_MATCH_NM))) return ref;
        auto v = navaid(FIX_NEAR_NM);
        auto f = fix(FIX_NEAR_NM);
        // On equal distances the navaid is kept. Exactly one of the two is cleared, so the tests
        // below count the end once.
        if (v && f) {
            // The nearer of the two.
            if (distance_nm(p, ctx.position(*v)) <= distance_nm(p, ctx.position(*f))) {
                f.reset();
            } else {
                v.reset();
            }
        }
        if (v) {
            ++near_navaids;
            return ref = v;
        }
        if (f) {
            ++near_fixes;
            return ref = f;
        }
        if (ident.size() > IDENT_LEN) return ref;  // no record can carry the name
        char fac[3] = {ident.size() == 5 ? 'I' : 'W', ' ', ' '};
        // The new point joins the candidates at once, so a later end of the same name a short way
        // off finds it instead of making a second one.
        st.fix_by_ident[ident].push_back(ctx.fixes.size());
        st.fix_pos.push_back(p);
        ctx.fixes.push_back(base_record(ident, fac, p, SOURCE_AWY_END, ctx.options.mtime));
        ++made;
        return ref = import_ref{false, ctx.fixes.size() - 1};
    };
    long dropped = 0;
    for (const xp_segment& s : st.data.segments) {
        // Tested on awy.dat's positions before anything is resolved, so a segment that crosses the
        // edge of the box makes no intersections.
        if (!ctx.options.box.contains(s.pos1) || !ctx.options.box.contains(s.pos2)) continue;
        auto a = resolve(s.ident1, s.pos1);
        auto b = resolve(s.ident2, s.pos2);
        if (!a || !b) {
            ++dropped;
            continue;
        }
        // Stops one above the limit, not at it, so that import_airway_tables can still see and
        // count that the altitude was too high. If the limit is 511 hundreds of feet, 600 becomes
        // 512 here and 511 in the tables.
        int base = std::min(s.base, AWY_ALT_MAX + 1), top = std::min(s.top, AWY_ALT_MAX + 1);
        // The source has a single base altitude, so it is passed twice, once for each direction of
        // flight.
        ctx.segments.push_back(import_segment{*a, *b, s.level == 2, base, base, top, s.names});
    }
    if (near_fixes) ctx.n["airway ends taken from a fix within 5 nm"] = near_fixes;
    if (near_navaids) ctx.n["airway ends taken from a navaid within 5 nm"] = near_navaids;
    if (made) ctx.n["intersections made at airway positions"] = made;
    if (dropped) ctx.n["airway segments dropped, end identifier longer than 5"] = dropped;
}

// Without weather locations, the surface-observation bit from metar.dat.
void xp_metar(const xp_data& data, import_result* out, import_context& ctx) {
    std::unordered_set<std::string> metar;
    for (const std::string& id : data.metar) metar.insert(upper(id));
    long matched = 0;
    // Needs the layout of import_lay_out: record 0 is the version record and the airports fill 1
    // up to first_navaid. What is counted is airports marked, so a station without an airport does
    // not show.
    for (size_t i = 1; i < ctx.first_navaid; ++i) {
        if (metar.count(ident_text(out->nav[i]))) {
            out->nav[i].wx |= NAV_WX_SA;
            ++matched;
        }
    }
    ctx.n["weather reporting points"] = matched;
}

// When there are more airway names than the name index holds, leaves out airways whose
// every segment also lies on another airway that stays (the North American Routes and
// such over the airways proper), the shortest first, until the names fit: the segments
// all remain, only a name is lost. Gives how many were left out.
long fit_airway_names(std::vector<awy_segment>* segments) {
    std::map<std::string, std::set<std::pair<int16_t, int16_t>>> pairs;
    for (const awy_segment& s : *segments) {
        // The pair is put in ascending order, so 3 to 7 and 7 to 3 count as one stretch. A segment
        // from a record to itself is no stretch, and an airway made only of those is not counted
        // here.
        if (s.ptr1 != s.ptr2) pairs[s.name].insert(std::minmax(s.ptr1, s.ptr2));
    }
    long excess = static_cast<long>(pairs.size()) - AWY_MAX_AIRWAYS;
    if (excess <= 0) return 0;
    // For each stretch, the number of airways still lying on it. The sets hold a stretch once per
    // airway, so an airway cannot cover itself by listing it twice.
    std::map<std::pair<int16_t, int16_t>, int> users;
    for (const auto& [name, set] : pairs) {
        for (const auto& p : set) ++users[p];
    }
    std::vector<std::string> order;
    for (const auto& [name, set] : pairs) order.push_back(name);
    // The names come out of the map in alphabetical order and the stable sort keeps that among
    // equal lengths, so the same data always lose the same names.
    std::stable_sort(order.begin(), order.end(), [&](const std::string& a, const std::string& b) {
        return pairs[a].size() < pairs[b].size();
    });
    std::set<std::string> dropped;
    for (const std::string& name : order) {
        // The loop may also run out of names before enough are dropped. The surplus then remains
        // in the tables, and import_limit_problems reports it if it is still over the limit.
        if (static_cast<long>(dropped.size()) == excess) break;
        const auto& set = pairs[name];
        // The count includes the airway itself, so 2 means that at least one other airway still
        // has the stretch.
        bool covered =
            std::all_of(set.begin(), set.end(), [&](const auto& p) { return users[p] >= 2; });
        if (!covered) continue;
        // Taking the airway off the counts at once protects its last partner: of two identical
        // airways the first brings each count from 2 to 1, and the second then fails the test and
        // stays.
        for (const auto& p : set) --users[p];
        dropped.insert(name);
    }
    segments->erase(std::remove_if(segments->begin(), segments->end(),
                                   [&](const awy_segment& s) { return dropped.count(s.name) > 0; }),
                    segments->end());
    return static_cast<long>(dropped.size());
}

}  // namespace

// ---------------------------------------------------------------------------------
// Shared helpers and stages.

double distance_nm(xp_point a, xp_point b) {
    return gc_course_distance(a.lat, a.lon, b.lat, b.lon).distance;
}

// The sines and cosines are worked out once here, so that nearest needs only multiplications for
// most points it looks at. Points added after finish need another finish.
void near_table::add(xp_point p, size_t id) {
    const double lat = p.lat * MAS_TO_RAD, lon = p.lon * MAS_TO_RAD;
    items_.push_back({p, id, std::cos(lat), std::sin(lat), std::cos(lon), std::sin(lon)});
}

void near_table::finish() {
    // nearest does a binary search on latitude and relies on this order. Points of equal latitude
    // may land in any order, since ties in distance are settled by id.
    std::sort(items_.begin(), items_.end(),
              [](const item& a, const item& b) { return a.p.lat < b.p.lat; });
}

std::optional<size_t> near_table::nearest(xp_point p, double radius_nm) const {
    // A point cannot be nearer than its difference in latitude, so only this band needs looking
    // at. At a minute of arc to the mile, 1 nm gives 60,001; the extra 1 makes up for the fraction
    // cut off. Being 64-bit, the sums with p.lat cannot overflow.
    const int64_t band = static_cast<int64_t>(radius_nm * MAS_PER_NM) + 1;
    auto lo = std::lower_bound(items_.begin(), items_.end(), p.lat - band,
                               [](const item& a, int64_t lat) { return a.p.lat < lat; });
    const double lat = p.lat * MAS_TO_RAD, lon = p.lon * MAS_TO_RAD;
    const double cos_lat = std::cos(lat), sin_lat = std::sin(lat);
    const double cos_lon = std::cos(lon), sin_lon = std::sin(lon);
    // The cosine of the central angle falls as the distance grows. Its estimate from the
    // stored sines and cosines is within 1e-15 of the exact one, so a point whose estimate
    // lies below the cosine of the best distance by more than the margin is farther.
    constexpr double MARGIN = 1e-12;
    // Turns a distance into an angle at 60 nm to the degree, then into the cosine a candidate has
    // to reach.
    auto cos_limit = [](double nm) { return std::cos(nm / (60.0 * RAD_TO_DEG)) - MARGIN; };
    std::optional<size_t> best;
    double best_d = radius_nm;
    double limit = cos_limit(best_d);
    // Longitude is not limited, so points on either side of the 180 degree meridian need no
    // special case.
    for (auto it = lo; it != items_.end() && it->p.lat <= p.lat + band; ++it) {
        // The spherical law of cosines, with the cosine of the longitude difference written out in
        // the stored values.
        const double estimate =
            cos_lat * it->cos_lat * (cos_lon * it->cos_lon + sin_lon * it->sin_lon) +
            sin_lat * it->sin_lat;
        if (estimate < limit) continue;
        double d = distance_nm(p, it->p);
        if (d <= best_d) {
            // A point exactly at the radius counts. Among equal distances the lowest id wins, so
            // the answer does not depend on the sorted order.
            if (!best || d < best_d || it->id < *best) best = it->id;
            if (d != best_d) limit = cos_limit(d);
            best_d = d;
        }
    }
    return best;
}

std::optional<size_t> nearest_of(const ident_map& by_ident, const std::string& ident,
                                 const std::vector<xp_point>& positions, xp_point p,
                                 double radius_nm) {
    // Suited to the few points that share an identifier: each is measured in turn, without the
    // latitude band of near_table. Every index in the map must be valid in positions.
    auto it = by_ident.find(ident);
    if (it == by_ident.end()) return std::nullopt;
    std::optional<size_t> best;
    double best_d = radius_nm;
    for (size_t k : it->second) {
        double d = distance_nm(p, positions[k]);
        // The radius itself is included, but a later point must be strictly nearer to replace an
        // earlier one, so the first listed wins a tie.
        if (d <= best_d && (!best || d < best_d)) {
            best = k;
            best_d = d;
        }
    }
    return best;
}

nav_record base_record(const std::string& ident, const char* fac, xp_point pos, uint8_t source,
                       int32_t mtime) {
    // Starts from a blank record, so fields not set here, such as the variation and the weather,
    // hold its defaults until a stage fills them.
    nav_record r = nav_record_blank();
    field_set(r.ident, ident);
    // Copies exactly three characters without a terminator, so fac must have at least three,
    // blanks included.
    std::memcpy(r.fac, fac, 3);
    r.flags = NAV_FLAG_NFDC;
    r.source = source;
    r.lat = pos.lat;
    r.lon = pos.lon;
    r.mtime = mtime;
    return r;
}

std::string ident_text(const nav_record& r) {
    // The field is padded with blanks and need not end in a null, hence the explicit length.
    std::string ident(r.ident, IDENT_LEN);
    // For a field of blanks only, the search gives npos, and adding 1 wraps to 0, so everything is
    // erased and the text is empty.
    ident.erase(ident.find_last_not_of(' ') + 1);
    return ident;
}

xp_point import_context::position(import_ref r) const {
    // Reads the context's own lists, not the result, so it already works while segments are being
    // resolved, before import_lay_out.
    const nav_record& rec = r.navaid ? navaid(r.index) : fixes[r.index];
    return {rec.lat, rec.lon};
}

int16_t import_context::pointer(import_ref r) const {
    // Valid only after import_lay_out has set first_navaid and fix_position. With first_navaid at
    // 101, navaid 4 is record 105.
    if (r.navaid) return ap_nav_ptr(static_cast<int32_t>(first_navaid + r.index));
    // A fix that was not taken has position -1 here; import_take_fixes marks every fix a segment
    // ends on, so those all have a real one.
    return ap_int_ptr(fix_position[r.index]);
}

void import_context::index_navaids() {
    navaid_by_ident.clear();
    navaid_pos.clear();
    // One index runs over the VORs and then the NDBs. import_lay_out writes them in that same
    // order, which is what lets pointer simply add first_navaid. Adding or reordering navaids
    // later calls for a new index.
    for (size_t i = 0; i < vors.size() + ndbs.size(); ++i) {
        const nav_record& r = navaid(i);
        navaid_by_ident[ident_text(r)].push_back(i);
        navaid_pos.push_back({r.lat, r.lon});
    }
}

void import_take_fixes(import_context& ctx) {
    // Grows the list to cover the points made at airway ends; marks already set are kept and new
    // places start at 0.
    ctx.fix_taken.resize(ctx.fixes.size(), 0);
    if (ctx.options.all_fixes) std::fill(ctx.fix_taken.begin(), ctx.fix_taken.end(), 1);
    for (const import_segment& s : ctx.segments) {
        uint8_t bit = s.high ? NAV_FLAG_ER_HIGH : NAV_FLAG_ER_LOW;
        for (const import_ref& e : {s.a, s.b}) {
            if (e.navaid) continue;
            // The bits add up, so a fix on both a high and a low airway carries both flags.
            ctx.fixes[e.index].flags |= bit;
            ctx.fix_taken[e.index] = 1;
        }
    }
}

void import_lay_out(import_context& ctx, const std::string& cycle, import_result* out) {
    nav_record version =
        base_record(AP_VERSION_IDENT, "A  ", {0, 0}, SOURCE_VERSION, ctx.options.mtime);
    field_set(version.name, std::string(AP_DATA_VERSION) + cycle);
    // The version record takes place 0, so airports start at 1, and the weather stages begin their
    // loops there.
    out->nav.push_back(version);
    out->nav.insert(out->nav.end(), ctx.airports.begin(), ctx.airports.end());
    // Taken after the airports and before the VORs; it is the end of the airports as well as the
    // start of the navaids.
    ctx.first_navaid = out->nav.size();
    out->nav.insert(out->nav.end(), ctx.vors.begin(), ctx.vors.end());
    out->nav.insert(out->nav.end(), ctx.ndbs.begin(), ctx.ndbs.end());
    ctx.fix_taken.resize(ctx.fixes.size(), 0);
    ctx.fix_position.assign(ctx.fixes.size(), -1);
    for (size_t k = 0; k < ctx.fixes.size(); ++k) {
        if (!ctx.fix_taken[k]) continue;
        // Leaving out untaken fixes moves the later ones up: if only candidates 0 and 2 are taken,
        // candidate 2 gets position 1. Segments keep candidate indexes and go through this table.
        ctx.fix_position[k] = static_cast<int32_t>(out->ints.size());
        out->ints.push_back(ctx.fixes[k]);
    }
}

void import_weather(const import_context& ctx, const std::vector<wxl_station>& wxl,
                    import_result* out) {
    long matched = 0, unmatched = 0;
    ident_map airport_by_ident;  // index into out->nav
    std::vector<xp_point> nav_pos(out->nav.size());
    for (size_t i = 1; i < ctx.first_navaid; ++i) {
        nav_pos[i] = {out->nav[i].lat, out->nav[i].lon};
        airport_by_ident[ident_text(out->nav[i])].push_back(i);
    }
    std::unordered_map<std::string, size_t> by_faa;  // the FAA's identifiers, where known
    // Entry i belongs to the airport at record i + 1, after the version record. The list may be
    // shorter than the airports or empty, and emplace keeps the first airport for a repeated
    // identifier.
    for (size_t i = 0; i < ctx.airport_faa.size() && i + 1 < ctx.first_navaid; ++i) {
        if (!ctx.airport_faa[i].empty()) by_faa.emplace(ctx.airport_faa[i], i + 1);
    }
    for (const wxl_station& st : wxl) {
        bool tweb = false;
        uint8_t bits = wx_bits(st.services, &tweb);
        std::string ident = upper(st.ident);
        std::optional<size_t> target;
        // The ways to find a record are tried in order: the FAA identifier, the identifier with a
        // K in front (ORD as KORD), the bare identifier nearby, then a navaid. The first two do
        // not look at the distance.
        if (auto f = by_faa.find(ident); f != by_faa.end()) target = f->second;
        auto k = airport_by_ident.find("K" + ident);
        if (!target && k != airport_by_ident.end()) target = k->second.front();
        if (!target) target = nearest_of(airport_by_ident, ident, nav_pos, st.pos, WX_MATCH_NM);
        // Looked up even when an airport was found, because TWEB goes to the navaid whatever
        // record takes the bits. It may be an NDB, which is why the flag below also checks for a
        // 'V'.
        std::optional<size_t> vor;
        if (auto v = nearest_of(ctx.navaid_by_ident, ident, ctx.navaid_pos, st.pos, WX_MATCH_NM))
            vor = ctx.first_navaid + *v;
        if (!target) target = vor;
        // A station with none of the known services counts neither as matched nor as unmatched.
        // Two stations on one record count twice.
        if (bits != 0) {
            if (target) {
                out->nav[*target].wx |= bits;
                ++matched;
            } else {
                ++unmatched;
            }
        }
        if (tweb && vor && out->nav[*vor].fac[0] == 'V') out->nav[*vor].flags |= NAV_FLAG_TWEB;
    }
    ctx.n["weather reporting points"] = matched;
    if (unmatched) ctx.n["weather locations without a record"] = unmatched;
}

void import_airway_tables(const import_context& ctx, import_result* out) {
    std::vector<awy_segment> segments;
    std::unordered_set<std::string> long_names;
    long order = 0, maa_clamped = 0, long_clamped = 0;
    auto alt = [](int hundreds) {
        // Negative altitudes become 0, and high ones stop at the limit.
        return static_cast<uint16_t>(std::clamp(hundreds, 0, static_cast<int>(AWY_ALT_MAX)));
    };
    for (const import_segment& s : ctx.segments) {
        int16_t p1 = ctx.pointer(s.a), p2 = ctx.pointer(s.b);
        // Positions of the two records (not through the pointers, which wrap when the
        // data are too many for the files and the import is refused).
        long length = std::lround(distance_nm(ctx.position(s.a), ctx.position(s.b)));
        // Counted here, once for a segment, and not in the loop over names, where a segment on
        // three airways would count three times.
        if (length > AWY_LENGTH_MAX) {
            length = AWY_LENGTH_MAX;
            ++long_clamped;
        }
        if (s.maa > AWY_ALT_MAX || s.mea_fwd > AWY_ALT_MAX || s.mea_rev > AWY_ALT_MAX)
            ++maa_clamped;
        // A segment is written once for each airway name it carries; order numbers these copies in
        // the sequence they were made.
        for (const std::string& raw : s.names) {
            std::string name = upper(raw);
            if (name.size() > static_cast<size_t>(AWY_NAME_LEN)) {
                // A set, so an airway with many segments counts as one skipped name.
                long_names.insert(name);
                continue;
            }
            segments.push_back({name, p1, p2, alt(s.mea_fwd), alt(s.mea_rev), alt(s.maa),
                                static_cast<uint16_t>(length), order++});
        }
    }
    // Has to come before awy_build, which takes over the list, so that the tables are built from
    // the names that remain.
    long covered = fit_airway_names(&segments);
    std::vector<std::string> too_long;
    out->airways = awy_build(std::move(segments), &too_long);
    import_counts& n = ctx.n;
    if (covered) n["airways left out to fit the name index, flown on other airways"] = covered;
    if (!long_names.empty())
        n["airways skipped, name too long"] = static_cast<long>(long_names.size());
    if (!too_long.empty())
        n["airways skipped, too many fixes"] = static_cast<long>(too_long.size());
    if (maa_clamped) n["segments with altitudes above 51,100 ft, stored as 51,100"] = maa_clamped;
    if (long_clamped) n["segments longer than 1,023 nm, stored as 1,023"] = long_clamped;
}

void import_count_written(const import_context& ctx, import_result* out) {
    import_counts& n = ctx.n;
    n["airports written"] = static_cast<long>(ctx.airports.size());
    n["VORs written"] = static_cast<long>(ctx.vors.size());
    n["NDBs written"] = static_cast<long>(ctx.ndbs.size());
    n["intersections written"] = static_cast<long>(out->ints.size());
    n["records in all"] = static_cast<long>(out->nav.size() + out->ints.size());
    n["airways written"] = static_cast<long>(out->airways.names.size());
    n["airway nodes written"] = static_cast<long>(out->airways.nodes.size());
    // Counts each segment once, however many airway names it carries, so it need not agree with
    // the nodes or airways written.
    n["airway segments taken"] = static_cast<long>(ctx.segments.size());
}

// ---------------------------------------------------------------------------------

bool geo_box::contains(xp_point p) const {
    if (p.lat < south || p.lat > north) return false;
    // Points count longitude positive to the west and the box positive to the east, so the sign is
    // turned before comparing.
    int32_t lon_east = -p.lon;
    // A box with west greater than east runs across the 180 degree meridian: from 170 to -170 it
    // holds 175 and -175 but not 0. The edges belong to the box.
    if (west <= east) return lon_east >= west && lon_east <= east;
    return lon_east >= west || lon_east <= east;
}

bool parse_box(const std::string& text, geo_box* box) {
    std::vector<int32_t> v;
    size_t start = 0;
    // The <= lets a comma at the very end yield one more, empty piece, which goes to parse_degrees
    // like the others instead of being silently ignored.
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
    // South may not lie above north, but west greater than east is let through, as contains gives
    // it a meaning. On any failure *box is left untouched.
    if (v[0] < -pole || v[2] > pole || v[0] > v[2]) return false;
    *box = geo_box{v[0], v[1], v[2], v[3]};
    return true;
}

import_result import_build(const xp_data& data, const std::vector<wxl_station>* wxl,
                           const import_options& options) {
    import_result out;
    // The context writes its counts straight into out.counts, so out has to exist first.
    import_context ctx(options, out.counts);
    xp_stage st{data, ctx, {}, {}, {}, {}, {}, {}, {}, {}};
    xp_count_read(data, wxl, ctx.n);
    xp_index_rows(st);
    xp_navaids(st);
    xp_airports(st);
    // Sits between xp_navaids, which fills the lists it indexes, and xp_airway_segments and
    // import_weather, which search them.
    ctx.index_navaids();
    xp_fix_candidates(st);
    xp_airway_segments(st);
    import_take_fixes(ctx);
    // From here on record positions are fixed. The weather and airway stages work with them, so
    // nothing may be added to the record lists afterwards.
    import_lay_out(ctx, data.cycle, &out);
    // Weather locations take precedence, and metar.dat is used only without them. The two stages
    // write the same count, so only one may run.
    if (wxl) {
        import_weather(ctx, *wxl, &out);
    } else if (data.have_metar) {
        xp_metar(data, &out, ctx);
    }
    import_airway_tables(ctx, &out);
    import_count_written(ctx, &out);
    return out;
}

std::vector<std::string> import_limit_problems(const import_result& result) {
    // Gathers every limit that is passed instead of stopping at the first; an empty list means the
    // data fit. A total exactly at a limit still fits.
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
