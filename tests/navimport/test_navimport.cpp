// navimport on small fixtures in the real formats: one case per mapping rule, the
// airway chaining, the refusals and what the destination keeps.
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>

#include "navimport_fixture.h"

namespace {

// Around San Francisco: the two real VORs, three made-up ones for the class and DME
// rules, four NDBs (one at an outer marker), an airport with two real runways and an
// ILS, and fixes on made-up airways.
xp_fixture base_fixture() {
    xp_fixture f;
    // Row codes: 1, 16 and 17 open an airport, a seaplane base and a heliport; 100, 101 and 102
    // are a land runway, a water runway and a helipad. KTST has the first five rows, which
    // ExistingDirectoryKeepsItsOtherFiles relies on when it cuts the list. TOOLNG has six
    // characters where an identifier has room for five.
    f.apt = {
        "1     13 1 0 KTST Test Field Intl",
        "100   60.96   1   1 0.00 1 2 1 10L  37.62872250 -122.39342127    0.00  262.13 3  0 0 1 "
        "28R  37.61351918 -122.35716907    0.00  103.94 3  2 1 1",
        "21   37.62713187 -122.38809462  2 117.90   3.00 10L PAPI-4L",
        "102 H1 37.70000000 -122.50000000 0.00 10.00 10.00 1 0 0 0.00 0",  // not a runway end
        "100   60.96   1   1 0.00 1 2 1 01R  37.60620279 -122.38114713  149.96    0.00 3  0 0 1 "
        "19L  37.62781186 -122.36681630    0.00    0.00 3  6 1 1",
        "1    500 0 0 KFAR Far Away",
        "100 30 1 0 0.25 0 0 0 18 45.00000000 -100.00000000 0 0 1 0 0 0 36 45.01000000 "
        "-100.00000000 0 0 1 0 0 0",
        "1     20 0 0 TOOLNG Too Long Identifier Field",
        "100 30 1 0 0.25 0 0 0 18 37.30000000 -122.10000000 0 0 1 0 0 0 36 37.31000000 "
        "-122.10000000 0 0 1 0 0 0",
        "1     10 0 0 NORW No Runways",
        "16     0 0 0 SEA1 Seaplane Base",
        "101 30.00 1 18 37.70000000 -122.30000000 36 37.71000000 -122.30000000",
        "17     10 0 0 HEL1 Heliport",
        "102 H1 37.80000000 -122.40000000 0.00 10.00 10.00 1 0 0 0.00 0",
    };
    // Row codes: 2 is an NDB, 3 a VOR, 4 a localizer, 7 an outer marker, 12 and 13 a DME. The DME
    // rows try the pairing distance: 0.005 degree of latitude puts AAA's 0.3 nm away, BBB's is 2
    // nm away and CCC's 0.06 nm. ND lies 0.0002 degree from the marker.
    f.nav = {
        "3  37.72591667 -122.22358333     13 11680 130   17.0 OAK  OAKLAND VORTAC",
        "3  37.61947222 -122.37388889      7 11580  40   17.0 SFO  SAN FRANCISCO VOR-DME",
        "3  38.00000000 -122.00000000    100 11300  25  -12.6 AAA  ALPHA VOR",
        "12 38.00500000 -122.00000000    100 11300  25    0.0 AAA  ALPHA VOR",
        "3  38.50000000 -122.00000000    100 11400  50   15.5 BBB  BRAVO VOR",
        "12 38.53333333 -122.00000000    100 11400  50    0.0 BBB  BRAVO VOR",
        "3  38.50000000 -121.00000000    100 11500 130    0.4 CCC  CHARLIE VOR",
        "13 38.50100000 -121.00000000    100 11500 130    0.0 CCC  CHARLIE TACAN",
        "2  37.40000000 -122.50000000      0   350  15    0.0 NA   NDB A NDB",
        "2  37.41000000 -122.50000000      0   351  25    0.0 NB   NDB B NDB",
        "2  37.42000000 -122.50000000      0   352  50    0.0 NC   NDB C NDB",
        "2  37.60000000 -122.60020000      0   353  75    0.0 ND   NDB D NDB",
        "2  37.43000000 -122.50000000      0   354  25    0.0 TOOLONG NDB E NDB",
        "7  37.60000000 -122.60000000      0     0   0  297.9 ---- KTST 28L OM",
        "4  37.62656900 -122.39377800      8 10955  18  297.932 ISFO KTST 28L ILS-cat-I",
    };
    // OAK repeats the VOR's name and position, LONLY lies on no airway, FOX has three letters and
    // TOOLONG1 eight. MOVED stands 0.01 degree south of where the airway row puts it, and ZULUU is
    // missing here although V2 goes there.
    f.fix = {
        " 37.000000 -122.000000 ALFAA", " 37.500000 -122.000000 BRAVO",
        " 37.500000 -121.500000 CHRLY", " 37.900000 -121.500000 DELTA",
        " 36.500000 -121.000000 ECHOO", " 36.600000 -121.000000 FOX",
        " 36.000000 -120.000000 XRAYY", " 36.200000 -120.000000 YANKE",
        " 36.400000 -120.000000 MOVED", " 37.725917 -122.223583 OAK",
        " 35.000000 -119.000000 LONLY", " 35.100000 -119.000000 TOOLONG1",
    };
    // After the two ends come level (1 low, 2 high), base, top and names. "V1-V3" puts one segment
    // on two airways. The V1 rows are out of order and ECHOO-FOX touches none of the others, so
    // chaining has to sort them and leave a gap; V2 branches at YANKE.
    f.awy = {
        "CHRLY  37.500000 -121.500000 DELTA  37.900000 -121.500000 1 050 180 V1",
        "ALFAA  37.000000 -122.000000 BRAVO  37.500000 -122.000000 1 045 180 V1-V3",
        "ECHOO  36.500000 -121.000000 FOX    36.600000 -121.000000 1 060 180 V1",
        "BRAVO  37.500000 -122.000000 CHRLY  37.500000 -121.500000 1 070 180 V1",
        "XRAYY  36.000000 -120.000000 YANKE  36.200000 -120.000000 1 080 180 V2",
        "YANKE  36.200000 -120.000000 ZULUU  36.300000 -120.000000 1 080 180 V2",
        "YANKE  36.200000 -120.000000 MOVED  36.410000 -120.000000 1 080 180 V2",
        "OAK    37.725917 -122.223583 ALFAA  37.000000 -122.000000 2 180 600 J9",
        "ALFAA  37.000000 -122.000000 BRAVO  37.500000 -122.000000 1 045 180 ABCDEFG",
    };
    return f;
}

// One fixed-width WXL location record.
std::string wxl_line(const std::string& ident, const std::string& lat, const std::string& lon,
                     const std::string& services) {
    // The fixed columns come to 59 characters and the services follow. The widths pad but do not
    // cut, so an ident, latitude or longitude longer than 5, 8 or 9 characters would shift all
    // that comes after it. 3743333N reads as 37 degrees 43 minutes 33.3 seconds north.
    char buf[200];
    std::snprintf(buf, sizeof buf, "%-5s%-8s%-9s%-26s%-2s%-3s%5d%c%s", ident.c_str(), lat.c_str(),
                  lon.c_str(), "TEST CITY", "CA", "", 10, 'S', services.c_str());
    return buf;
}

// A fixture imported once into a directory of its own.
struct imported {
    temp_dir dir;
    run_result run;
    std::string out() const { return dir.file("db"); }
    // The status is not checked here, as ASSERT cannot be used in a constructor; the tests assert
    // run.status before they open the database.
    imported(const xp_fixture& f, std::vector<std::string> extra = {}) {
        f.write(dir.file("xp"));
        std::vector<std::string> args = {"--xplane", dir.file("xp"), "--out", out()};
        args.insert(args.end(), extra.begin(), extra.end());
        run = run_navimport(args);
    }
};

std::string ident_of_ptr(int16_t ptr) {
    // Reads from the database open at the moment, so an open_db must be alive. "?" stands for a
    // pointer that cannot be read and makes the caller's comparison fail.
    nav_record r{};
    if (ap_read_ptr(r, ptr) != 0) return "?";
    return FIELD(r.ident);
}

// An airway's pieces as identifiers.
std::vector<std::vector<std::string>> pieces_by_ident(const awy_files& f, const std::string& name) {
    std::vector<std::vector<std::string>> out;
    for (const auto& piece : airway_pieces(f, name)) {
        out.emplace_back();
        for (int16_t p : piece) out.back().push_back(ident_of_ptr(p));
    }
    return out;
}

std::vector<std::string> reversed(std::vector<std::string> v) {
    std::reverse(v.begin(), v.end());
    return v;
}

// Positions are thousandths of an arc second, cut off and not rounded, west counted positive:
// 122.22358333 x 3,600,000 = 440,004,899.988 is stored as 440004899. Variation is in whole degrees
// with the sign opposite to nav.dat: 17.0 becomes -17 and 15.5 becomes -16.
TEST(NavimportFixture, NavaidClassesVariationAndDmePairing) {
    imported im(base_fixture());
    ASSERT_EQ(0, im.run.status) << im.run.output;
    open_db db(im.out());
    ASSERT_TRUE(db.ok());
    struct want {
        const char* ident;
        const char* fac;
        int freq;
        int var;
        uint8_t flags;
    };
    // In a VOR's class the second letter tells the pairing (D for DME, T for TACAN, blank for
    // none) and the third the range: 130 nm gives H, 40 L, 25 T and 50 U. An NDB has its range
    // letter second: 15 C, 25 L, 50 M and 75 H.
    const want cases[] = {
        {"OAK", "VTH", 11680, -17, NAV_FLAG_NFDC},  // VORTAC by name, 130 nm high
        {"SFO", "VDL", 11580, -17, NAV_FLAG_NFDC},  // VOR-DME by name, 40 nm low
        {"AAA", "VDT", 11300, 13, NAV_FLAG_NFDC},   // DME 0.3 nm away; 12.6 W rounds to 13
        {"BBB", "V U", 11400, -16, NAV_FLAG_NFDC},  // DME 2 nm away is not paired
        {"CCC", "VTH", 11500, 0, NAV_FLAG_NFDC},    // paired with a TACAN
        {"NA", "NC ", 350, 0, NAV_FLAG_NFDC},       // 15 nm compass locator
        {"NB", "NL ", 351, 0, NAV_FLAG_NFDC},
        {"NC", "NM ", 352, 0, NAV_FLAG_NFDC},
        {"ND", "NH ", 353, 0, NAV_FLAG_NFDC | NAV_FLAG_LOM},  // at the outer marker
    };
    for (const want& w : cases) {
        auto r = db.find(w.ident);
        ASSERT_TRUE(r) << w.ident;
        EXPECT_EQ(w.fac, std::string(r->fac, 3)) << w.ident;
        EXPECT_EQ(w.freq, r->freq) << w.ident;
        EXPECT_EQ(w.var, r->var) << w.ident;
        EXPECT_EQ(w.flags, r->flags) << w.ident;
        // The source number tells where a record came from: 62 here for navaids, 61 for airports,
        // 63 for fixes of fix.dat and 64 for points made from awy.dat.
        EXPECT_EQ(62, r->source) << w.ident;
    }
    auto oak = db.find("OAK");
    EXPECT_EQ("OAKLAND VORTAC", FIELD(oak->name));
    EXPECT_EQ(135813300, oak->lat);  // 37.72591667 N, truncated
    EXPECT_EQ(440004899, oak->lon);  // 122.22358333 W
    EXPECT_EQ(13, oak->elev);
    // TOOLO is what TOOLONG would be if cut to five characters; its absence shows that the row was
    // skipped, not shortened.
    EXPECT_FALSE(db.find("TOOLO"));
    EXPECT_NE(std::string::npos, im.run.output.find("navaids skipped, identifier too long"));
}

TEST(NavimportFixture, AirportsFromTheirRunways) {
    imported im(base_fixture());
    ASSERT_EQ(0, im.run.status) << im.run.output;
    open_db db(im.out());
    auto a = db.find("KTST");
    ASSERT_TRUE(a);
    EXPECT_EQ("A  ", std::string(a->fac, 3));
    EXPECT_EQ("Test Field Intl", FIELD(a->name));
    EXPECT_EQ(135428630, a->lat);  // the mean of the four runway ends
    // Each end is cut to whole units before the mean is taken, and the mean is cut again: the four
    // longitudes add up to 1762194791, a quarter of which is 440548697.75. The mean of the uncut
    // degrees would give 440548698.
    EXPECT_EQ(440548697, a->lon);
    // The longer runway counts; 01R/19L measures about 8,900 ft between its ends.
    EXPECT_NEAR(11845, a->runway, 1);  // 10L/28R from its ends, feet
    EXPECT_EQ(13, a->elev);
    // The ILS flag comes from the ISFO row of nav.dat, which names KTST as its airport.
    EXPECT_EQ(NAV_FLAG_NFDC | NAV_FLAG_ILS, a->flags);
    EXPECT_EQ(-17, a->var);  // SFO, the nearest VOR
    EXPECT_EQ(0, a->wx);     // no metar.dat, no WXL.txt
    EXPECT_EQ(61, a->source);
    auto far = db.find("KFAR");
    ASSERT_TRUE(far);
    EXPECT_EQ(0, far->var);  // no VOR within 150 nm
    EXPECT_EQ(NAV_FLAG_NFDC, far->flags);
    for (const char* gone : {"TOOLN", "NORW", "SEA1", "HEL1"}) EXPECT_FALSE(db.find(gone)) << gone;
    EXPECT_NE(std::string::npos, im.run.output.find("airports skipped, identifier too long"));
    EXPECT_NE(std::string::npos, im.run.output.find("airports skipped, no runway"));

    // The version is kept as a record under the ident "*****" and found by the same look-up; it
    // also counts towards the record limit.
    auto v = db.find("*****");
    ASSERT_TRUE(v);
    EXPECT_EQ("V3.3.0 2099.01", FIELD(v->name));
}

// The option lets rows 16 and 17 in. SEA1 takes its length from a water runway of 0.6 nm. HEL1 has
// a single point, so its runway length is 0 and its position needs no mean.
TEST(NavimportFixture, AllAirportsTakesSeaplaneBasesAndHeliports) {
    imported im(base_fixture(), {"--all-airports"});
    ASSERT_EQ(0, im.run.status) << im.run.output;
    open_db db(im.out());
    auto sea = db.find("SEA1");
    ASSERT_TRUE(sea);
    EXPECT_NEAR(3645, sea->runway, 1);  // 0.01 degree of latitude
    auto hel = db.find("HEL1");
    ASSERT_TRUE(hel);
    EXPECT_EQ(0, hel->runway);
    EXPECT_EQ(136080000, hel->lat);  // the helipad itself
    EXPECT_EQ(440640000, hel->lon);
}

TEST(NavimportFixture, FixesAndTheirAirwayUsage) {
    imported im(base_fixture());
    ASSERT_EQ(0, im.run.status) << im.run.output;
    open_db db(im.out());
    // The fixes on airway segments: MOVED from fix.dat 0.6 nm off the airway's point,
    // ZULUU (in no fix file) made at the airway's own position.
    EXPECT_EQ(10, ap_int_count());
    auto alfaa = db.find("ALFAA");
    ASSERT_TRUE(alfaa);
    EXPECT_EQ("I  ", std::string(alfaa->fac, 3));
    // ALFAA is on J9 (level 2) and on V1 and V3 (level 1), so both flags are set; BRAVO below is
    // on level 1 airways alone.
    EXPECT_EQ(NAV_FLAG_NFDC | NAV_FLAG_ER_HIGH | NAV_FLAG_ER_LOW, alfaa->flags);
    EXPECT_EQ(63, alfaa->source);
    EXPECT_EQ(133200000, alfaa->lat);
    EXPECT_EQ(439200000, alfaa->lon);
    auto bravo = db.find("BRAVO");
    EXPECT_EQ(NAV_FLAG_NFDC | NAV_FLAG_ER_LOW, bravo->flags);
    auto fox = db.find("FOX");
    ASSERT_TRUE(fox);
    // The five-letter names checked here get class I, the three-letter FOX gets W.
    EXPECT_EQ("W  ", std::string(fox->fac, 3));
    EXPECT_FALSE(db.find("LONLY"));
    auto moved = db.find("MOVED");
    ASSERT_TRUE(moved);
    EXPECT_EQ(131040000, moved->lat);  // 36.4 N as fix.dat has it, not awy.dat's 36.41
    EXPECT_EQ(63, moved->source);
    auto zulu = db.find("ZULUU");
    ASSERT_TRUE(zulu);
    EXPECT_EQ("I  ", std::string(zulu->fac, 3));
    EXPECT_EQ(130680000, zulu->lat);
    EXPECT_EQ(432000000, zulu->lon);
    EXPECT_EQ(64, zulu->source);
    EXPECT_EQ(NAV_FLAG_NFDC | NAV_FLAG_ER_LOW, zulu->flags);
    auto oak = db.find("OAK");
    EXPECT_EQ('V', oak->fac[0]);  // the fix of that name at the VOR was not taken
}

// The box reads south, west, north, east in degrees and applies to airports and navaids as well as
// to fixes: KFAR at 45 N and CCC at 38.5 N fall out.
TEST(NavimportFixture, AllFixesTakesTheRestInsideTheBox) {
    imported im(base_fixture(), {"--all-fixes", "--box", "34,-123,38,-118.5"});
    ASSERT_EQ(0, im.run.status) << im.run.output;
    open_db db(im.out());
    // The ten airway fixes, LONLY and this time the OAK fix too, which the import without
    // --all-fixes leaves out in favour of the VOR.
    EXPECT_EQ(12, ap_int_count());  // TOOLONG1 is skipped; ZULUU is made
    auto lonly = db.find("LONLY");
    ASSERT_TRUE(lonly);
    EXPECT_EQ(NAV_FLAG_NFDC, lonly->flags);
    EXPECT_TRUE(db.find("MOVED"));
    EXPECT_FALSE(db.find("KFAR"));  // outside the box
    EXPECT_FALSE(db.find("CCC"));   // 38.5 N
    EXPECT_NE(std::string::npos, im.run.output.find("fixes skipped, identifier too long"));
}

TEST(NavimportFixture, AirwaysChainedWithGapsAndDroppedSegments) {
    imported im(base_fixture());
    ASSERT_EQ(0, im.run.status) << im.run.output;
    open_db db(im.out());
    awy_files f;
    std::string error;
    ASSERT_TRUE(awy_read_files(im.out(), &f, &error)) << error;
    EXPECT_TRUE(awy_check(f, ap_nav_count(), ap_int_count()).empty());

    // Name index in byte order; the 7-character name is left out.
    std::vector<std::string> names;
    // names holds node numbers: each entry leads to the node that carries an airway's name, and
    // the airway's points follow from the next node on.
    for (int16_t h : f.names) names.push_back(awy_node_name(f.nodes[h]));
    EXPECT_EQ((std::vector<std::string>{"J9", "V1", "V2", "V3"}), names);
    EXPECT_NE(std::string::npos, im.run.output.find("airways skipped, name too long"));

    // V1: four segments out of order, two pieces joined by a gap.
    auto v1 = pieces_by_ident(f, "V1");
    ASSERT_EQ(2u, v1.size());
    const std::vector<std::string> main_piece = {"ALFAA", "BRAVO", "CHRLY", "DELTA"};
    // A chain may be stored from either end, so both directions pass; the order of the points
    // between them is fixed.
    EXPECT_TRUE(v1[0] == main_piece || v1[0] == reversed(main_piece)) << v1[0].front();
    const std::vector<std::string> spur = {"ECHOO", "FOX"};
    EXPECT_TRUE(v1[1] == spur || v1[1] == reversed(spur));

    // V2: no hole where an end is in no fix file (ZULUU) or 0.6 nm off (MOVED).
    EXPECT_EQ(
        (std::vector<std::vector<std::string>>{{"XRAYY", "YANKE", "ZULUU"}, {"YANKE", "MOVED"}}),
        pieces_by_ident(f, "V2"));
    // The three V2 segments all found their ends: MOVED by the nearby fix, ZULUU by a made one.
    // YANKE has three neighbours, so a single chain cannot hold V2 and the second piece starts at
    // YANKE again.
    EXPECT_NE(std::string::npos, im.run.output.find("airway ends taken from a fix within 5 nm"));
    EXPECT_NE(std::string::npos, im.run.output.find("intersections made at airway positions"));
    EXPECT_EQ(std::string::npos, im.run.output.find("airway segments dropped"));

    // J9 starts at the VORTAC, not at the fix of the same name.
    auto j9 = airway_pieces(f, "J9");
    ASSERT_EQ(1u, j9.size());
    ASSERT_EQ(2u, j9[0].size());
    int16_t oak_ptr = ident_of_ptr(j9[0][0]) == "OAK" ? j9[0][0] : j9[0][1];
    EXPECT_EQ("OAK", ident_of_ptr(oak_ptr));
    EXPECT_LT(oak_ptr, ap_nav_count());  // a navigation record

    // Segment fields: MEA forward and reverse = base, MAA = top (600 is stored as the
    // field's 511), length in whole nm; the gap and last flags.
    for (int16_t h : f.names) {
        std::string name = awy_node_name(f.nodes[h]);
        // Node h is the name, so the points start at h + 1. A node's figures describe the segment
        // to the next node. Reading k + 1 below is in order because the last node has left the
        // loop by then, and a node marked gap has no segment to describe. The loop relies on each
        // airway ending in a last node.
        for (size_t k = h + 1;; ++k) {
            const awy_node& n = f.nodes[k];
            if (n.is_last()) {
                EXPECT_FALSE(n.gap) << name;
                break;
            }
            if (n.gap) continue;
            std::string a = ident_of_ptr(n.ptr), b = ident_of_ptr(f.nodes[k + 1].ptr);
            // The two ends in alphabetical order, so a chain stored backwards gives the same key.
            std::string seg = a < b ? a + "-" + b : b + "-" + a;
            EXPECT_EQ(n.mea_fwd, n.mea_rev) << seg;
            if (seg == "ALFAA-BRAVO") {
                EXPECT_EQ(45, n.mea_fwd);
                EXPECT_EQ(180, n.maa);
                // Half a degree of latitude is 30 nm. V1 and V3 both hold this segment, so it is
                // checked on each.
                EXPECT_EQ(30, n.length);
            } else if (seg == "BRAVO-CHRLY") {
                EXPECT_EQ(70, n.mea_fwd);
                EXPECT_EQ(24, n.length);  // 23.8 nm
            } else if (seg == "ALFAA-OAK") {
                EXPECT_EQ(180, n.mea_fwd);
                EXPECT_EQ(AWY_ALT_MAX, n.maa);
            }
        }
    }
    // ALFAA (the first intersection) is on J9, V1 and V3: one chain through three nodes.
    const int16_t alfaa_ptr = ap_int_ptr(0);
    ASSERT_EQ("ALFAA", ident_of_ptr(alfaa_ptr));
    int chain = 0;
    // pts gives the first node at a record, next leads on to the nodes of the same record on other
    // airways, and -1 ends the chain.
    for (int16_t k = f.pts[alfaa_ptr]; k != -1; k = f.nodes[k].next) ++chain;
    EXPECT_EQ(3, chain);
}

// Weather services come from WXL.txt, given by --wxl with the services of each station, or from
// metar.dat beside the other input, a list of stations that sets SA alone. The two scopes close
// the first database before the second is opened.
TEST(NavimportFixture, WeatherFromWxlAndFromMetar) {
    xp_fixture fx = base_fixture();
    {
        temp_dir dir;
        fx.write(dir.file("xp"));
        // TST belongs to KTST although the names differ by the K. The line starting with *
        // continues the record before it and is no station. ZZZ lies where the fixture has
        // nothing, so it ends up in the count of locations without a record.
        write_text(dir.file("WXL.txt"),
                   wxl_line("TST", "3737083N", "12222296W", "FD FT NOTAM SA SD SYNS TWEB UA") +
                       "\n" + "*TST continuation record\n" +
                       wxl_line("OAK", "3743333N", "12213250W", "TWEB") + "\n" +
                       wxl_line("AAA", "3803000N", "12200000W", "METAR UA") + "\n" +
                       wxl_line("ZZZ", "3000000N", "12000000W", "SA") + "\n");
        auto run = run_navimport(
            {"--xplane", dir.file("xp"), "--out", dir.file("db"), "--wxl", dir.file("WXL.txt")});
        ASSERT_EQ(0, run.status) << run.output;
        open_db db(dir.file("db"));
        auto a = db.find("KTST");
        // SYNS sets no weather bit. TWEB sets none either: it is a flag of the record, as OAK
        // shows below.
        EXPECT_EQ(NAV_WX_SA | NAV_WX_FT | NAV_WX_UA | NAV_WX_NO | NAV_WX_FD | NAV_WX_SD, a->wx);
        auto oak = db.find("OAK");
        EXPECT_EQ(NAV_FLAG_NFDC | NAV_FLAG_TWEB, oak->flags);
        EXPECT_EQ(0, oak->wx);
        auto aaa = db.find("AAA");  // the VOR 3 nm from the station
        EXPECT_EQ(NAV_WX_SA | NAV_WX_UA, aaa->wx);
        EXPECT_NE(std::string::npos, run.output.find("weather locations without a record"));
    }
    {
        temp_dir dir;
        fx.write(dir.file("xp"));
        write_text(dir.file("xp/metar.dat"), "# stations\nKTST\nKXXX\n");
        auto run = run_navimport({"--xplane", dir.file("xp"), "--out", dir.file("db")});
        ASSERT_EQ(0, run.status) << run.output;
        open_db db(dir.file("db"));
        EXPECT_EQ(NAV_WX_SA, db.find("KTST")->wx);
        EXPECT_EQ(0, db.find("KFAR")->wx);
    }
}

// The source is removed last, so that the importer finds just the .gz. An ASSERT that fails here
// returns from this helper, not from the test, and leaves the uncompressed file in place.
void gzip_file(const std::string& from, const std::string& to) {
    std::string text = read_file(from);
    gzFile g = gzopen(to.c_str(), "wb");
    ASSERT_NE(nullptr, g);
    ASSERT_EQ(static_cast<int>(text.size()),
              gzwrite(g, text.data(), static_cast<unsigned>(text.size())));
    gzclose(g);
    fs::remove(from);
}

TEST(NavimportFixture, CompressedAndCrlfInputGiveTheSameRecords) {
    temp_dir dir;
    xp_fixture fx = base_fixture();
    fx.write(dir.file("xp"));
    for (const char* name : {"apt.dat", "nav.dat", "fix.dat", "awy.dat"}) {
        // The file is read whole before it is written back with \r\n line ends. Left unstripped,
        // the \r would cling to the last field of a row, such as an airway's name.
        std::string text = read_file(dir.file("xp/" + std::string(name))), crlf;
        for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
        write_text(dir.file("xp/" + std::string(name)), crlf);
        gzip_file(dir.file("xp/" + std::string(name)), dir.file("xp/" + std::string(name) + ".gz"));
    }
    auto run = run_navimport({"--xplane", dir.file("xp"), "--out", dir.file("db")});
    ASSERT_EQ(0, run.status) << run.output;
    imported plain(fx);
    ASSERT_EQ(0, plain.run.status);
    // Same files apart from the time stamps: compare the records field by field.
    std::vector<nav_record> a, b;
    // The ap_ functions take no database argument and work on the one that is open, so each list
    // is filled in a loop turn of its own. a belongs to the compressed input, b to the plain one.
    for (auto [path, list] : {std::pair{dir.file("db"), &a}, std::pair{plain.out(), &b}}) {
        open_db db(path);
        nav_record r{};
        ap_seek_nav(0);
        while (ap_next_nav(r) == AP_NEXT_OK) list->push_back(r);
        ap_seek_int(0);
        while (ap_next_int(r) == AP_NEXT_OK) list->push_back(r);
    }
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        // The two imports may fall into different seconds. With the stamps set to 0 the records
        // are encoded and compared as file bytes, which keeps any padding of the struct out of it.
        a[i].mtime = b[i].mtime = 0;
        uint8_t x[NAV_RECORD_SIZE], y[NAV_RECORD_SIZE];
        nav_record_encode(a[i], x);
        nav_record_encode(b[i], y);
        EXPECT_EQ(0, std::memcmp(x, y, NAV_RECORD_SIZE)) << FIELD(a[i].ident);
    }
    EXPECT_EQ(read_file(dir.file("db/airway.nod")), read_file(plain.out() + "/airway.nod"));
}

// A gzip file of several members is read as gunzip reads it, one member after the
// other, and what follows the last member is not taken for data.
TEST(NavimportFixture, GzipMembersFollowOneAnother) {
    temp_dir dir;
    xp_fixture fx = base_fixture();
    fx.write(dir.file("xp"));
    const std::string apt = read_file(dir.file("xp/apt.dat"));
    // The cut falls behind the first line end at or after the middle, so each member holds whole
    // lines and the second starts with a new row.
    const size_t half = apt.find('\n', apt.size() / 2) + 1;
    for (const std::string& part : {apt.substr(0, half), apt.substr(half)}) {
        // Mode "ab" appends: the second turn adds a gzip member behind the first instead of
        // replacing it.
        gzFile g = gzopen(dir.file("xp/apt.dat.gz").c_str(), "ab");
        ASSERT_NE(nullptr, g);
        ASSERT_EQ(static_cast<int>(part.size()),
                  gzwrite(g, part.data(), static_cast<unsigned>(part.size())));
        gzclose(g);
    }
    {
        // Plain text lacks the gzip signature. It must neither count as an error nor reach the
        // parser as a row.
        std::FILE* f = std::fopen(dir.file("xp/apt.dat.gz").c_str(), "ab");
        ASSERT_NE(nullptr, f);
        std::fputs("padding after the last member", f);
        std::fclose(f);
    }
    fs::remove(dir.file("xp/apt.dat"));
    auto run = run_navimport({"--xplane", dir.file("xp"), "--out", dir.file("db")});
    ASSERT_EQ(0, run.status) << run.output;
    imported plain(fx);
    ASSERT_EQ(0, plain.run.status);
    // The index is compared and not the records, which hold time stamps that may differ between
    // the two runs.
    EXPECT_EQ(read_file(plain.out() + "/airfile.ixx"), read_file(dir.file("db/airfile.ixx")));
}

// SOURCE_DATE_EPOCH fixes every record's time stamp: the same data give the same bytes.
TEST(NavimportFixture, SourceDateEpochGivesTheSameBytes) {
    temp_dir dir;
    base_fixture().write(dir.file("xp"));
    for (const char* out : {"db1", "db2"}) {
        auto run = run_program("navimport", {"--xplane", dir.file("xp"), "--out", dir.file(out)},
                               "SOURCE_DATE_EPOCH=1700000000");
        ASSERT_EQ(0, run.status) << run.output;
        if (std::string(out) == "db2") continue;
        sleep(1);  // a time stamp from the clock would now differ
    }
    for (const char* name : {"airfile.dat", "intfile.dat", "airfile.ixx", "airway.nod"})
        EXPECT_EQ(read_file(dir.file(std::string("db1/") + name)),
                  read_file(dir.file(std::string("db2/") + name)))
            << name;
    // A value that is no number stops the import instead of giving way to the clock, and the
    // message names the variable.
    auto bad = run_program("navimport", {"--xplane", dir.file("xp"), "--out", dir.file("db3")},
                           "SOURCE_DATE_EPOCH=yesterday");
    EXPECT_EQ(1, bad.status);
    EXPECT_NE(std::string::npos, bad.output.find("SOURCE_DATE_EPOCH"));
}

// Inputs that stop the import: the message names the file and line, the exit status is
// 1 and no database is left behind.
TEST(NavimportFixture, BadInputIsRefusedWithFileAndLine) {
    struct bad_case {
        const char* what;
        void (*spoil)(xp_fixture&, const std::string& dir);
        std::vector<std::string> extra;
        const char* message;
    };
    const bad_case cases[] = {
        {"latitude",
         [](xp_fixture& f, const std::string&) { f.fix[1] = " 3X.5 -122.0 BRAVO"; },
         {},
         "fix.dat line 5: bad latitude \"3X.5\""},
        {"short airway row",
         [](xp_fixture& f, const std::string&) {
             f.awy[0] = "CHRLY 37.5 -121.5 DELTA 37.9 -121.5 1 050";
         },
         {},
         "awy.dat line 4: expected 10 fields, found 8"},
        {"airway level",
         [](xp_fixture& f, const std::string&) {
             f.awy[0] = "CHRLY 37.5 -121.5 DELTA 37.9 -121.5 3 050 180 V1";
         },
         {},
         "awy.dat line 4: level 3, expected 1 or 2"},
        {"runway row first",
         [](xp_fixture& f, const std::string&) { f.apt.insert(f.apt.begin(), f.apt[1]); },
         {},
         "apt.dat line 4: runway row before any airport"},
        {"runway fields",
         [](xp_fixture& f, const std::string&) { f.apt[1] = "100 60.96 1 1"; },
         {},
         "apt.dat line 5: row 100 has 4 fields, needs 20"},
        {"nav frequency",
         [](xp_fixture& f, const std::string&) {
             // 1168O ends in the letter O. Reading just the leading digits would give 1168, so the
             // whole field has to be a number.
             f.nav[0] = "3  37.72591667 -122.22358333 13 1168O 130 17.0 OAK OAKLAND VORTAC";
         },
         {},
         "nav.dat line 4: bad frequency \"1168O\""},
        {"two signs",
         [](xp_fixture& f, const std::string&) {
             f.nav[0] = "3  37.72591667 -122.22358333 13 11680 130 +-17.0 OAK OAKLAND VORTAC";
         },
         {},
         "nav.dat line 4: bad variation or course \"+-17.0\""},
        {"version",
         [](xp_fixture&, const std::string& dir) {
             write_text(dir + "/xp/nav.dat", "I\n850 Version - old\n99\n");
         },
         {},
         "nav.dat line 2: version 850, expected 810"},
        {"missing file",
         [](xp_fixture&, const std::string& dir) { fs::remove(dir + "/xp/awy.dat"); },
         {},
         "no awy.dat or awy.dat.gz"},
        {"truncated gzip",
         [](xp_fixture&, const std::string& dir) {
             gzip_file(dir + "/xp/fix.dat", dir + "/xp/fix.dat.gz");
             std::string z = read_file(dir + "/xp/fix.dat.gz");
             // Half of the stream has a valid start but no end, so the error shows while reading
             // and not on opening.
             write_text(dir + "/xp/fix.dat.gz", z.substr(0, z.size() / 2));
         },
         {},
         "fix.dat.gz: read error"},
        {"wxl latitude",
         [](xp_fixture&, const std::string& dir) {
             write_text(dir + "/WXL.txt", wxl_line("TST", "37370X3N", "12222296W", "SA") + "\n");
         },
         {"--wxl", "WXL"},
         "WXL.txt line 1: bad latitude \"37370X3N\""},
        {"missing wxl",
         [](xp_fixture&, const std::string&) {},
         {"--wxl", "WXL"},
         "WXL.txt: cannot open"},
        {"box",
         [](xp_fixture&, const std::string&) {},
         {"--box", "40,-120,30,-110"},
         "--box needs"},
        {"argument", [](xp_fixture&, const std::string&) {}, {"--everything"}, "unknown argument"},
    };
    for (const bad_case& c : cases) {
        temp_dir dir;
        xp_fixture f = base_fixture();
        // Written before spoiling, because some spoilers delete or rewrite files that have to be
        // there.
        f.write(dir.file("xp"));
        c.spoil(f, dir.path());
        // Spoilers that edit the rows write the fixture again (the others edit files).
        xp_fixture again = base_fixture();
        // Writing each time would undo the spoilers that work on files, for example bring back the
        // awy.dat that was removed. A difference from a fresh fixture tells that rows were
        // changed.
        if (f.apt != again.apt || f.nav != again.nav || f.fix != again.fix || f.awy != again.awy) {
            f.write(dir.file("xp"));
        }
        std::vector<std::string> args = {"--xplane", dir.file("xp"), "--out", dir.file("db")};
        // Each case gets its own directory, unknown when the table is built, so the path of
        // WXL.txt is put in here.
        for (const std::string& e : c.extra) args.push_back(e == "WXL" ? dir.file("WXL.txt") : e);
        auto run = run_navimport(args);
        EXPECT_EQ(1, run.status) << c.what;
        EXPECT_NE(std::string::npos, run.output.find(c.message)) << c.what << ":\n" << run.output;
        EXPECT_FALSE(fs::exists(dir.file("db"))) << c.what;
        for (const auto& e : fs::directory_iterator(dir.path())) {
            EXPECT_EQ(std::string::npos, e.path().filename().string().find("navimport-"))
                << c.what << ": temporary directory left behind";
        }
    }
}

// More records, airway nodes and airways than the files hold: every count named, and
// the database already at the destination untouched.
TEST(NavimportFixture, LimitsAreRefusedWithTheCounts) {
    temp_dir dir;
    xp_fixture f;
    // With the version record this makes 23,002 records, two above the limit. The positions lie on
    // a grid of 200 to a row, so no two fixes coincide.
    const int fixes = 23001;
    for (int i = 0; i < fixes; ++i) {
        char row[64];
        std::snprintf(row, sizeof row, " %.6f %.6f %05d", 30.0 + (i / 200) * 0.05,
                      -100.0 - (i % 200) * 0.05, i);
        f.fix.push_back(row);
    }
    // 1,201 airways of 28 segments each, every one with segments of its own (airway a
    // runs from fix 19 a to fix 19 a + 28): 36,031 nodes.
    auto lat = [](int i) { return 30.0 + (i / 200) * 0.05; };
    // The same formulas as for the fix rows, so that an airway's end matches its fix and no
    // further intersection has to be made.
    auto lon = [](int i) { return -100.0 - (i % 200) * 0.05; };
    for (int a = 0; a < 1201; ++a) {
        // Neighbours share nine segments, but those between fixes 19 a + 9 and 19 a + 19 belong to
        // airway a alone, so none can be left out as a repeat of others. 28 segments need 29
        // points and a name, which is 30 nodes an airway or 36,030 together; the count expected
        // below is one more.
        for (int i = 19 * a; i < 19 * a + 28; ++i) {
            char row[160];
            std::snprintf(row, sizeof row, "%05d %.6f %.6f %05d %.6f %.6f 1 050 180 A%d", i, lat(i),
                          lon(i), i + 1, lat(i + 1), lon(i + 1), a);
            f.awy.push_back(row);
        }
    }
    f.write(dir.file("xp"));
    fs::create_directories(dir.file("db"));
    write_text(dir.file("db/airfile.dat"), "old data");
    auto run = run_navimport({"--xplane", dir.file("xp"), "--out", dir.file("db"), "--all-fixes"});
    EXPECT_EQ(1, run.status);
    // Three limits are exceeded at once, and one run must name them all. Node numbers are signed
    // 16-bit integers, hence the 32,767.
    EXPECT_NE(std::string::npos, run.output.find("23002 records")) << run.output;
    EXPECT_NE(std::string::npos, run.output.find("at most 23000 fit"));
    EXPECT_NE(std::string::npos, run.output.find("36031 airway nodes, at most 32767 fit"));
    EXPECT_NE(std::string::npos, run.output.find("1201 airways, at most 1200 fit"));
    EXPECT_EQ("old data", read_file(dir.file("db/airfile.dat")));
}

// One airway more than the name index holds, but one of them only repeats another's
// segment: that one gives up its name and everything fits.
TEST(NavimportFixture, AirwayRepeatingAnotherGivesUpItsNameToFit) {
    temp_dir dir;
    xp_fixture f;
    auto lat = [](int i) { return 30.0 + (i / 100) * 0.1; };
    auto lon = [](int i) { return -100.0 - (i % 100) * 0.1; };
    // One fix more than there are different segments: segment i runs from fix i to fix i + 1, so
    // the last, 1199, ends at F1200.
    for (int i = 0; i <= 1200; ++i) {
        char row[64];
        std::snprintf(row, sizeof row, " %.6f %.6f F%04d", lat(i), lon(i), i);
        f.fix.push_back(row);
    }
    auto segment = [&](int i, const std::string& name) {
        char row[160];
        std::snprintf(row, sizeof row, "F%04d %.6f %.6f F%04d %.6f %.6f 1 050 180 %s", i, lat(i),
                      lon(i), i + 1, lat(i + 1), lon(i + 1), name.c_str());
        f.awy.push_back(row);
    };
    for (int a = 0; a < 1200; ++a) segment(a, "A" + std::to_string(a));
    segment(7, "ZZ7");  // the segment of A7 once more
    f.write(dir.file("xp"));
    auto run = run_navimport({"--xplane", dir.file("xp"), "--out", dir.file("db")});
    ASSERT_EQ(0, run.status) << run.output;
    EXPECT_NE(std::string::npos,
              run.output.find("airways left out to fit the name index, flown on other airways"));
    awy_files files;
    std::string error;
    ASSERT_TRUE(awy_read_files(dir.file("db"), &files, &error)) << error;
    EXPECT_EQ(1200u, files.names.size());
    open_db db(dir.file("db"));
    // The segment F0007-F0008 is still there, under one of its two names.
    auto a7 = pieces_by_ident(files, "A7"), zz7 = pieces_by_ident(files, "ZZ7");
    EXPECT_EQ(1u, a7.size() + zz7.size());
    EXPECT_EQ((std::vector<std::string>{"F0007", "F0008"}), a7.empty() ? zz7[0] : a7[0]);
}

TEST(NavimportFixture, ExistingDirectoryKeepsItsOtherFiles) {
    imported im(base_fixture());
    ASSERT_EQ(0, im.run.status);
    write_text(im.out() + "/PLOVANE.CFG", "settings");
    write_text(im.out() + "/C172.dat", "aircraft");
    xp_fixture smaller = base_fixture();
    smaller.apt.resize(5);  // KTST alone
    smaller.write(im.dir.file("xp"));
    // The slash at the end must still lead to the same directory, now holding a database and two
    // files that are no output of the import.
    auto run = run_navimport({"--xplane", im.dir.file("xp"), "--out", im.out() + "/"});
    ASSERT_EQ(0, run.status) << run.output;
    EXPECT_EQ("settings", read_file(im.out() + "/PLOVANE.CFG"));
    EXPECT_EQ("aircraft", read_file(im.out() + "/C172.dat"));
    open_db db(im.out());
    EXPECT_TRUE(db.find("KTST"));
    // KFAR was in the first import; the new database replaces the old one and is not merged with
    // it.
    EXPECT_FALSE(db.find("KFAR"));
}

}  // namespace
