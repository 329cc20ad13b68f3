// navimport on the FAA's NASR subscription: the real rows of the 2026-02-19 cycle
// (the whole NAV_BASE and excerpts of the rest), the same navaids against X-Plane's
// 2013.10 cycle, damaged rows refused with file and line, and the CSV quoting rules.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>

#include "formats/route_file.h"
#include "navimport_fixture.h"

namespace {

const std::string NASR = std::string(ZELM_SOURCE_DIR) + "/data/nasr-2026-02-19";
const std::string SAMPLE_DB = ZELM_SAMPLE_DB;
const char* const NASR_FILES[] = {"APT_BASE",    "APT_RWY",  "NAV_BASE", "FIX_BASE", "AWY_BASE",
                                  "AWY_SEG_ALT", "WXL_BASE", "WXL_SVC",  "PFR_BASE", "PFR_SEG"};

// A subscription imported once into a directory of its own.
struct nasr_import {
    temp_dir dir{"nasr"};
    run_result run;
    std::string out() const { return dir.file("db"); }
    explicit nasr_import(const std::string& source, std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"--nasr", source, "--out", out()};
        args.insert(args.end(), extra.begin(), extra.end());
        run = run_navimport(args);
    }
};

// The fixture imported with its defaults, shared by the tests that only read it.
const nasr_import& fixture() {
    static nasr_import im(NASR);
    return im;
}

std::string ident_of_ptr(int16_t ptr) {
    nav_record r{};
    if (ap_read_ptr(r, ptr) != 0) return "?";
    return FIELD(r.ident);
}

// The number printed after a count's label, or -1.
long count_of(const std::string& output, const std::string& label) {
    size_t at = output.find("  " + label + " ");
    if (at == std::string::npos) return -1;
    size_t end = output.find('\n', at);
    std::string line = output.substr(at, end - at);
    return std::stol(line.substr(line.find_last_of(' ') + 1));
}

TEST(Nasr, FixtureRecordsHaveTheValuesOfTheirRows) {
    const nasr_import& im = fixture();
    ASSERT_EQ(0, im.run.status) << im.run.output;
    open_db db(im.out());
    ASSERT_TRUE(db.ok());

    // The report says how many fixes stayed out, and they add up with those written.
    long left_out = count_of(
        im.run.output, "fixes left out, on no airway or preferred route (--all-fixes takes them)");
    EXPECT_GT(left_out, 0) << im.run.output;

    auto version = db.find("*****");
    ASSERT_TRUE(version);
    EXPECT_EQ("V3.3.0 NASR 2026-02-19", FIELD(version->name));

    // NAV_BASE: OAK is a VOR/DME now (X-Plane 2013.10 has a VORTAC), 116.8 MHz, 17 E,
    // altitude code VH.
    auto oak = db.find("OAK");
    ASSERT_TRUE(oak);
    EXPECT_EQ("VDH", std::string(oak->fac, 3));
    EXPECT_EQ(11680, oak->freq);
    EXPECT_EQ(-17, oak->var);
    EXPECT_EQ(13, oak->elev);  // 13.2 ft
    // Elevations are rounded, not cut: Concord at 4.6 ft, Edwards at 2377.7 ft.
    for (auto [id, elev] : {std::pair{"CCR", 5}, std::pair{"EDW", 2378}, std::pair{"ACV", 194}}) {
        auto navaid = db.find(id);
        ASSERT_TRUE(navaid) << id;
        EXPECT_EQ(elev, navaid->elev) << id;
    }
    EXPECT_EQ("OAKLAND", FIELD(oak->name));
    EXPECT_EQ("OAKLAND", FIELD(oak->city));
    EXPECT_EQ("CA", FIELD(oak->state));
    EXPECT_EQ("US", FIELD(oak->country));
    EXPECT_EQ("OAK", FIELD(oak->notam));
    EXPECT_EQ(NAV_FLAG_NFDC, oak->flags);
    EXPECT_EQ(71, oak->source);
    EXPECT_EQ(135813331, oak->lat);  // 37.72592555
    EXPECT_EQ(440004930, oak->lon);  // -122.2235918

    // APT_BASE and APT_RWY: KSFO at 13.1 ft, longest runway 10L/28R.
    auto ksfo = db.find("KSFO");
    ASSERT_TRUE(ksfo);
    EXPECT_EQ("A  ", std::string(ksfo->fac, 3));
    EXPECT_EQ("SAN FRANCISCO INTL", FIELD(ksfo->name));
    EXPECT_EQ("SAN FRANCISCO", FIELD(ksfo->city));
    EXPECT_EQ("SFO", FIELD(ksfo->notam));
    EXPECT_EQ(13, ksfo->elev);
    EXPECT_EQ(11870, ksfo->runway);
    EXPECT_EQ(-14, ksfo->var);
    EXPECT_EQ(70, ksfo->source);
    // WXL_SVC for SFO: FA FD FT METAR NOTAM SA SPECI TAF UA WA WH WO WS.
    EXPECT_EQ(NAV_WX_SA | NAV_WX_FT | NAV_WX_UA | NAV_WX_NO | NAV_WX_FD, ksfo->wx);

    // Furnace Creek, below sea level, under its FAA identifier (no ICAO one).
    auto l06 = db.find("L06");
    ASSERT_TRUE(l06);
    EXPECT_EQ(-210, l06->elev);
    // Private-use fields, heliports and seaplane bases need --all-airports.
    for (const char* id : {"KNUQ", "92CA", "99CN", "22CA"}) EXPECT_FALSE(db.find(id)) << id;

    // A navaid shut down is marked out of service; NDB classes by designator.
    nav_record r{};
    int shut = 0;
    std::map<std::string, std::string> ndb_fac;
    ap_seek_nav(0);
    while (ap_next_nav(r) == AP_NEXT_OK) {
        if (r.fac[0] != 'V' && r.fac[0] != 'N') continue;
        shut += (r.flags & NAV_FLAG_OTS_I) != 0;
        if (r.fac[0] == 'N') ndb_fac[FIELD(r.ident) + "/" + FIELD(r.state)] = std::string(r.fac, 3);
    }
    EXPECT_EQ(3, shut);                  // and two DMEs or TACANs, which are left out
    EXPECT_EQ("NL ", ndb_fac["AA/GA"]);  // MHW: under 50 W, 25 nm
    EXPECT_EQ("NC ", ndb_fac["AA/ND"]);  // HW/LOM, a compass locator
}

TEST(Nasr, WholeNavBaseCountsByType) {
    const nasr_import& im = fixture();
    ASSERT_EQ(0, im.run.status) << im.run.output;
    struct {
        const char* type;
        long count;
    } cases[] = {{"VOR/DME", 419}, {"NDB", 393}, {"VORTAC", 385}, {"VOR", 27}, {"NDB/DME", 22}};
    long all = 0;
    for (const auto& c : cases) {
        EXPECT_EQ(c.count, count_of(im.run.output, std::string("navaids written, ") + c.type))
            << c.type;
        all += c.count;
    }
    // A DME or TACAN alone gives no radial a civil receiver can use; the 91 others are
    // VOTs, fan markers and a marine beacon.
    EXPECT_EQ(159 + 153, count_of(im.run.output, "navaids skipped, DME or TACAN without a VOR"));
    EXPECT_EQ(1649 - all - 159 - 153,
              count_of(im.run.output, "navaids skipped, VOT, fan marker or marine beacon"));
    EXPECT_EQ(831, count_of(im.run.output, "VORs written"));
    EXPECT_EQ(415, count_of(im.run.output, "NDBs written"));
    EXPECT_EQ(std::string::npos, im.run.output.find("refused")) << im.run.output;
    EXPECT_NE(std::string::npos, im.run.output.find("NASR cycle effective 2026-02-19"));
}

// V25 from the SFO VOR/DME to Paso Robles: its fixes in order and each segment's MEA
// and MAA as AWY_SEG_ALT gives them (the rest of V25 names fixes the excerpt lacks).
TEST(Nasr, V25InPointOrderWithItsAltitudes) {
    const nasr_import& im = fixture();
    ASSERT_EQ(0, im.run.status) << im.run.output;
    open_db db(im.out());
    awy_files f;
    std::string error;
    ASSERT_TRUE(awy_read_files(im.out(), &f, &error)) << error;
    EXPECT_EQ(std::vector<std::string>{}, awy_check(f, ap_nav_count(), ap_int_count()));

    struct leg {
        const char* from;
        int mea;  // hundreds of feet, point order (south to north)
    };
    const leg v25[] = {{"PRB", 55},   {"LUCAB", 55}, {"WIGGL", 55}, {"HAGRO", 55},
                       {"CASRA", 55}, {"SNS", 50},   {"MOVER", 50}, {"SANTY", 51},
                       {"SAPID", 51}, {"OSI", 47},   {"SFO", 0}};
    std::vector<awy_node> piece;
    for (int16_t h : f.names) {
        if (awy_node_name(f.nodes[h]) != "V25") continue;
        std::vector<awy_node> run;
        for (size_t k = h + 1;; ++k) {
            run.push_back(f.nodes[k]);
            if (f.nodes[k].is_last() || f.nodes[k].gap) {
                if (ident_of_ptr(run.front().ptr) == "PRB") piece = run;
                run.clear();
            }
            if (f.nodes[k].is_last()) break;
        }
    }
    ASSERT_EQ(std::size(v25), piece.size());
    for (size_t i = 0; i < piece.size(); ++i) {
        EXPECT_EQ(v25[i].from, ident_of_ptr(piece[i].ptr)) << i;
        if (i + 1 == piece.size()) break;
        EXPECT_EQ(v25[i].mea, piece[i].mea_fwd) << v25[i].from;
        EXPECT_EQ(v25[i].mea, piece[i].mea_rev) << v25[i].from;
        EXPECT_EQ(175, piece[i].maa) << v25[i].from;
    }
    auto lucab = db.find("LUCAB");
    ASSERT_TRUE(lucab);
    EXPECT_EQ("I  ", std::string(lucab->fac, 3));
    EXPECT_TRUE(lucab->flags & NAV_FLAG_ER_LOW);
    EXPECT_EQ(72, lucab->source);

    // Every point no row holds is named with its line, and J1 crosses the border at
    // TIJ-TEYON as one segment would (TEYON itself is missing here).
    EXPECT_NE(std::string::npos,
              im.run.output.find("AWY_SEG_ALT.csv line 4: J1 point TEYON (RP, CA) is in no "
                                 "FIX_BASE row; its segments are left out"));
    EXPECT_EQ(147, count_of(im.run.output, "airway points in no NAV_BASE or FIX_BASE row"));
    EXPECT_EQ(1, count_of(im.run.output, "border crossings joined"));
}

// MEAs that differ by direction ("6000 NW BND", "7000 SE BND") go to the direction
// they name; a gap the FAA marks ends a piece.
TEST(Nasr, DirectionalMeaAndPublishedGaps) {
    temp_dir dir{"nasr_awy"};
    for (const char* f : NASR_FILES)
        fs::copy_file(NASR + "/" + f + ".csv", dir.file(std::string(f) + ".csv"));
    const std::string header = read_file(NASR + "/AWY_SEG_ALT.csv")
                                   .substr(0, read_file(NASR + "/AWY_SEG_ALT.csv").find('\n') + 1);
    auto row = [](const char* seq, const char* from, const char* type, const char* to,
                  const char* gap, const char* mea, const char* direction, const char* opp,
                  const char* oppdir) {
        return std::string("\"2026/01/22\",\"Y\",\"C\",\"V999\",") + seq + ",\"" + from + "\",\"" +
               type + "\",\"\",\"\",\"\",\"\",\"CA\",\"US\",\"" + to + "\",,,,\"\",\"\",,\"" + gap +
               "\",\"N\",\"N\",\"\"," + mea + ",\"" + direction + "\"," + opp + ",\"" + oppdir +
               "\",,\"\",,\"\",,\"\",,\"\",,,\"\",\"\",,\"\",,17500,\"\",,\"\"\n";
    };
    // SNS (north) to PRB (south) heads SE: the SE-bound MEA is the forward one.
    write_text(dir.file("AWY_SEG_ALT.csv"),
               header + row("10", "SNS", "VORTAC", "PRB", "N", "6000", "NW BND", "7000", "SE BND") +
                   row("20", "PRB", "VORTAC", "OAK", "Y", "", "", "", "") +
                   row("30", "OAK", "VOR/DME", "SFO", "N", "4000", "", "", "") +
                   row("40", "SFO", "VOR/DME", "", "N", "", "", "", ""));
    nasr_import im(dir.path());
    ASSERT_EQ(0, im.run.status) << im.run.output;
    open_db db(im.out());
    awy_files f;
    std::string error;
    ASSERT_TRUE(awy_read_files(im.out(), &f, &error)) << error;
    std::vector<std::string> ids;
    std::vector<awy_node> nodes;
    for (int16_t h : f.names) {
        if (awy_node_name(f.nodes[h]) != "V999") continue;
        for (size_t k = h + 1;; ++k) {
            ids.push_back(ident_of_ptr(f.nodes[k].ptr));
            nodes.push_back(f.nodes[k]);
            if (f.nodes[k].is_last()) break;
        }
    }
    ASSERT_EQ((std::vector<std::string>{"SNS", "PRB", "OAK", "SFO"}), ids);
    EXPECT_EQ(70, nodes[0].mea_fwd);
    EXPECT_EQ(60, nodes[0].mea_rev);
    EXPECT_EQ(175, nodes[0].maa);
    EXPECT_TRUE(nodes[1].gap);
    EXPECT_EQ(40, nodes[2].mea_fwd);
    EXPECT_EQ(40, nodes[2].mea_rev);
    EXPECT_EQ(1, count_of(im.run.output, "airway gaps as published"));
}

// The fixture's city pairs: none is written, each for a reason the report gives. SFO-LAX
// L 1 ("V27 VTU V299 SADDE V107 LAX") has a point the excerpt lacks, so no airway can
// be followed past VTU; the LAX-SAN tower en-route routes are for jets and turboprops
// or follow airways the excerpt does not hold; departure procedures are not points.
TEST(Nasr, PreferredRoutesNotExpandableOrForOtherAircraftAreSaid) {
    const nasr_import& im = fixture();
    ASSERT_EQ(0, im.run.status) << im.run.output;
    for (const auto& e : fs::directory_iterator(im.out()))
        EXPECT_EQ(e.path().filename().string().find(".P"), std::string::npos) << e.path();
    const char* said[] = {
        "PFR_BASE.csv line 19: SFO-LAX L 1: not expandable (SADDE is in no row); not written",
        "PFR_BASE.csv line 2: LAX-SAN TEC 22: for class J aircraft (J110), not Q; not written",
        "PFR_BASE.csv line 14: SAN-LAX TEC 6: for class J/M aircraft (J100M80), not Q; not "
        "written",
        "PFR_BASE.csv line 6: LAX-SAN TEC 26: not expandable (V64 then V363 with no fix "
        "between); not written",
    };
    for (const char* text : said)
        EXPECT_NE(im.run.output.find(text), std::string::npos) << text << "\n" << im.run.output;
    EXPECT_EQ(0, count_of(im.run.output, "preferred-route files written"));
    EXPECT_EQ(6, count_of(im.run.output, "preferred routes not expandable along their airways"));
    EXPECT_EQ(12, count_of(im.run.output, "preferred routes for other aircraft classes"));
}

// The fixture with routes of its own added: the rows are appended to copies of the files.
struct nasr_with_routes {
    temp_dir dir{"nasr_pfr"};
    nasr_with_routes(const std::string& base, const std::string& seg) {
        for (const char* f : NASR_FILES)
            fs::copy_file(NASR + "/" + f + ".csv", dir.file(std::string(f) + ".csv"));
        std::ofstream(dir.file("PFR_BASE.csv"), std::ios::app) << base;
        std::ofstream(dir.file("PFR_SEG.csv"), std::ios::app) << seg;
    }
};

std::vector<std::string> route_idents(const std::string& file) {
    std::vector<waypoint> route;
    std::vector<std::string> ids;
    if (route_file_load(file, route) != RF_OK) return ids;
    for (const waypoint& w : route) ids.push_back(FIELD(w.ident));
    return ids;
}

// Two tower en-route routes of one pair, a jet's direct one at 11,000 ft and a light
// aircraft's along V25 at 5,000 ft after a departure procedure: each aircraft is given
// its own; one that cannot climb to a route's altitude is given none; an airway that does
// not join its points (V27 from KSFO to VTU) is not flown as a straight leg.
TEST(Nasr, PreferredRoutesByAircraftClassAndCeiling) {
    const std::string b = "\"2026/01/22\",\"SFO\",\"SAN FRANCISCO\",\"CA\",\"US\",";
    const std::string sg = "\"2026/01/22\",\"SFO\",";
    nasr_with_routes data(
        b +
            "\"PRB\",\"PASO ROBLES\",\"CA\",\"US\",\"TEC\",1,\"\",\"J110\",\"\",\"\",\"\",\"\","
            "\"\",\"\",\"\",\"\",\"SNS PRB\"\n" +
            b +
            "\"PRB\",\"PASO ROBLES\",\"CA\",\"US\",\"TEC\",2,\"\",\"PQ50\",\"\",\"\",\"\",\"\","
            "\"\",\"\",\"\",\"\",\"SSTIK4 SFO V25 PRB\"\n" +
            b +
            "\"VTU\",\"VENTURA\",\"CA\",\"US\",\"L\",1,\"\",\"50\",\"\",\"\",\"\",\"\",\"\","
            "\"\",\"\",\"\",\"V27 VTU\"\n",
        sg + "\"PRB\",\"TEC\",1,5,\"SNS\",\"NAVAID\",\"CA\",\"US\",\"\",\"VORTAC\",\"PRB\"\n" + sg +
            "\"PRB\",\"TEC\",1,10,\"PRB\",\"NAVAID\",\"CA\",\"US\",\"\",\"VORTAC\",\"\"\n" + sg +
            "\"PRB\",\"TEC\",2,5,\"SSTIK4\",\"DP\",\"\",\"\",\"\",\"\",\"SFO\"\n" + sg +
            "\"PRB\",\"TEC\",2,10,\"SFO\",\"NAVAID\",\"CA\",\"US\",\"\",\"VOR/DME\",\"V25\"\n" +
            sg + "\"PRB\",\"TEC\",2,15,\"V25\",\"AIRWAY\",\"\",\"\",\"\",\"\",\"PRB\"\n" + sg +
            "\"PRB\",\"TEC\",2,20,\"PRB\",\"NAVAID\",\"CA\",\"US\",\"\",\"VORTAC\",\"\"\n" + sg +
            "\"VTU\",\"L\",1,5,\"V27\",\"AIRWAY\",\"\",\"\",\"\",\"\",\"VTU\"\n" + sg +
            "\"VTU\",\"L\",1,10,\"VTU\",\"NAVAID\",\"CA\",\"US\",\"\",\"VOR/DME\",\"\"\n");
    const std::string dir = data.dir.path();

    nasr_import light(dir, {"--all-airports"});
    ASSERT_EQ(0, light.run.status) << light.run.output;
    std::vector<std::string> ids = route_idents(light.out() + "/KSFOKPRB.PL");
    ASSERT_GT(ids.size(), 4u) << light.run.output;
    EXPECT_EQ(ids[1], "SFO");
    EXPECT_EQ(ids[2], "OSI");  // along V25
    std::vector<waypoint> route;
    ASSERT_EQ(RF_OK, route_file_load(light.out() + "/KSFOKPRB.PL", route));
    EXPECT_EQ(5000, route[2].altitude);  // the light aircraft's altitude of "PQ50"
    EXPECT_EQ(47, route[2].mea);
    for (const char* text :
         {"SFO-PRB TEC 1: for class J aircraft (J110), not Q; not written",
          "SFO-PRB TEC 2: departure procedure SSTIK4 is no part of the route file; fly it as "
          "published",
          "SFO-VTU L 1: not expandable (V27 does not join KSFO to VTU); not written"})
        EXPECT_NE(light.run.output.find(text), std::string::npos) << text << light.run.output;
    EXPECT_FALSE(fs::exists(light.out() + "/KSFOKVTU.PL"));

    nasr_import jet(dir, {"--all-airports", "--aircraft-class", "J"});
    ASSERT_EQ(0, jet.run.status) << jet.run.output;
    EXPECT_EQ(route_idents(jet.out() + "/KSFOKPRB.PL"),
              (std::vector<std::string>{"KSFO", "SNS", "PRB", "KPRB"}));
    ASSERT_EQ(RF_OK, route_file_load(jet.out() + "/KSFOKPRB.PL", route));
    EXPECT_EQ(11000, route[1].altitude);

    nasr_import low(dir, {"--all-airports", "--ceiling", "4500"});
    ASSERT_EQ(0, low.run.status) << low.run.output;
    EXPECT_FALSE(fs::exists(low.out() + "/KSFOKPRB.PL"));
    EXPECT_NE(low.run.output.find(
                  "SFO-PRB TEC 2: flown at 5000 ft, above the aircraft's 4500 ft; not written"),
              std::string::npos)
        << low.run.output;

    nasr_import bad(dir, {"--aircraft-class", "X"});
    EXPECT_EQ(1, bad.run.status);
}

// A route along an airway the excerpt holds whole: its fixes in, each leg with the MEA
// of the direction flown, the airway joined at its fix nearest the departure; the
// files go where --routes names.
TEST(Nasr, PreferredRouteAlongAnAirwayIsExpanded) {
    temp_dir dir{"nasr_pfr"};
    for (const char* f : NASR_FILES) {
        fs::copy_file(NASR + "/" + f + ".csv", dir.file(std::string(f) + ".csv"));
    }
    std::ofstream(dir.file("PFR_BASE.csv"), std::ios::app)
        << "\"2026/01/22\",\"SFO\",\"SAN FRANCISCO\",\"CA\",\"US\",\"PRB\",\"PASO ROBLES\",\"CA\","
           "\"US\",\"L\",1,\"\",\"50\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"V25 PRB\"\n";
    std::ofstream(dir.file("PFR_SEG.csv"), std::ios::app)
        << "\"2026/01/"
           "22\",\"SFO\",\"PRB\",\"L\",1,5,\"V25\",\"AIRWAY\",\"\",\"\",\"\",\"\",\"PRB\"\n"
        << "\"2026/01/"
           "22\",\"SFO\",\"PRB\",\"L\",1,10,\"PRB\",\"NAVAID\",\"CA\",\"US\",\"\",\"VORTAC\","
           "\"\"\n";
    nasr_import im(dir.path(), {"--all-airports", "--routes", dir.file("routes")});
    ASSERT_EQ(0, im.run.status) << im.run.output;
    EXPECT_FALSE(fs::exists(im.out() + "/KSFOKLAX.PL"));
    std::vector<waypoint> route;
    ASSERT_EQ(RF_OK, route_file_load(dir.file("routes/KSFOKPRB.PL"), route));
    struct point {
        const char* ident;
        const char* via;
        int mea;
    } want[] = {{"KSFO", "D->", 0},   {"SFO", "D->", 0},    {"OSI", "V25", 47},
                {"SAPID", "V25", 51}, {"SANTY", "V25", 51}, {"MOVER", "V25", 50},
                {"SNS", "V25", 50},   {"CASRA", "V25", 55}, {"HAGRO", "V25", 55},
                {"WIGGL", "V25", 55}, {"LUCAB", "V25", 55}, {"PRB", "V25", 55},
                {"KPRB", "D->", 0}};
    ASSERT_EQ(std::size(want), route.size());
    for (size_t i = 0; i < route.size(); ++i) {
        EXPECT_EQ(want[i].ident, FIELD(route[i].ident)) << i;
        EXPECT_EQ(want[i].via, FIELD(route[i].via)) << want[i].ident;
        EXPECT_EQ(want[i].mea, route[i].mea) << want[i].ident;
    }
    EXPECT_EQ(5000, route[2].altitude);  // "50"
}

// The same navaid from X-Plane 2013.10 (the sample) and from NASR 2026 in the sample's
// box: identifier, type and frequency agree, except for what changed between the
// cycles. What changed: VORTACs that lost their TACAN (now VOR/DME), VORs retuned to
// 50 kHz channels, one VOR/DME whose DME is shut down. NASR has TACANs and DMEs that
// X-Plane lists as DMEs only; X-Plane has navaids decommissioned since.
TEST(Nasr, SameNavaidsAsXPlaneSaveTheChangesBetweenTheCycles) {
    nasr_import im(NASR, {"--box", "32,-125,42.1,-114"});
    ASSERT_EQ(0, im.run.status) << im.run.output;
    struct navaid {
        std::string fac;  // class and second letter
        int freq;
        int32_t lat, lon;
    };
    auto navaids_of = [](const std::string& dir) {
        std::multimap<std::string, navaid> out;
        open_db db(dir);
        nav_record r{};
        ap_seek_nav(0);
        while (ap_next_nav(r) == AP_NEXT_OK) {
            if (r.fac[0] != 'V' && r.fac[0] != 'N') continue;
            std::string fac = r.fac[0] == 'N' ? "N" : std::string(r.fac, 2);
            out.emplace(FIELD(r.ident), navaid{fac, r.freq, r.lat, r.lon});
        }
        return out;
    };
    auto xp = navaids_of(SAMPLE_DB), nasr = navaids_of(im.out());
    auto near = [](const navaid& a, const navaid& b) {
        return (a.fac == "N") == (b.fac == "N") && std::abs(a.lat - b.lat) < 300000 &&
               std::abs(a.lon - b.lon) < 400000;
    };
    struct change {
        const char* ident;
        const char* xp_fac;
        int xp_freq;
        const char* nasr_fac;
        int nasr_freq;
    };
    const change expected[] = {
        {"ACV", "VD", 11020, "VD", 11505}, {"AVE", "VT", 11710, "VD", 11710},
        {"BIH", "VD", 10960, "VD", 11335}, {"BQU", "VD", 11450, "VD", 11585},
        {"CMA", "VD", 11580, "VD", 11685}, {"ELY", "VD", 11060, "VD", 11395},
        {"FJS", "VD", 10960, "VD", 11625}, {"FLW", "VT", 11750, "VD", 11750},
        {"GLJ", "V ", 11100, "V ", 11305}, {"HDF", "V ", 11340, "V ", 11205},
        {"HYP", "VD", 11420, "VD", 11385}, {"JLI", "VT", 11400, "VT", 11375},
        {"LHS", "VT", 10840, "VT", 11435}, {"LIN", "VT", 11480, "VD", 11480},
        {"LWL", "V ", 11420, "VD", 11465}, {"MMM", "VT", 11430, "VT", 11310},
        {"OAK", "VT", 11680, "VD", 11680}, {"OSI", "VT", 11390, "VD", 11390},
        {"PGY", "VT", 10980, "VT", 11645}, {"PMD", "VT", 11450, "VT", 11555},
        {"PYE", "VT", 11370, "VD", 11370}, {"RAL", "V ", 11240, "V ", 10860},
        {"RDD", "VD", 10840, "VD", 11435}, {"SAU", "VT", 11620, "VD", 11620},
        {"SDO", "VT", 11430, "VT", 11145}, {"SXC", "VT", 11140, "VT", 11415},
        {"TPH", "VT", 11720, "VT", 11600}, {"TTE", "VD", 10920, "VD", 11625},
        {"VCV", "VD", 10940, "V ", 10905}, {"VTU", "VD", 10820, "VD", 11655}};
    std::map<std::string, std::string> want, got;
    for (const change& c : expected) {
        want[c.ident] = std::string(c.xp_fac) + " " + std::to_string(c.xp_freq) + " -> " +
                        c.nasr_fac + " " + std::to_string(c.nasr_freq);
    }
    int agree = 0;
    std::set<const navaid*> matched;
    for (const auto& [id, x] : xp) {
        const navaid* n = nullptr;
        auto [lo, hi] = nasr.equal_range(id);
        for (auto it = lo; it != hi; ++it) {
            if (near(x, it->second) && !matched.count(&it->second)) n = &it->second;
        }
        if (!n) continue;  // decommissioned since 2013, or abroad
        matched.insert(n);
        if (n->fac == x.fac && n->freq == x.freq) {
            ++agree;
        } else {
            got[id] = x.fac + " " + std::to_string(x.freq) + " -> " + n->fac + " " +
                      std::to_string(n->freq);
        }
    }
    EXPECT_EQ(want, got);
    // STS, a VOR/DME in 2013, is a DME alone now and so is left out like any other.
    EXPECT_EQ(64, agree);
    // X-Plane listed the TACANs and DMEs of the box only as DMEs, which both imports leave
    // out: NASR has no navaid in the box beyond the sample's.
    for (const auto& [id, n] : nasr) EXPECT_TRUE(matched.count(&n)) << id << " " << n.fac;
}

// One row of the real NAV_BASE (OAK) with some fields replaced, as CSV text; the
// fields of that row hold no commas or quotes of their own.
std::string nav_row(const std::map<std::string, std::string>& change, const std::string& sep = ",",
                    const std::string& eol = "\n") {
    std::string text = read_file(NASR + "/NAV_BASE.csv");
    std::string header = text.substr(0, text.find('\n'));
    size_t at = text.find("\n\"2026/02/19\",\"OAK\",\"VOR/DME\"");
    std::string row = text.substr(at + 1, text.find('\n', at + 1) - at - 1);
    auto split = [](const std::string& line) {
        std::vector<std::string> out;
        size_t start = 0;
        for (;;) {
            size_t comma = line.find(',', start);
            out.push_back(line.substr(start, comma - start));
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
        return out;
    };
    std::vector<std::string> names = split(header), fields = split(row);
    std::string out;
    for (size_t i = 0; i < fields.size(); ++i) {
        std::string name = names[i].substr(1, names[i].size() - 2);
        auto c = change.find(name);
        if (c != change.end() && c->second == "<none>") continue;
        out += (out.empty() ? "" : sep) + (c == change.end() ? fields[i] : c->second);
    }
    return out + eol;
}

std::string nav_header(const std::string& eol = "\n") {
    std::string text = read_file(NASR + "/NAV_BASE.csv");
    return text.substr(0, text.find('\n')) + eol;
}

// A subscription of the fixture's files with NAV_BASE replaced by `nav_base`.
struct small_subscription {
    temp_dir dir{"nasr_small"};
    explicit small_subscription(const std::string& nav_base) {
        for (const char* f : NASR_FILES) {
            std::string name = std::string(f) + ".csv";
            if (std::string(f) == "NAV_BASE") {
                write_text(dir.file(name), nav_base);
            } else {
                fs::copy_file(NASR + "/" + name, dir.file(name));
            }
        }
    }
};

// Quoted fields with commas, doubled quotes and a line break; CR LF endings.
TEST(Nasr, CsvQuotingAndLineEndings) {
    std::string rows = nav_header("\r\n") +
                       nav_row({{"NAME", "\"OAK, \"\"THE\"\" LAND\""}}, ",", "\r\n") +
                       nav_row({{"NAV_ID", "\"OAK2\""}, {"CITY", "\"OAK\nLAND\""}}, ",", "\r\n") +
                       nav_row({{"NAV_ID", "\"OAK3\""}}, ",", "\r\n");
    small_subscription sub(rows);
    nasr_import im(sub.dir.path());
    ASSERT_EQ(0, im.run.status) << im.run.output;
    EXPECT_EQ(std::string::npos, im.run.output.find("refused")) << im.run.output;
    open_db db(im.out());
    auto oak = db.find("OAK");
    ASSERT_TRUE(oak);
    EXPECT_EQ("OAK, \"THE\" LAND", FIELD(oak->name));
    EXPECT_EQ(11680, oak->freq);
    auto oak2 = db.find("OAK2");
    ASSERT_TRUE(oak2);
    EXPECT_EQ("OAK?LAND", FIELD(oak2->city));  // a control character is no CP437 text
    EXPECT_TRUE(db.find("OAK3"));              // the row after the two-line one, from line 5
}

// Damaged rows: each refused with its file and line, the rows around it imported.
TEST(Nasr, DamagedRowsAreRefusedWithFileAndLine) {
    struct {
        const char* what;
        std::string row;
        const char* message;
    } cases[] = {
        {"a missing column", nav_row({{"NAV_ID", "\"BAD\""}, {"HIWAS_FLAG", "<none>"}}),
         "NAV_BASE.csv line 3: 71 fields, the header has 72"},
        {"a frequency that does not parse", nav_row({{"NAV_ID", "\"BAD\""}, {"FREQ", "11x.8"}}),
         "NAV_BASE.csv line 3: frequency \"11x.8\" is no number"},
        {"an unknown type", nav_row({{"NAV_ID", "\"BAD\""}, {"NAV_TYPE", "\"VORX\""}}),
         "NAV_BASE.csv line 3: navaid type \"VORX\" is unknown"},
        {"a latitude that does not parse",
         nav_row({{"NAV_ID", "\"BAD\""}, {"LAT_DECIMAL", "37.7.2"}}),
         "NAV_BASE.csv line 3: latitude \"37.7.2\" is no number of degrees"},
        {"a quote out of place", nav_row({{"NAV_ID", "\"BAD\"x"}}),
         "NAV_BASE.csv line 3: a quote out of place"},
        {"a quote never closed", "\"2026/02/19\",\"BAD,\n",
         "NAV_BASE.csv line 3: a quoted field is not closed at the end of the file"},
    };
    for (const auto& c : cases) {
        std::string good = nav_row({});
        small_subscription sub(nav_header() + good + c.row +
                               (std::string(c.what) == "a quote never closed"
                                    ? ""
                                    : nav_row({{"NAV_ID", "\"AFTER\""}})));
        nasr_import im(sub.dir.path());
        EXPECT_EQ(0, im.run.status) << c.what << ":\n" << im.run.output;
        EXPECT_NE(std::string::npos, im.run.output.find("refused: " + std::string(c.message)))
            << c.what << ":\n"
            << im.run.output;
        EXPECT_EQ(1, count_of(im.run.output, "rows refused")) << c.what;
        open_db db(im.out());
        EXPECT_TRUE(db.find("OAK")) << c.what;
        EXPECT_FALSE(db.find("BAD")) << c.what;
        if (std::string(c.what) != "a quote never closed") {
            EXPECT_TRUE(db.find("AFTER")) << c.what;
        }
    }
}

// Rows ended by a lone CR: the row after one starts on the same line, and a refusal of
// it names that line and keeps the rows before it, on that line too.
TEST(Nasr, RowAfterALoneCrStartsOnThatLine) {
    std::string two_lines = nav_row({{"NAV_ID", "\"TWO\""}, {"CITY", "\"OAK\nLAND\""}}, ",", "\r");
    struct {
        const char* what;
        std::string rows;  // after the header and OAK on line 2
        const char* message;
        std::vector<const char*> kept;
    } cases[] = {
        {"a quote never closed after a two-line row",
         two_lines + "\"2026/02/19\",\"BAD,\n",
         "NAV_BASE.csv line 4: a quoted field is not closed at the end of the file",
         {"TWO"}},
        {"a quote out of place after a one-line row",
         nav_row({{"NAV_ID", "\"CR1\""}}, ",", "\r") + nav_row({{"NAV_ID", "\"BAD\"x"}}) +
             nav_row({{"NAV_ID", "\"AFTER\""}}),
         "NAV_BASE.csv line 3: a quote out of place",
         {"CR1", "AFTER"}},
    };
    for (const auto& c : cases) {
        small_subscription sub(nav_header() + nav_row({}) + c.rows);
        nasr_import im(sub.dir.path());
        EXPECT_EQ(0, im.run.status) << c.what << ":\n" << im.run.output;
        EXPECT_NE(std::string::npos, im.run.output.find("refused: " + std::string(c.message)))
            << c.what << ":\n"
            << im.run.output;
        EXPECT_EQ(1, count_of(im.run.output, "rows refused")) << c.what << ":\n" << im.run.output;
        open_db db(im.out());
        EXPECT_TRUE(db.find("OAK")) << c.what;
        EXPECT_FALSE(db.find("BAD")) << c.what;
        for (const char* ident : c.kept) EXPECT_TRUE(db.find(ident)) << c.what << ": " << ident;
    }
}

// What stops the import: a missing file or column; the destination is left as it was.
TEST(Nasr, MissingFileOrColumnStopsTheImport) {
    struct {
        const char* what;
        const char* file;
        std::string text;  // "" removes the file
        const char* message;
    } cases[] = {
        {"no FIX_BASE", "FIX_BASE.csv", "", "FIX_BASE.csv: not found"},
        {"a header without NAV_TYPE", "NAV_BASE.csv", "\"EFF_DATE\",\"NAV_ID\"\n",
         "NAV_BASE.csv: no column NAV_TYPE"},
        {"an empty APT_RWY", "APT_RWY.csv", " ", "APT_RWY.csv: no header row"},
        {"WXL_SVC without WXL_BASE", "WXL_BASE.csv", "",
         "WXL_BASE.csv and WXL_SVC.csv come together"},
    };
    for (const auto& c : cases) {
        small_subscription sub(read_file(NASR + "/NAV_BASE.csv"));
        if (c.text.empty()) {
            fs::remove(sub.dir.file(c.file));
        } else {
            write_text(sub.dir.file(c.file), c.text);
        }
        temp_dir out{"nasr_out"};
        write_text(out.file("db/airfile.dat"), "old data");
        auto run = run_navimport({"--nasr", sub.dir.path(), "--out", out.file("db")});
        EXPECT_EQ(1, run.status) << c.what;
        EXPECT_NE(std::string::npos, run.output.find(c.message)) << c.what << ":\n" << run.output;
        EXPECT_EQ("old data", read_file(out.file("db/airfile.dat"))) << c.what;
    }
}

// What was written must also have been said: a report that the disk refuses fails.
TEST(Nasr, ReportLostOnAFullDiskFails) {
    temp_dir out{"nasr_full"};
    int status = -1;
    std::string said = test_common::shell_output(
        shell_quote(std::string(ZELM_BIN_DIR) + "/navimport") + " --nasr " + shell_quote(NASR) +
            " --out " + shell_quote(out.file("db")) + " 2>&1 >/dev/full",
        status);
    EXPECT_EQ(1, status) << said;
    EXPECT_NE(std::string::npos, said.find("navimport: cannot write the standard output")) << said;
}

TEST(Nasr, AllAirportsTakesPrivateFieldsHeliportsAndSeaplaneBases) {
    nasr_import im(NASR, {"--all-airports"});
    ASSERT_EQ(0, im.run.status) << im.run.output;
    open_db db(im.out());
    struct {
        const char* ident;
        const char* fac;
    } cases[] = {
        {"KNUQ", "AP "}, {"92CA", "AP "}, {"99CN", "AP "}, {"22CA", "AP "}, {"KOAK", "A  "}};
    for (const auto& c : cases) {
        auto r = db.find(c.ident);
        ASSERT_TRUE(r) << c.ident;
        EXPECT_EQ(c.fac, std::string(r->fac, 3)) << c.ident;
    }
    EXPECT_EQ(4419, db.find("99CN")->elev);
}

}  // namespace
