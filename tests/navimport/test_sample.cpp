// The bundled sample database (built by the build from data/): known records against
// their source rows, the index rebuild giving the same lookups, and the airway files
// against the published segments.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "geo/geodesy.h"
#include "navimport_fixture.h"

namespace {

const std::string SAMPLE = ZELM_SAMPLE_DB;
const std::string DATA = std::string(ZELM_SOURCE_DIR) + "/data";

// Decimal degrees of the source rows as internal coordinates, truncated toward zero
// (the nudge of a millionth keeps a product that is a whole number in binary rounding
// from falling just below it).
int32_t lat_of(double deg) {
    return static_cast<int32_t>(std::trunc(deg * 3600000.0 + (deg > 0 ? 1e-6 : -1e-6)));
}
int32_t lon_of(double deg) {
    return -lat_of(deg);
}

std::vector<std::vector<std::string>> rows_of(const std::string& path) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(read_file(path));
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::vector<std::string> t;
        std::string w;
        while (words >> w) t.push_back(w);
        rows.push_back(t);
    }
    return rows;
}

TEST(Sample, KnownRecordsHaveTheValuesOfTheirSourceRows) {
    open_db db(SAMPLE);
    ASSERT_TRUE(db.ok());

    // apt.dat: "1 13 1 0 KSFO San Francisco Intl", four runways, ILS localizers.
    auto ksfo = db.find("KSFO");
    ASSERT_TRUE(ksfo);
    EXPECT_EQ("A  ", std::string(ksfo->fac, 3));
    EXPECT_EQ("San Francisco Intl", FIELD(ksfo->name));
    EXPECT_EQ(13, ksfo->elev);
    EXPECT_EQ(135427226, ksfo->lat);  // the mean of the eight runway ends
    EXPECT_EQ(440550026, ksfo->lon);
    EXPECT_NEAR(11845, ksfo->runway, 1);  // 10L/28R
    EXPECT_EQ(NAV_FLAG_NFDC | NAV_FLAG_ILS, ksfo->flags);
    EXPECT_EQ(-17, ksfo->var);  // the SFO VOR-DME
    // WXL.txt "SFO ... FA FD FT NOTAM SA SYNS TWEB UA WA WH WO WS".
    EXPECT_EQ(NAV_WX_SA | NAV_WX_FT | NAV_WX_UA | NAV_WX_NO | NAV_WX_FD, ksfo->wx);
    EXPECT_EQ(61, ksfo->source);

    // nav.dat: "3 37.61947222 -122.37388889 7 11580 40 17.0 SFO SAN FRANCISCO VOR-DME".
    auto sfo = db.find("SFO");
    ASSERT_TRUE(sfo);
    EXPECT_EQ("VDL", std::string(sfo->fac, 3));
    EXPECT_EQ(11580, sfo->freq);
    EXPECT_EQ("SAN FRANCISCO VOR-DME", FIELD(sfo->name));
    EXPECT_EQ(lat_of(37.61947222), sfo->lat);
    EXPECT_EQ(lon_of(-122.37388889), sfo->lon);
    EXPECT_EQ(-17, sfo->var);
    EXPECT_EQ(7, sfo->elev);
    EXPECT_EQ(NAV_FLAG_NFDC | NAV_FLAG_TWEB, sfo->flags);
    EXPECT_EQ(62, sfo->source);

    // nav.dat: "3 37.72591667 -122.22358333 13 11680 130 17.0 OAK OAKLAND VORTAC".
    auto oak = db.find("OAK");
    ASSERT_TRUE(oak);
    EXPECT_EQ("VTH", std::string(oak->fac, 3));
    EXPECT_EQ(11680, oak->freq);
    EXPECT_EQ("OAKLAND VORTAC", FIELD(oak->name));
    EXPECT_EQ(lat_of(37.72591667), oak->lat);
    EXPECT_EQ(lon_of(-122.22358333), oak->lon);
    EXPECT_EQ(-17, oak->var);
    EXPECT_EQ(13, oak->elev);

    auto version = db.find("*****");
    ASSERT_TRUE(version);
    EXPECT_EQ("V3.3.0 2013.10", FIELD(version->name));
}

// The rows of fix.dat and nav.dat (VORs and NDBs) by identifier.
struct source_rows {
    std::map<std::string, std::vector<std::pair<int32_t, int32_t>>> fixes, navaids;
    source_rows() {
        for (const auto& t : rows_of(DATA + "/xplane/fix.dat")) {
            if (t.size() == 3)
                fixes[t[2]].push_back({lat_of(std::stod(t[0])), lon_of(std::stod(t[1]))});
        }
        for (const auto& t : rows_of(DATA + "/xplane/nav.dat")) {
            if (t.size() >= 8 && (t[0] == "2" || t[0] == "3")) {
                navaids[t[7]].push_back({lat_of(std::stod(t[1])), lon_of(std::stod(t[2]))});
            }
        }
    }
    // True when a row of that identifier lies within 0.5 nm of the position.
    bool near(const std::string& id, int32_t lat, int32_t lon) {
        for (const auto* rows : {&navaids[id], &fixes[id]}) {
            for (auto [a, b] : *rows) {
                if (gc_distance(lat, lon, a, b) <= 0.5f) return true;
            }
        }
        return false;
    }
};

// The published segments of an airway ("A B", identifiers sorted) whose two ends are
// rows of the data within 0.5 nm, and the ends that are not.
struct published_airway {
    std::set<std::string> segments;
    std::set<std::string> ends;
    std::set<std::string> unmatched_ends;
};

published_airway published(const std::string& name, source_rows& src) {
    published_airway p;
    for (const auto& t : rows_of(DATA + "/xplane/awy.dat")) {
        if (t.size() < 10 || ("-" + t[9] + "-").find("-" + name + "-") == std::string::npos)
            continue;
        bool ok = true;
        for (int e : {0, 3}) {
            bool near = src.near(t[e], lat_of(std::stod(t[e + 1])), lon_of(std::stod(t[e + 2])));
            (near ? p.ends : p.unmatched_ends).insert(t[e]);
            ok &= near;
        }
        if (ok) p.segments.insert(std::min(t[0], t[3]) + " " + std::max(t[0], t[3]));
    }
    return p;
}

// Every end of a V25 segment is found, with the position of its fix.dat or nav.dat row,
// also the one end the data place 3 nm from the airway's point.
TEST(Sample, FixesOfV25ComeBackFromTheirRows) {
    source_rows src;
    published_airway v25 = published("V25", src);
    ASSERT_GT(v25.ends.size(), 40u);
    EXPECT_EQ(std::set<std::string>{"MUREX"}, v25.unmatched_ends);
    open_db db(SAMPLE);
    for (const std::string& id : v25.ends) {
        auto r = db.find(id);
        ASSERT_TRUE(r) << id;
        bool navaid = r->fac[0] == 'V' || r->fac[0] == 'N';
        const auto& rows = navaid ? src.navaids[id] : src.fixes[id];
        bool matched = false;
        for (auto [lat, lon] : rows) matched |= lat == r->lat && lon == r->lon;
        EXPECT_TRUE(matched) << id;
        if (!navaid) {
            EXPECT_EQ(id.size() == 5 ? 'I' : 'W', r->fac[0]) << id;
            EXPECT_TRUE(r->flags & NAV_FLAG_ER_LOW) << id;
            EXPECT_EQ(63, r->source) << id;
        }
    }
    // MUREX lies 3.02 nm from the airway's point: taken from fix.dat all the same.
    auto murex = db.find("MUREX");
    ASSERT_TRUE(murex);
    EXPECT_EQ(lat_of(41.869731), murex->lat);
    EXPECT_EQ(63, murex->source);
}

// Every record of the sample, as ap_find gives it.
std::map<std::string, std::vector<uint8_t>> all_lookups(const std::string& dir) {
    std::set<std::string> idents;
    std::map<std::string, std::vector<uint8_t>> found;
    open_db db(dir);
    nav_record r{};
    ap_seek_nav(0);
    while (ap_next_nav(r) == AP_NEXT_OK) idents.insert(FIELD(r.ident));
    ap_seek_int(0);
    while (ap_next_int(r) == AP_NEXT_OK) idents.insert(FIELD(r.ident));
    for (const std::string& id : idents) {
        auto hit = db.find(id);
        std::vector<uint8_t> bytes(NAV_RECORD_SIZE);
        if (hit) nav_record_encode(*hit, bytes.data());
        found[id] = hit ? bytes : std::vector<uint8_t>{};
    }
    return found;
}

TEST(Sample, IndexRebuildGivesTheSameLookups) {
    temp_dir dir;
    for (const char* name : {"airfile.dat", "intfile.dat", "airfile.ixx", "airfile.id1"}) {
        fs::copy_file(SAMPLE + "/" + name, dir.file(name));
    }
    auto run = run_program("navindex", {}, "NAV_FILES=" + shell_quote(dir.path() + "/"));
    ASSERT_EQ(0, run.status) << run.output;
    auto before = all_lookups(SAMPLE);
    auto after = all_lookups(dir.path());
    EXPECT_GT(before.size(), 1000u);
    EXPECT_EQ(before, after);
    EXPECT_EQ(read_file(SAMPLE + "/airfile.id1"), read_file(dir.file("airfile.id1")));
}

// The airway files against themselves and against awy.dat: each stored segment is a
// published one of that airway, and each published segment between two records of
// the database is stored.
TEST(Sample, AirwayFilesMatchThePublishedSegments) {
    awy_files f;
    std::string error;
    ASSERT_TRUE(awy_read_files(SAMPLE, &f, &error)) << error;
    open_db db(SAMPLE);
    EXPECT_EQ(std::vector<std::string>{}, awy_check(f, ap_nav_count(), ap_int_count()));

    std::map<std::string, std::set<std::string>> by_airway;  // airway -> "A B" (sorted)
    for (const auto& t : rows_of(DATA + "/xplane/awy.dat")) {
        if (t.size() < 10) continue;
        std::string pair = std::min(t[0], t[3]) + " " + std::max(t[0], t[3]);
        size_t start = 0;
        std::string names = t[9];
        for (size_t i = 10; i < t.size(); ++i) names += " " + t[i];
        while (start <= names.size()) {
            size_t dash = names.find('-', start);
            if (dash == std::string::npos) dash = names.size();
            by_airway[names.substr(start, dash - start)].insert(pair);
            start = dash + 1;
        }
    }
    auto ident = [](int16_t ptr) {
        nav_record r{};
        return ap_read_ptr(r, ptr) == 0 ? FIELD(r.ident) : std::string("?");
    };
    size_t stored = 0;
    std::map<std::string, std::set<std::string>> seen;
    for (int16_t h : f.names) {
        std::string name = awy_node_name(f.nodes[h]);
        for (size_t k = h + 1;; ++k) {
            const awy_node& n = f.nodes[k];
            if (n.is_last()) break;
            if (n.gap) continue;
            std::string a = ident(n.ptr), b = ident(f.nodes[k + 1].ptr);
            std::string pair = std::min(a, b) + " " + std::max(a, b);
            EXPECT_TRUE(by_airway[name].count(pair)) << name << " " << pair;
            seen[name].insert(pair);
            ++stored;
        }
    }
    EXPECT_GT(stored, 800u);
    // V25 holds every published segment between two rows of the data.
    source_rows src;
    for (const std::string& pair : published("V25", src).segments) {
        EXPECT_TRUE(seen["V25"].count(pair)) << pair;
    }

    // The fix-to-airway index names exactly the intersections flagged as on an airway.
    for (int32_t i = 0; i < ap_int_count(); ++i) {
        nav_record r{};
        ap_seek_int(i);
        ASSERT_EQ(AP_NEXT_OK, ap_next_int(r));
        bool on_airway = (r.flags & (NAV_FLAG_ER_HIGH | NAV_FLAG_ER_LOW)) != 0;
        EXPECT_EQ(on_airway, f.pts[ap_int_ptr(i)] != -1) << FIELD(r.ident);
    }
}

TEST(Sample, AircraftFileBesideTheDatabase) {
    std::istringstream in(read_file(SAMPLE + "/C172.dat"));
    std::string line;
    std::vector<std::string> lines;
    while (std::getline(in, line)) lines.push_back(line);
    ASSERT_EQ(13u, lines.size());                // the twelve lines and the service ceiling
    EXPECT_LE(lines[0].size(), 57u);             // the description as read (58 with its line end)
    for (size_t i = 1; i < lines.size(); ++i) {  // a number, then a comment
        char* end = nullptr;
        std::strtod(lines[i].c_str(), &end);
        EXPECT_NE(lines[i].c_str(), end) << lines[i];
    }
    EXPECT_EQ(6500, std::atoi(lines[6].c_str()));    // reference cruise altitude
    EXPECT_EQ(14000, std::atoi(lines[12].c_str()));  // service ceiling
}

}  // namespace
