// The four codecs on routes made by code: names and their mending, what each format
// writes, and what the readers take and refuse.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "geo/geodesy.h"
#include "planner/exchange/exchange.h"
#include "planner/exchange/exchange_route.h"
#include "planner/exchange/xml.h"
#include "tests/exchange/exchange_fixture.h"

namespace {

using namespace xc_test;

// KSFO SFO V25 OSI V25 SAPID, direct MR, a lat/lon point, an RNAV point from SNS, KSNS,
// with the top of climb on the airway.
std::vector<waypoint> sample_route() {
    // Longitudes are written east positive, so -122 is west; point() negates them because the
    // waypoint stores west as positive.
    waypoint ksfo = point("KSFO", "A  ", 37.618806, -122.375417, VIA_DIRECT, "SAN FRANCISCO INTL");
    // KSFO keeps 13 feet as its own altitude. It comes out as 13.000000 in the .fms line and as
    // 4.0 metres in GPX.
    ksfo.altitude = 13;
    // The name says radial 090 while the fields below work out to 060. This shows which source a
    // format uses: the .fms and GPX tests expect SNS090020 from the name, the ICAO test SNS060020
    // from the fields.
    waypoint rnav = point("-RNAV", "RU ", 36.66, -121.20, VIA_DIRECT, "SNS090020");
    field_set(rnav.ref_ident, "SNS");
    field_set(rnav.ref_fac, "VLH");
    rnav.ref_var = -15;  // 15 degrees east: true 075 is magnetic 060
    rnav.radial = 75.0f;
    // Rounded to whole miles in the ICAO string: 20.2 becomes 020.
    rnav.ref_dist = 20.2f;
    std::vector<waypoint> r = {
        ksfo,
        point("SFO", "VLH", 37.619483, -122.373889),
        point("**TOC", "*TC", 37.50, -122.20, "V25   "),
        point("OSI", "VLH", 37.392500, -122.281300, "V25   "),
        point("SAPID", "I  ", 37.062700, -121.970300, "V25   "),
        point("MR", "NM ", 36.620750, -121.938639),
        point("-LTLN", "UW ", 36.50, -121.00, VIA_DIRECT, "Specified lat/lon"),
        rnav,
        point("KSNS", "A  ", 36.662778, -121.606389),
    };
    // Airports are passed over, so KSFO keeps its 13 feet and KSNS what waypoint_blank gave it.
    // The others are at the cruise altitude of the default plan.
    for (waypoint& w : r)
        if (w.fac[0] != 'A') w.altitude = 6500;
    return r;
}

// Exports a plan that is expected to succeed. A failure is recorded with its reason but does not
// stop the test, so the caller still gets whatever bytes there are. Pass `keep` when the list of
// renamed points is needed as well.
std::string exported(xc_format format, const xc_plan& plan, xc_output* keep = nullptr) {
    xc_output out;
    EXPECT_TRUE(xc_export(format, plan, out)) << out.error;
    if (keep) *keep = out;
    return out.bytes;
}

// Checks the name and the kind given to a waypoint for export. Published points keep their ident;
// points made in the planner are named by their entry text, their reference VOR or their position,
// in whichever form the waypoint can supply.
TEST(ExchangeNames, PointNamesByKind) {
    // "Unnamed RNAV" is a placeholder and not used as a name: with a reference VOR present, the
    // name is built from ident, magnetic radial and distance.
    waypoint unnamed = point("-RNAV", "RU ", 37.5, -122.0, VIA_DIRECT, "Unnamed RNAV");
    field_set(unnamed.ref_ident, "SFO");
    field_set(unnamed.ref_fac, "VLH");
    unnamed.ref_var = -14;
    unnamed.radial = 104.4f;  // magnetic 090.4
    // 24.6 rounds up to 025. With 104.4 - 14 = 90.4 rounded to 090, the name becomes SFO090025,
    // the same as the typed point's.
    unnamed.ref_dist = 24.6f;
    waypoint typed = point("-RNAV", "RU ", 37.5, -122.0);
    // Route entry names a typed RNAV point by the entry text, NUL-terminated in the field.
    std::memcpy(typed.name, "SFO090025 \0", 11);
    // The same placeholder name but no reference VOR, so the position has to serve: 37.5 north and
    // 122.0 west give 3730N12200W.
    waypoint no_ref = point("-RNAV", "RU ", 37.5, -122.0, VIA_DIRECT, "Unnamed RNAV");
    struct row {
        waypoint w;
        const char* name;
        xc_kind kind;
    } rows[] = {
        {point("KSFO", "A  ", 37.6, -122.4), "KSFO", XC_AIRPORT},
        {point("SFO", "VLH", 37.6, -122.4), "SFO", XC_VOR},
        {point("MR", "NM ", 36.6, -121.9), "MR", XC_NDB},
        {point("SAPID", "I  ", 37.1, -122.0), "SAPID", XC_FIX},
        {point("ZZZ", "P  ", 37.1, -122.0), "ZZZ", XC_FIX},
        {point("**TOC", "*TC", 37.5, -122.2), "TOC", XC_USER},
        {point("*RN05", "R  ", 37.5, -122.2), "RN05", XC_USER},
        {point("*VR02", "VLH", 37.5, -122.2), "VR02", XC_USER},  // a VOR's type, still ours
        {point("-LTLN", "UW ", 37.2, -122.4167, VIA_DIRECT, "Specified lat/lon"), "3712N12225W",
         XC_USER},
        {point("-LTLN", "UW ", 37.2, -122.4167, VIA_DIRECT, "HOME FARM"), "HOME FARM", XC_USER},
        {point("-RN2", "UW ", -33.95, 151.1833, VIA_DIRECT, "SFO  R090 OAK  R180"), "3357S15111E",
         XC_USER},
        {typed, "SFO090025", XC_USER},
        {unnamed, "SFO090025", XC_USER},
        {no_ref, "3730N12200W", XC_USER},
    };
    // Position names are degrees and whole minutes: 37.2 is 37 degrees 12 minutes, 122.4167 is 122
    // degrees 25.002 minutes, giving 3712N12225W. The -33.95 and 151.1833 row shows the other two
    // hemispheres, S and E. The markers '*' and '-' that lead an ident do not appear in the
    // exported name.
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(xc_point_name(r.w), r.name);
        EXPECT_EQ(xc_point_kind(r.w), r.kind);
    }
    // 59.6 minutes round up into the next degree.
    EXPECT_EQ(xc_lat_lon_name(deg(37.9934), -deg(-122.9999)), "3800N12300W");
}

// Lower case becomes upper case, characters other than letters and digits are dropped, and the
// rest is cut to the limit. A name with nothing left becomes WPT, so an identifier is not empty.
TEST(ExchangeNames, MendingRule) {
    struct row {
        const char* in;
        // Longest result allowed, in characters: the rows use 12 for identifiers and 25 for route
        // names, with one of 16 for the cut at a blank.
        std::size_t max;
        // When true, blanks survive, but runs shrink to one and the ends are trimmed. "  ksfo -
        // klax  " loses its dash, and the two blanks left in the middle become one.
        bool blanks;
        const char* out;
    } rows[] = {
        {"KSFO", 12, false, "KSFO"},
        {"sfo090025", 12, false, "SFO090025"},
        {"-RN2", 12, false, "RN2"},
        {"HOME FARM #2", 12, false, "HOMEFARM2"},
        {"ABCDEFGHIJKLMNOP", 12, false, "ABCDEFGHIJKL"},
        {"***", 12, false, "WPT"},
        {"", 12, false, "WPT"},
        {"  ksfo - klax  ", 25, true, "KSFO KLAX"},
        {"SFOLAX.ROU", 25, true, "SFOLAXROU"},
        {"A VERY LONG ROUTE NAME INDEED", 25, true, "A VERY LONG ROUTE NAME IN"},
        {"ENDS IN A BLANK          X", 16, true, "ENDS IN A BLANK"},
    };
    // The last row needs a second trim: collapsed to "ENDS IN A BLANK X" and cut at 16, it would
    // end in a blank, so 15 characters remain.
    for (const row& r : rows) EXPECT_EQ(xc_mend_name(r.in, r.max, r.blanks), r.out) << r.in;
}

// State codes map to country codes without regard to case, and a blank or unknown state gives an
// empty string. Cycle texts are taken either as a cycle number or as a date, which is placed in
// the 28-day cycle that contains it.
TEST(ExchangeNames, CountryCodesAndCycles) {
    EXPECT_EQ(xc_country_code("CA"), "K2");
    EXPECT_EQ(xc_country_code("ca"), "K2");
    EXPECT_EQ(xc_country_code("NV"), "K2");
    EXPECT_EQ(xc_country_code("WA"), "K1");
    EXPECT_EQ(xc_country_code("TX"), "K4");
    EXPECT_EQ(xc_country_code("NY"), "K6");
    EXPECT_EQ(xc_country_code("AK"), "PA");
    EXPECT_EQ(xc_country_code("HI"), "PH");
    EXPECT_EQ(xc_country_code("  "), "");
    EXPECT_EQ(xc_country_code("ZZ"), "");

    // Year and cycle number joined by a point: the century is dropped, and 2013.10 becomes 1310.
    EXPECT_EQ(xc_airac_cycle("2013.10"), "1310");
    EXPECT_EQ(xc_airac_cycle("1310"), "1310");
    // The first day of a cycle belongs to it, and the day before still belongs to the previous
    // one, even across the turn of the year.
    EXPECT_EQ(xc_airac_cycle("2020-01-02"), "2001");
    EXPECT_EQ(xc_airac_cycle("2020-01-01"), "1913");  // the last cycle of 2019
    EXPECT_EQ(xc_airac_cycle("2026-01-22"), "2601");
    EXPECT_EQ(xc_airac_cycle("2026/02/19"), "2602");
    EXPECT_EQ(xc_airac_cycle("NASR 2026-02-19"), "2602");
    // The cycle that starts on 19 February lasts 28 days and so runs through 18 March: this is its
    // last day, still 2602.
    EXPECT_EQ(xc_airac_cycle("2026-03-18"), "2602");
    EXPECT_EQ(xc_airac_cycle(""), "");
    // Two digits are neither a cycle number nor a date, so the result is empty instead of half a
    // cycle.
    EXPECT_EQ(xc_airac_cycle("cycle 13"), "");
}

// The line grammar: header lines, NUMENR equal to the point lines, six fields each.
TEST(ExchangeFms, LinesTypesAndVia) {
    std::string fms = exported(XC_FMS, plan_of(sample_route()));
    std::vector<std::string> lines = split(fms, '\n');
    // Guards the six header lines that are indexed next; a short file would otherwise be read past
    // its end.
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[0], "I");
    EXPECT_EQ(lines[1], "1100 Version");
    EXPECT_EQ(lines[2], "CYCLE 1310");
    EXPECT_EQ(lines[3], "ADEP KSFO");
    EXPECT_EQ(lines[4], "ADES KSNS");
    EXPECT_EQ(lines[5], "NUMENR 8");  // the top of climb is the log's, not a point to fly
    // split() drops the empty piece after a final line feed, so this is an exact count: six header
    // lines and eight points, with nothing after them.
    ASSERT_EQ(lines.size(), 6u + 8u);
    // Six fields parted by single blanks: type, ident, via, altitude, latitude, longitude. The
    // three numbers must have exactly six decimals, and a type outside the listed codes fails the
    // match.
    const std::regex row(
        R"(^(1|2|3|11|28) (\S+) (\S+) (-?\d+\.\d{6}) (-?\d+\.\d{6}) (-?\d+\.\d{6})$)");
    // The types seen here are 1 for an airport, 2 for an NDB, 3 for a VOR, 11 for an intersection
    // and 28 for a user point. In the via column the departure airport has ADEP, the destination
    // ADES, and a leg off airways DRCT.
    struct expect {
        const char* type;
        const char* id;
        const char* via;
    } rows[] = {
        {"1", "KSFO", "ADEP"},       {"3", "SFO", "DRCT"},  {"3", "OSI", "V25"},
        {"11", "SAPID", "V25"},      {"2", "MR", "DRCT"},   {"28", "3630N12100W", "DRCT"},
        {"28", "SNS090020", "DRCT"}, {"1", "KSNS", "ADES"},
    };
    for (int i = 0; i < 8; ++i) {
        std::smatch m;
        const std::string& line = lines[6 + i];
        ASSERT_TRUE(std::regex_match(line, m, row)) << line;
        EXPECT_EQ(m[1], rows[i].type) << line;
        EXPECT_EQ(m[2], rows[i].id) << line;
        EXPECT_EQ(m[3], rows[i].via) << line;
    }
    // The altitude is the point's own, not the plan's 6500. The coordinates return to the same six
    // decimals after their trip through the internal integer units.
    EXPECT_EQ(lines[6], "1 KSFO ADEP 13.000000 37.618806 -122.375417");
    EXPECT_EQ(lines[7], "3 SFO DRCT 6500.000000 37.619483 -122.373889");

    // Not starting or ending at an airport: DEP and DES with the points' IDs.
    std::vector<waypoint> r = sample_route();
    // Removing both airports leaves SFO at the start and the RNAV point at the end.
    r.erase(r.begin());
    r.pop_back();
    xc_plan plan = plan_of(r);
    // An unknown cycle must still give a CYCLE line with four digits, as the next check of 0000
    // shows.
    plan.cycle = "";
    lines = split(exported(XC_FMS, plan), '\n');
    EXPECT_EQ(lines[2], "CYCLE 0000");
    EXPECT_EQ(lines[3], "DEP SFO");
    EXPECT_EQ(lines[4], "DES SNS090020");
    // The first point no longer has the ADEP mark, which goes with an airport; a VOR at the start
    // is given DRCT.
    EXPECT_EQ(lines[6].substr(0, 10), "3 SFO DRCT");

    // An airport is on no airway: the point after it is flown to directly.
    std::vector<waypoint> from_field = {
        point("KSFO", "A  ", 37.6, -122.4), point("VTU", "VDH", 34.1, -119.0, "V27   "),
        point("LAX", "VTH", 33.9, -118.4, "V107  "), point("KLAX", "A  ", 33.9, -118.4)};
    // VTU carries V27 but follows KSFO, so its airway is replaced by DRCT. LAX follows VTU, which
    // can be on an airway, and keeps V107.
    lines = split(exported(XC_FMS, plan_of(from_field)), '\n');
    ASSERT_EQ(lines.size(), 6u + 4u);
    EXPECT_EQ(lines[7].substr(0, 10), "3 VTU DRCT");
    EXPECT_EQ(lines[8].substr(0, 10), "3 LAX V107");
}

// Each row pairs a route and an altitude with the complete ICAO string. The first item joins speed
// and level: 118 knots at 6500 feet is N0118A065.
TEST(ExchangeIcao, RouteStrings) {
    struct row {
        const char* what;
        std::vector<waypoint> route;
        uint16_t altitude;
        const char* icao;
    };
    std::vector<waypoint> sample = sample_route();
    // Drops the first and last airport. The string then ends in SNS060020 with no DCT after it,
    // since no destination airport follows.
    std::vector<waypoint> from_vor(sample.begin() + 1, sample.end() - 1);
    std::vector<waypoint> airports = {point("KSFO", "A  ", 37.6, -122.4),
                                      point("KOAK", "A  ", 37.7, -122.2)};
    // Two airways meet at SAPID, and an RNAV point lies on the way to XYZ. OSI is inside V25 and
    // disappears; SAPID stays because the airway changes there to V230.
    std::vector<waypoint> two_airways = {point("SFO", "VLH", 37.6, -122.4),
                                         point("OSI", "VLH", 37.4, -122.3, "V25   "),
                                         point("SAPID", "I  ", 37.1, -122.0, "V25   "),
                                         point("BASEC", "I  ", 36.7, -121.4, "V230  "),
                                         point("*VR01", "VLH", 37.0, -121.0, VIA_DIRECT),
                                         point("XYZ", "VLH", 36.0, -120.0, "V25   ")};
    // Entry 4 is *VR01, which has no distance set from its reference VOR. It is therefore written
    // as PXN itself, and XYZ after it is reached by DCT although it carries V25.
    field_set(two_airways[4].ref_ident, "PXN");
    std::vector<waypoint> filed = {
        point("KSFO", "A  ", 37.6, -122.4), point("SFO", "VLH", 37.6, -122.4),
        point("OSI", "VLH", 37.4, -122.3, "V25   "), point("PRB", "VTL", 35.7, -120.6, "V25   "),
        point("KPRB", "A  ", 35.7, -120.6, VIA_DIRECT)};
    // KOAK stands between two airway points. The V27 on VTU is dropped because an airway cannot
    // start at an airport, while V107 from VTU to LAX is kept.
    std::vector<waypoint> via_field = {
        point("KSFO", "A  ", 37.6, -122.4),          point("SFO", "VLH", 37.6, -122.4),
        point("KOAK", "A  ", 37.7, -122.2),          point("VTU", "VDH", 34.1, -119.0, "V27   "),
        point("LAX", "VTH", 33.9, -118.4, "V107  "), point("KLAX", "A  ", 33.9, -118.4)};
    // The level is in hundreds of feet, written with A for the lower altitudes and F at 18000:
    // 12450 is 124.5 hundreds and rounds to A125. An altitude of 0 means none was given and is
    // written VFR. The RNAV point uses 75 - 15 = 60 as its magnetic radial and 20.2 rounded to 20,
    // hence SNS060020.
    const row rows[] = {
        {"as a pilot files it", filed, 8500, "N0118A085 SFO V25 PRB DCT"},
        {"an airport in mid-route is on no airway", via_field, 8500,
         "N0118A085 SFO DCT KOAK DCT VTU V107 LAX DCT"},
        {"airway collapsed, top of climb left out, airports in items 13 and 16", sample, 6500,
         "N0118A065 SFO V25 SAPID DCT MR DCT 3630N12100W DCT SNS060020 DCT"},
        {"not from an airport", from_vor, 6500,
         "N0118A065 SFO V25 SAPID DCT MR DCT 3630N12100W DCT SNS060020"},
        {"airports only", airports, 6500, "N0118A065 DCT"},
        {"no altitude", airports, 0, "N0118VFR DCT"},
        {"flight level", airports, 18000, "N0118F180 DCT"},
        {"hundreds rounded", airports, 12450, "N0118A125 DCT"},
        {"airway after airway; an RNAV point on a VOR is the VOR; no airway from it", two_airways,
         4500, "N0118A045 SFO V25 SAPID V230 BASEC DCT PXN DCT XYZ"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(exported(XC_ICAO, plan_of(r.route, r.altitude)), r.icao);
    }

    // A VOR the pilot added to his database is known to no filing office: its position.
    xc_plan own = plan_of(filed, 8500);
    // Entry 2 is OSI, which joins SFO to PRB on V25. Unpublished, it cannot be on an airway, so
    // the legs on both sides become DCT. Its position, 37.4 and -122.3, is written 3724N12218W.
    own.points[2].published = false;
    EXPECT_EQ(exported(XC_ICAO, own), "N0118A085 SFO DCT 3724N12218W DCT PRB DCT");
}

// Children of an element, by local name, in order.
std::vector<std::string> child_names(const xmlNode* n) {
    std::vector<std::string> names;
    // libxml2 keeps the white space between elements as text nodes; they are passed over, so the
    // list can be compared with the expected elements directly.
    for (const xmlNode* c = n->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE) names.push_back(reinterpret_cast<const char*>(c->name));
    return names;
}

// Builds a plan with a repeated VOR and two points that would share a name, then checks the XML
// from the outside in: schema, root, waypoint table, renamed points, and last the link from the
// route to the table.
TEST(ExchangeFpl, ElementOrderTableAndRoute) {
    std::vector<waypoint> r = sample_route();
    r.push_back(point("SFO", "VLH", 37.619483, -122.373889));  // back to SFO: one table entry
    // Two lat/lon points in the same minute mend to one identifier: the later gets a suffix.
    r.push_back(point("-LTLN", "UW ", 36.501, -121.001, VIA_DIRECT, "Specified lat/lon"));
    xc_plan plan = plan_of(r);
    // The state is what the country code is derived from: CA on KSFO gives K2. The other points
    // keep the two blanks from plan_of and get an empty code.
    std::memcpy(plan.points[0].state, "CA", 2);
    // Lower case and '#' are not allowed in a route name, so this has to be mended, and the
    // mending must be reported.
    plan.name = "Bay tour #1";
    xc_output out;
    std::string fpl = exported(XC_FPL, plan, &out);
    EXPECT_EQ(schema_errors(fpl, "FlightPlanv1.xsd"), "");

    xml_doc doc;
    std::string error;
    // An assertion, as the root is dereferenced from here on.
    ASSERT_TRUE(doc.parse(fpl, error)) << error;
    const xmlNode* root = doc.root();
    ASSERT_TRUE(xml_is(root, "flight-plan"));
    // Checked before href is read: without a namespace the pointer would be null.
    ASSERT_NE(root->ns, nullptr);
    EXPECT_STREQ(reinterpret_cast<const char*>(root->ns->href),
                 "http://www8.garmin.com/xmlschemas/FlightPlan/v1");
    EXPECT_EQ(child_names(root), (std::vector<std::string>{"created", "waypoint-table", "route"}));
    EXPECT_EQ(xml_child_text(root, "created"), "2026-12-24T12:00:00Z");

    std::vector<xmlNode*> table = xml_children(xml_child(root, "waypoint-table"), "waypoint");
    // The table lists points in the order of their first appearance, which fixes the indices
    // below: 1 is SFO, 2 OSI, 5 the first lat/lon point and 8 the second. The later SFO adds no
    // entry.
    ASSERT_EQ(table.size(), 9u);  // 10 points to fly, SFO twice
    // The order counts, not just the presence: the schema defines these children as a sequence.
    EXPECT_EQ(child_names(table[0]), (std::vector<std::string>{"identifier", "type", "country-code",
                                                               "lat", "lon", "comment"}));
    EXPECT_EQ(xml_child_text(table[0], "comment"), "SAN FRANCISCO INTL");
    EXPECT_EQ(xml_child_text(table[0], "identifier"), "KSFO");
    EXPECT_EQ(xml_child_text(table[0], "type"), "AIRPORT");
    EXPECT_EQ(xml_child_text(table[0], "country-code"), "K2");
    EXPECT_EQ(xml_child_text(table[0], "lat"), "37.618806");
    EXPECT_EQ(xml_child_text(table[0], "lon"), "-122.375417");
    EXPECT_EQ(xml_child_text(table[1], "country-code"), "");  // no state in the record
    EXPECT_EQ(xml_child_text(table[2], "identifier"), "OSI");
    EXPECT_EQ(xml_child_text(table[5], "identifier"), "3630N12100W");
    EXPECT_EQ(xml_child_text(table[5], "type"), "USER WAYPOINT");
    EXPECT_EQ(xml_child_text(table[5], "comment"), "");  // its name says what it is
    // 36.501 and 121.001 differ from the first point by 0.06 minutes, so both round to
    // 3630N12100W. The final W gives way to the suffix 10, which keeps the identifier at twelve
    // characters.
    EXPECT_EQ(xml_child_text(table[8], "identifier"), "3630N1210010");
    // Compares the whole list, so a renaming that is not expected here fails the test too. The
    // pilot can learn from these entries what a point is called in the file.
    EXPECT_EQ(out.mended, (std::vector<std::string>{"3630N12100W -> 3630N1210010",
                                                    "Bay tour #1 -> BAY TOUR 1"}));

    const xmlNode* route = xml_child(root, "route");
    std::vector<std::string> route_children = child_names(route);
    // A name, an index and ten points. The second visit to SFO is a route point of its own, though
    // the table holds the VOR once.
    ASSERT_EQ(route_children.size(), 2u + 10u);
    EXPECT_EQ(route_children[0], "route-name");
    EXPECT_EQ(route_children[1], "flight-plan-index");
    EXPECT_EQ(xml_child_text(route, "route-name"), "BAY TOUR 1");
    EXPECT_EQ(xml_child_text(route, "flight-plan-index"), "1");
    // Every route point names exactly one table entry.
    for (const xmlNode* rp : xml_children(route, "route-point")) {
        // A route point refers to the table by identifier, type and country code together. No
        // match would be a broken reference, two an ambiguous one, so the count has to be exactly
        // one.
        int matches = 0;
        for (const xmlNode* e : table)
            matches +=
                xml_child_text(e, "identifier") == xml_child_text(rp, "waypoint-identifier") &&
                xml_child_text(e, "type") == xml_child_text(rp, "waypoint-type") &&
                xml_child_text(e, "country-code") == xml_child_text(rp, "waypoint-country-code");
        EXPECT_EQ(matches, 1) << xml_child_text(rp, "waypoint-identifier");
    }
}

// Follows the sample route into GPX: one route, named by its ends because the plan has no name,
// with a point for each place to fly to.
TEST(ExchangeGpx, RouteOfPoints) {
    xc_plan plan = plan_of(sample_route());
    std::string gpx = exported(XC_GPX, plan);
    // Validates against the schema before the details are looked at; an empty answer means that
    // the bytes are valid.
    EXPECT_EQ(schema_errors(gpx, "gpx11.xsd"), "");
    xml_doc doc;
    std::string error;
    ASSERT_TRUE(doc.parse(gpx, error)) << error;
    ASSERT_TRUE(xml_is(doc.root(), "gpx"));
    std::string version;
    ASSERT_TRUE(xml_attribute(doc.root(), "version", version));
    EXPECT_EQ(version, "1.1");
    EXPECT_STREQ(reinterpret_cast<const char*>(doc.root()->ns->href),
                 "http://www.topografix.com/GPX/1/1");
    const xmlNode* rte = xml_child(doc.root(), "rte");
    EXPECT_EQ(xml_child_text(rte, "name"), "KSFO KSNS");
    std::vector<xmlNode*> pts = xml_children(rte, "rtept");
    ASSERT_EQ(pts.size(), 8u);  // no top of climb
    // These are the children of a published point with a name. They too must come in the schema's
    // order.
    EXPECT_EQ(child_names(pts[0]), (std::vector<std::string>{"ele", "name", "desc", "type"}));
    std::string lat, lon;
    xml_attribute(pts[0], "lat", lat);
    xml_attribute(pts[0], "lon", lon);
    EXPECT_EQ(lat, "37.618806");
    EXPECT_EQ(lon, "-122.375417");
    // GPX heights are in metres: 13 feet times 0.3048 is 3.96, written with one decimal as 4.0.
    EXPECT_EQ(xml_child_text(pts[0], "ele"), "4.0");
    EXPECT_EQ(xml_child_text(pts[0], "desc"), "SAN FRANCISCO INTL");
    // With the top of climb left out, the RNAV point is number 6 here, not 7 as in the waypoint
    // list. Its entry text is used as its name.
    EXPECT_EQ(xml_child_text(pts[6], "name"), "SNS090020");
    EXPECT_EQ(xml_child(pts[6], "type"), nullptr);  // a user waypoint has no navaid type
}

// A plan without points is refused with a reason, and no bytes are left that a caller could write
// to a file.
TEST(ExchangeExport, EmptyRouteRefused) {
    xc_output out;
    EXPECT_FALSE(xc_export(XC_GPX, plan_of({}), out));
    EXPECT_EQ(out.error, "No route to export");
    EXPECT_TRUE(out.bytes.empty());
}

// The same text as UTF-16 with its byte-order mark, little- or big-endian.
std::string utf16(const std::string& ascii, bool little) {
    // The byte-order mark is U+FEFF, with its low byte first in the little-endian form.
    std::string s = little ? std::string("\xFF\xFE", 2) : std::string("\xFE\xFF", 2);
    // An ASCII character is one 16-bit unit with a zero high byte, so adding a zero byte is all
    // the conversion needed. The order of the two bytes follows the mark. Characters above 0x7F
    // would need more than this, so the input must be plain ASCII.
    for (char c : ascii) {
        if (little) {
            s += c;
            s += '\0';
        } else {
            s += '\0';
            s += c;
        }
    }
    return s;
}

// As tablet apps write them: UTF-16, <flight-data> and <aircraft> blocks, comments,
// country codes in the table that the route points leave empty.
const char APP_FPL[] = R"(<?xml version="1.0" encoding="utf-16"?>
<flight-plan xmlns="http://www8.garmin.com/xmlschemas/FlightPlan/v1">
  <file-description>exported</file-description>
  <created>2026-12-01T08:00:00Z</created>
  <aircraft><aircraft-tailnumber>N12345</aircraft-tailnumber></aircraft>
  <flight-data><etd-zulu>2026-12-01T09:00:00Z</etd-zulu><altitude-ft>6500</altitude-ft></flight-data>
  <waypoint-table>
    <waypoint><identifier>KSFO</identifier><type>AIRPORT</type><country-code>K2</country-code>
      <lat>37.618806</lat><lon>-122.375417</lon><comment>SAN FRANCISCO</comment><elevation>13</elevation></waypoint>
    <waypoint><identifier>SFO</identifier><type>VOR</type><country-code>K2</country-code>
      <lat>37.619483</lat><lon>-122.373889</lon></waypoint>
    <waypoint><identifier>HOMEFARM</identifier><type>USER WAYPOINT</type><country-code></country-code>
      <lat>37.2</lat><lon>-122.4167</lon></waypoint>
  </waypoint-table>
  <route>
    <route-name>KSFO HOME</route-name>
    <route-description>a test</route-description>
    <flight-plan-index>1</flight-plan-index>
    <route-point><waypoint-identifier>KSFO</waypoint-identifier><waypoint-type>AIRPORT</waypoint-type><waypoint-country-code></waypoint-country-code></route-point>
    <route-point><waypoint-identifier>SFO</waypoint-identifier><waypoint-type>VOR</waypoint-type><waypoint-country-code>K2</waypoint-country-code></route-point>
    <route-point><waypoint-identifier>HOMEFARM</waypoint-identifier><waypoint-type>USER WAYPOINT</waypoint-type></route-point>
  </route>
</flight-plan>
)";

// The least a reader must take: UTF-8 with a byte-order mark, no namespace, no
// <created>, no codes, no route name, no index, route points by identifier alone.
const char BARE_FPL[] =
    "\xEF\xBB\xBF<flight-plan><waypoint-table>"
    "<waypoint><identifier>KSFO</identifier><type>AIRPORT</type>"
    "<lat>37.618806</lat><lon>-122.375417</lon></waypoint>"
    "<waypoint><identifier>SFO</identifier><type>VOR</type>"
    "<lat>37.619483</lat><lon>-122.373889</lon></waypoint>"
    "<waypoint><identifier>HOMEFARM</identifier><type>USER WAYPOINT</type>"
    "<lat>+37.2</lat><lon>-122.4167</lon></waypoint>"
    "</waypoint-table><route>"
    "<route-point><waypoint-identifier>KSFO</waypoint-identifier></route-point>"
    "<route-point><waypoint-identifier>SFO</waypoint-identifier></route-point>"
    "<route-point><waypoint-identifier>HOMEFARM</waypoint-identifier>"
    "</route-point></route></flight-plan>";

// Two records, numbered in order by lookup_of: KSFO is pointer 1 and SFO pointer 2. The import
// tests rely on these numbers to tell which record was found.
xc_lookup bay_area() {
    return lookup_of({record("KSFO", "A  ", 37.618806, -122.375417, "CA"),
                      record("SFO", "VLH", 37.619483, -122.373889, "CA")});
}

// Reads the same three points from three encodings and expects the same result. The flight plan
// without namespace, types in the route or a route name shows how little is required of a file.
TEST(ExchangeImport, FplAsAppsWriteIt) {
    struct row {
        const char* what;
        std::string bytes;
        const char* route_name;
    } rows[] = {
        {"UTF-16 little-endian", utf16(APP_FPL, true), "KSFO HOME"},
        {"UTF-16 big-endian", utf16(APP_FPL, false), "KSFO HOME"},
        {"UTF-8 without the optional parts", BARE_FPL, ""},
    };
    for (const row& r : rows) {
        // Names the row in any failure message, since the checks below are the same for the three
        // files.
        SCOPED_TRACE(r.what);
        xc_import_result in;
        // The reason for a refusal is printed on failure. The test stops there, as there would be
        // no points to index.
        ASSERT_TRUE(xc_import(r.bytes, bay_area(), in)) << in.error;
        EXPECT_EQ(in.format, XC_FPL);
        EXPECT_EQ(in.route_name, r.route_name);
        ASSERT_EQ(in.points.size(), 3u);
        EXPECT_EQ(in.points[0].name, "KSFO");
        EXPECT_TRUE(in.points[0].found);
        // The fix comes from the look-up, not from the file: pointer 1 is the KSFO record of
        // bay_area.
        EXPECT_EQ(in.points[0].fix.ptr, 1);
        EXPECT_TRUE(in.points[1].found);
        EXPECT_EQ(in.points[1].fix.ptr, 2);
        EXPECT_EQ(in.points[2].name, "HOMEFARM");
        // No record has this name, so the point stays a user point with the position in the file.
        // The bare file writes its latitude as +37.2, so a leading plus sign has to be accepted.
        EXPECT_FALSE(in.points[2].found);
        EXPECT_EQ(in.points[2].lat, deg(37.2));
        // The file has east positive, the program west positive, so -122.4167 comes in as a
        // positive value.
        EXPECT_EQ(in.points[2].lon, -deg(-122.4167));
    }
}

TEST(ExchangeImport, GpxRouteElseWaypoints) {
    const std::string head =
        R"(<?xml version="1.0"?><gpx version="1.1" creator="t" xmlns="http://www.topografix.com/GPX/1/1">)";
    // The waypoints stand in the order SFO, KSFO, the opposite of the route that starts at KSFO.
    // The first name in the result therefore tells which of the two lists was read.
    const std::string wpts = R"(<wpt lat="37.619483" lon="-122.373889"><name>SFO</name></wpt>)"
                             R"(<wpt lat="37.618806" lon="-122.375417"><name>KSFO</name></wpt>)";
    const std::string rte =
        R"(<rte><name>Back</name><rtept lat="37.618806" lon="-122.375417"><name>KSFO</name></rtept>)"
        R"(<rtept lat="36.5" lon="-121.0"/></rte>)";
    xc_import_result in;
    // The waypoints come first in the file, yet the route is what must be taken.
    ASSERT_TRUE(xc_import(head + wpts + rte + "</gpx>", bay_area(), in)) << in.error;
    EXPECT_EQ(in.format, XC_GPX);
    EXPECT_EQ(in.route_name, "Back");
    ASSERT_EQ(in.points.size(), 2u);
    EXPECT_EQ(in.points[0].name, "KSFO");
    EXPECT_EQ(in.points[1].name, "3630N12100W");  // no name: the position names it
    EXPECT_FALSE(in.points[1].found);

    // A route without points does not count, so the waypoints are used in file order. `in` still
    // holds the earlier import: if the results were added and not replaced, there would be four
    // points.
    ASSERT_TRUE(xc_import(head + wpts + "<rte/></gpx>", bay_area(), in)) << in.error;
    ASSERT_EQ(in.points.size(), 2u);
    EXPECT_EQ(in.points[0].name, "SFO");
    EXPECT_EQ(in.points[1].name, "KSFO");

    // Names come into code page 437: e-acute is 0x82 there; what it lacks is '?'.
    ASSERT_TRUE(xc_import(
        head + "<wpt lat=\"1\" lon=\"2\"><name>Caf\xC3\xA9 \xE2\x82\xAC</name></wpt></gpx>",
        bay_area(), in));
    // The two UTF-8 bytes of the accented letter become one byte, and the three bytes of the euro
    // sign become one question mark. Length is thus counted in characters after the conversion.
    EXPECT_EQ(in.points[0].name, "Caf\x82 ?");
}

// A record is taken for a point when the identifiers agree and the two positions lie within one
// nautical mile. Otherwise the point keeps its own position and no record.
TEST(ExchangeImport, TakenWithinOneNauticalMile) {
    // Two NDBs share an identifier; the VOR is looked at from 0.9 and 1.1 nm north.
    xc_lookup db = lookup_of({record("MY", "NM ", 32.779864, -117.044919),
                              record("MY", "NL ", 39.169391, -121.609848),
                              record("SFO", "VLH", 37.619483, -122.373889)});
    // Makes a file with a single waypoint, so that each row depends on one name and one position.
    auto gpx = [](double lat, double lon, const char* name) {
        return "<gpx><wpt lat=\"" + xc_degrees(lat) + "\" lon=\"" + xc_degrees(lon) + "\"><name>" +
               name + "</name></wpt></gpx>";
    };
    // One minute of latitude is about a nautical mile, so 0.9 / 60 degrees is inside the limit and
    // 1.1 / 60 outside. The two MY records are far apart, and the position alone decides between
    // pointers 2 and 1. A longer name or one with a blank inside must not match SFO.
    struct row {
        double lat, lon;
        const char* name;
        bool found;
        int16_t ptr;
    } rows[] = {
        {39.169391, -121.609848, "MY", true, 2},
        {32.779864, -117.044919, "my", true, 1},
        {37.619483 + 0.9 / 60, -122.373889, "SFO", true, 3},
        {37.619483 + 1.1 / 60, -122.373889, "SFO", false, 0},
        {37.619483, -122.373889, "SFOX", false, 0},
        {37.619483, -122.373889, "SF O", false, 0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(std::string(r.name) + " " + std::to_string(r.lat));
        xc_import_result in;
        ASSERT_TRUE(xc_import(gpx(r.lat, r.lon, r.name), db, in)) << in.error;
        ASSERT_EQ(in.points.size(), 1u);
        EXPECT_EQ(in.points[0].found, r.found);
        // Without a match the pointer in the row is just a filler, so it is not compared.
        if (r.found) {
            EXPECT_EQ(in.points[0].fix.ptr, r.ptr);
        }
        // The name stays as it was written: "my" finds the MY record but is not turned into upper
        // case.
        EXPECT_EQ(in.points[0].name, r.name);
    }
}

// Each row is a file that must be turned down, with the start of the message that the pilot sees.
// Checked besides the text are its length and that no points remain in the result.
TEST(ExchangeImport, RefusalsWithTheirReasons) {
    // Wraps a table and a route in the outer elements, so that a row shows just the part that is
    // wrong.
    auto fpl = [](const std::string& table, const std::string& route) {
        return "<flight-plan xmlns=\"http://www8.garmin.com/xmlschemas/FlightPlan/v1\">"
               "<waypoint-table>" +
               table + "</waypoint-table><route>" + route + "</route></flight-plan>";
    };
    // Latitude and longitude are strings here, since some rows need text that is no number, such
    // as "37,5" or "nan".
    auto entry = [](const char* id, const char* lat, const char* lon) {
        return std::string("<waypoint><identifier>") + id + "</identifier><type>VOR</type><lat>" +
               lat + "</lat><lon>" + lon + "</lon></waypoint>";
    };
    auto point = [](const char* id) {
        return std::string("<route-point><waypoint-identifier>") + id +
               "</waypoint-identifier><waypoint-type>VOR</waypoint-type></route-point>";
    };
    // One point above the limit of 100; `hundred` below stands exactly on it. Together they fix
    // the boundary from both sides.
    std::string many = "<gpx><rte>";
    for (int i = 0; i < 101; ++i) many += "<rtept lat=\"37\" lon=\"-122\"/>";
    many += "</rte></gpx>";
    // Entities nested ten deep, each ten of the one below: 10^10 characters, unless the
    // parser refuses to expand them.
    std::string laughs = "<?xml version=\"1.0\"?><!DOCTYPE gpx [<!ENTITY e0 \"ha\">";
    // Each level refers ten times to the level below it, e1 to e0 up to e10 to e9, so a short file
    // stands for an enormous text.
    for (int i = 1; i <= 10; ++i) {
        laughs += "<!ENTITY e" + std::to_string(i) + " \"";
        for (int k = 0; k < 10; ++k) laughs += "&e" + std::to_string(i - 1) + ";";
        laughs += "\">";
    }
    laughs += "]><gpx><wpt lat=\"1\" lon=\"2\"><name>&e10;</name></wpt></gpx>";
    std::string hundred = "<gpx><rte>";
    for (int i = 0; i < 100; ++i) hundred += "<rtept lat=\"37\" lon=\"-122\"/>";
    hundred += "</rte></gpx>";

    struct row {
        const char* what;
        std::string bytes;
        const char* error;  // a prefix of the reason
    } rows[] = {
        {"empty file", "", "Not well-formed XML"},
        {"cut short", "<flight-plan><route>", "Not well-formed XML, line 1"},
        {"bad nesting", "<gpx>\n<rte></gpx>", "Not well-formed XML, line 2"},
        {"another document", "<kml/>", "Not a flight plan file this program reads"},
        {"entities expanding past any size", laughs, "The file declares entities"},
        {"a text of no format", "hello, world", "Not a flight plan format this program reads"},
        {"a route point naming no entry", fpl(entry("SFO", "37", "-122"), point("OAK")),
         "Route point OAK names no waypoint table entry"},
        {"a route point of another type",
         fpl(entry("SFO", "37", "-122") + entry("SFO", "38", "-122"),
             "<route-point><waypoint-identifier>SFO</waypoint-identifier>"
             "<waypoint-type>NDB</waypoint-type></route-point>"),
         ""},
        {"latitude out of range", fpl(entry("SFO", "91.0", "-122"), point("SFO")),
         "Latitude out of range for SFO"},
        {"longitude out of range", fpl(entry("SFO", "37", "-180.5"), point("SFO")),
         "Longitude out of range for SFO"},
        {"latitude no number", fpl(entry("SFO", "37,5", "-122"), point("SFO")),
         "Bad latitude for SFO"},
        {"longitude not a number", fpl(entry("SFO", "37", "nan"), point("SFO")),
         "Bad longitude for SFO"},
        {"no latitude", "<gpx><wpt lon=\"-122\"><name>SFO</name></wpt></gpx>",
         "No latitude for SFO"},
        {"no points", "<gpx><rte><name>x</name></rte></gpx>", "No route points in the file"},
        {"no route in a flight plan", fpl(entry("SFO", "37", "-122"), ""),
         "No route points in the file"},
        {"101 points", many, "101 route points: a route holds 100 at most"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        xc_import_result in;
        bool ok = xc_import(r.bytes, no_database(), in);
        // An empty text marks the row whose route point has the right identifier and a wrong type.
        // It is compared in full here, because every message begins with an empty prefix and the
        // general check would prove nothing.
        if (r.error[0] == '\0') {
            // Two entries of the one identifier and neither of the route point's type:
            // the identifier alone does not decide.
            EXPECT_FALSE(ok);
            EXPECT_EQ(in.error, "Route point SFO names no waypoint table entry");
            continue;
        }
        EXPECT_FALSE(ok);
        // Compares the prefix alone, since what follows, such as the parser's own words, may
        // differ.
        EXPECT_EQ(in.error.substr(0, std::strlen(r.error)), r.error) << in.error;
        // Keeps a message to 70 characters at most, even when it includes text from the parser or
        // the file.
        EXPECT_LE(in.error.size(), 70u);
        // A refusal leaves no half-read route behind, also when the fault lies in a later point or
        // in the count.
        EXPECT_TRUE(in.points.empty());
    }
    xc_import_result in;
    // The limit itself is allowed: 100 points are read and kept.
    EXPECT_TRUE(xc_import(hundred, no_database(), in)) << in.error;
    EXPECT_EQ(in.points.size(), 100u);
}

// The parser fetches nothing and expands no outside entity, whatever the file asks.
TEST(ExchangeImport, NoOutsideEntities) {
    test_common::temp_dir dir("xc_entity");
    // The file really exists, so an entity that was followed would bring this text into the name.
    // A missing file would make the test pass for the wrong reason.
    test_common::write_file(dir.file("secret"), "TOPSECRET");
    std::string bytes = "<?xml version=\"1.0\"?><!DOCTYPE gpx [<!ENTITY s SYSTEM \"file://" +
                        dir.file("secret") +
                        "\">]><gpx><wpt lat=\"1\" lon=\"2\"><name>A&s;</name></wpt></gpx>";
    xc_import_result in;
    // Both outcomes are accepted: a refusal, or a point whose name does not contain the text. The
    // test is about what must not happen, not about the message.
    if (xc_import(bytes, no_database(), in)) {
        ASSERT_EQ(in.points.size(), 1u);
        EXPECT_EQ(in.points[0].name.find("TOPSECRET"), std::string::npos);
    }
}

// The formats that the test of computed points goes through. A format added to the exporter has to
// be added here as well, or that test will not cover it.
const xc_format ALL_FORMATS[] = {XC_GPX, XC_FPL,  XC_FMS,    XC_ICAO,
                                 XC_PLN, XC_FGFS, XC_LNMPLN, XC_KML};

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// A fix the pilot added with F9 (type W, no published data) between two published points:
// every format writes it as a user waypoint at its coordinates, under a name it allows.
TEST(ExchangeUserWaypoints, PilotsFixGoesAsAUserWaypointInEveryFormat) {
    // The pilot's point has V25 on the leg to it and on the leg from it, so the loss of the airway
    // can be seen on both sides.
    std::vector<waypoint> r = {point("KSFO", "A  ", 37.618806, -122.375417),
                               point("MY-PT", "W  ", 37.1, -122.0, "V25   "),
                               point("SFO", "VLH", 37.619483, -122.373889, "V25   "),
                               point("KSNS", "A  ", 36.662778, -121.606389)};
    for (waypoint& w : r) w.altitude = 6500;
    xc_plan plan = plan_of(r);
    // Marks the point as the pilot's own. With the state set on the next line it would otherwise
    // be open to the country code K2, which the FPL row requires to be absent.
    plan.points[1].published = false;
    std::memcpy(plan.points[1].state, "CA", 2);
    struct row {
        xc_format format;
        std::vector<std::string> present;
        // Text that would show the point as a published fix or keep it on its airway, such as an
        // intersection type, a region or an airway element.
        std::vector<std::string> absent;
        // True where the format does not allow the dash, so that MY-PT goes out as MYPT and the
        // change is reported. GPX and KML keep the dash, and the ICAO string uses the position, so
        // nothing is renamed there.
        bool renamed;
    } rows[] = {
        {XC_FPL,
         {"<identifier>MYPT</identifier>\n      <type>USER WAYPOINT</type>\n      "
          "<country-code></country-code>\n      <lat>37.100000</lat>\n      "
          "<lon>-122.000000</lon>"},
         {"<type>INT</type>", "K2"},
         true},
        {XC_FMS,
         {"28 MYPT DRCT 6500.000000 37.100000 -122.000000\n", "3 SFO DRCT "},
         {"11 "},
         true},
        {XC_GPX,
         {"<rtept lat=\"37.100000\" lon=\"-122.000000\">\n      <ele>1981.2</ele>\n      "
          "<name>MY-PT</name>\n    </rtept>"},
         {"INT"},
         false},
        {XC_PLN,
         {"<ATCWaypoint id=\"MYPT\">\n      <ATCWaypointType>User</ATCWaypointType>\n      "
          "<WorldPosition>N37\xC2\xB0 6' 0.00\",W122\xC2\xB0 0' 0.00\",+006500.00"
          "</WorldPosition>\n"
          "    </ATCWaypoint>"},
         {"Intersection", "<ATCAirway>"},
         true},
        {XC_FGFS,
         {"<type type=\"string\">basic</type>\n      <ident type=\"string\">MYPT</ident>\n      "
          "<lon type=\"double\">-122.000000</lon>\n      <lat type=\"double\">37.100000</lat>"},
         {"airway"},
         true},
        {XC_LNMPLN,
         {"<Ident>MYPT</Ident>\n        <Type>USER</Type>\n        "
          "<Pos Lon=\"-122.000000\" Lat=\"37.100000\" Alt=\"6500\"/>"},
         {"WAYPOINT", "<Airway>", "<Region>"},
         true},
        {XC_KML,
         {"<name>MY-PT</name>\n      <description>User waypoint, 6500 ft</description>",
          "-122.000000,37.100000,1981.2"},
         {"Intersection"},
         false},
        {XC_ICAO, {"N0118A065 3706N12200W DCT SFO DCT"}, {"MY"}, false},
    };
    for (const row& rw : rows) {
        SCOPED_TRACE(xc_format_name(rw.format));
        xc_output out;
        std::string bytes = exported(rw.format, plan, &out);
        // The expected pieces include line breaks and indentation, so a change of layout in a
        // writer fails here as well. The full output is printed to make this visible.
        for (const std::string& p : rw.present) EXPECT_TRUE(has(bytes, p)) << p << "\n" << bytes;
        for (const std::string& a : rw.absent) EXPECT_FALSE(has(bytes, a)) << a << "\n" << bytes;
        // Just these two formats have a schema to be checked against; for the others the pointer
        // stays null.
        const char* schema = rw.format == XC_FPL   ? "FlightPlanv1.xsd"
                             : rw.format == XC_GPX ? "gpx11.xsd"
                                                   : nullptr;
        if (schema != nullptr) {
            EXPECT_EQ(schema_errors(bytes, schema), "");
        }
        // Looks for this one entry, not for an empty list, so other renamings in the same export
        // do not disturb the check.
        bool renamed =
            std::find(out.mended.begin(), out.mended.end(), "MY-PT -> MYPT") != out.mended.end();
        EXPECT_EQ(renamed, rw.renamed);
    }
}

// The top of climb and descent are the log's: no format writes them, and a leg keeps
// its airway across them (SFO V25 OSI, the top of climb, V25 SAPID).
TEST(ExchangeExport, NoComputedPointAndTheAirwayKeptAcrossIt) {
    // One computed point lies in the middle of the airway and one on a direct leg, so both cases
    // are covered by one route.
    std::vector<waypoint> r = {point("SFO", "VLH", 37.619483, -122.373889),
                               point("OSI", "VLH", 37.392500, -122.281300, "V25   "),
                               point("**TOC", "*TC", 37.30, -122.20, "V25   "),
                               point("SAPID", "I  ", 37.062700, -121.970300, "V25   "),
                               point("**TOD", "*TD", 37.00, -121.90),
                               point("MR", "NM ", 36.620750, -121.938639)};
    xc_plan plan = plan_of(r);
    for (xc_format format : ALL_FORMATS) {
        SCOPED_TRACE(xc_format_name(format));
        std::string bytes = exported(format, plan);
        // The whole output is searched, so the names may not turn up in a comment or description
        // either.
        EXPECT_FALSE(has(bytes, "TOC")) << bytes;
        EXPECT_FALSE(has(bytes, "TOD")) << bytes;
    }
    std::string fms = exported(XC_FMS, plan);
    // Six points less the two computed ones; the count line must agree with the points written.
    EXPECT_TRUE(has(fms, "NUMENR 4\n")) << fms;
    // SAPID follows OSI in the file and still has V25. Had the top of climb broken the airway,
    // this would be DRCT.
    EXPECT_TRUE(has(fms, "\n11 SAPID V25 ")) << fms;
    EXPECT_TRUE(has(exported(XC_PLN, plan),
                    "<ATCWaypoint id=\"SAPID\">\n      "
                    "<ATCWaypointType>Intersection</ATCWaypointType>"));
    // OSI is inside V25 and is left out. The route starts and ends away from airports, so there is
    // no DCT at either end.
    EXPECT_EQ(exported(XC_ICAO, plan), "N0118A065 SFO V25 SAPID DCT MR");
    // A route of nothing but computed points has nothing to fly.
    xc_output out;
    // Entries 2 and 4 are the top of climb and the top of descent. The list is not empty, but
    // after they are left out there is nothing to write, so the refusal has to come after that
    // step.
    EXPECT_FALSE(xc_export(XC_GPX, plan_of({r[2], r[4]}), out));
    EXPECT_EQ(out.error, "No route to export");
}

// Points named TOC and TOD in another program's file are the pilot's: all are kept.
TEST(ExchangeImport, KeepsEveryPointItReads) {
    const std::string gpx =
        "<gpx><rte><rtept lat=\"37.461\" lon=\"-122.115\"><name>KPAO</name></rtept>"
        "<rtept lat=\"37.3\" lon=\"-122.0\"><name>TOC</name></rtept>"
        "<rtept lat=\"36.9\" lon=\"-121.8\"><name>TOD</name></rtept>"
        "<rtept lat=\"36.662778\" lon=\"-121.606389\"><name>KSNS</name></rtept></rte></gpx>";
    xc_import_result in;
    ASSERT_TRUE(xc_import(gpx, no_database(), in)) << in.error;
    // Four points in, four out: the export leaves out computed points, the import drops nothing by
    // name.
    ASSERT_EQ(in.points.size(), 4u);
    EXPECT_EQ(in.points[1].name, "TOC");
    EXPECT_EQ(in.points[2].name, "TOD");
}

// The cruise altitude a plan names comes back with it; each export writes its own where
// the format has a place.
TEST(ExchangeAltitudes, CruiseAltitudeBothWays) {
    // Both directions in one test: first the altitude in what is written, then the altitude read
    // from files of several formats.
    xc_plan plan = plan_of(sample_route(), 6500, 118);
    struct out_row {
        xc_format format;
        const char* text;
    } outs[] = {
        {XC_PLN, "<CruisingAlt>6500</CruisingAlt>"},
        {XC_FGFS,
         "<cruise>\n    <altitude-ft type=\"int\">6500</altitude-ft>\n    "
         "<knots type=\"int\">118</knots>\n  </cruise>"},
        {XC_LNMPLN, "<CruisingAlt>6500</CruisingAlt>\n      <CruisingAltF>6500</CruisingAltF>"},
        {XC_ICAO, "N0118A065 "},
        {XC_FMS, "3 SFO DRCT 6500.000000 "},
        {XC_GPX, "<ele>1981.2</ele>"},
    };
    // Some formats have one field for the plan, others repeat the altitude at each point. In GPX,
    // 6500 feet appears at the points as 6500 * 0.3048 = 1981.2 metres.
    for (const out_row& o : outs)
        EXPECT_TRUE(has(exported(o.format, plan), o.text)) << xc_format_name(o.format);

    struct in_row {
        const char* what;
        std::string bytes;
        uint16_t altitude;
    } ins[] = {
        {"ForeFlight's altitude-ft", utf16(APP_FPL, true), 6500},
        {".fms: the highest point",
         "I\n1100 Version\nCYCLE 1310\nADEP KSFO\nADES KSNS\nNUMENR 3\n"
         "1 KSFO ADEP 13.000000 37.618806 -122.375417\n"
         "3 SFO DRCT 8500.000000 37.619483 -122.373889\n"
         "1 KSNS ADES 140.000000 36.662778 -121.606389\n",
         8500},
        {".pln CruisingAlt",
         "<SimBase.Document><FlightPlan.FlightPlan><CruisingAlt>7500</CruisingAlt>"
         "<ATCWaypoint id=\"KSFO\"><WorldPosition>N37* 37' 7.70\",W122* 22' 31.50\",+000013.00"
         "</WorldPosition></ATCWaypoint></FlightPlan.FlightPlan></SimBase.Document>",
         7500},
        {"FlightGear flight level",
         "<PropertyList><version>2</version><cruise><flight-level>95</flight-level></cruise>"
         "<route><wp><type>basic</type><lat>37</lat><lon>-122</lon></wp></route></PropertyList>",
         9500},
        {"ICAO level", "N0120A085 3630N12100W", 8500},
        {"GPX: none", "<gpx><wpt lat=\"1\" lon=\"2\"/></gpx>", 0},
    };
    // The .fms file has no cruise field, so the highest of 13, 8500 and 140 is taken. A flight
    // level is in hundreds: 95 becomes 9500. Zero says that the file named no altitude.
    for (const in_row& r : ins) {
        SCOPED_TRACE(r.what);
        xc_import_result in;
        ASSERT_TRUE(xc_import(r.bytes, no_database(), in)) << in.error;
        EXPECT_EQ(in.altitude, r.altitude);
    }
}

// Files of the other programs, as they write them, and what each reader refuses.
TEST(ExchangeImport, SimulatorPlansAndTheirRefusals) {
    // Accepted files and refused ones share a table. The accepted rows show what is passed over:
    // tabs, DOS line ends, procedure lines and a runway leg without a position. The refused rows
    // have an unsupported version, a wrong count or a missing position.
    struct row {
        const char* what;
        std::string bytes;
        xc_format format;
        std::vector<std::string> names;  // or, when empty, the refusal in `error`
        const char* error;
    } rows[] = {
        {".fms with DOS line ends, tabs and procedure lines",
         "I\r\n1100 Version\r\nCYCLE 2602\r\nADEP KSFO\r\nDEPRWY RW28L\r\nSID SSTIK4\r\n"
         "ADES KSNS\r\nNUMENR 3\r\n1\tKSFO\tADEP\t13.0\t37.618806\t-122.375417\r\n"
         "28 HOME DRCT 6500 36.5 -121.0\r\n1 KSNS ADES 140 36.662778 -121.606389\r\n",
         XC_FMS,
         {"KSFO", "HOME", "KSNS"},
         ""},
        {".fms version 3",
         "I\n3 version\n1\n0 KSFO 0.0 37.6 -122.4\n",
         XC_FMS,
         {},
         "X-Plane .fms version 3 is not supported"},
        {".fms NUMENR short",
         "I\n1100 Version\nNUMENR 2\n28 A DRCT 0 37 -122\n",
         XC_FMS,
         {},
         "X-Plane .fms: NUMENR does not match"},
        {".fms bad latitude",
         "I\n1100 Version\nNUMENR 1\n28 A DRCT 0 97 -122\n",
         XC_FMS,
         {},
         "Latitude out of range for A"},
        {".pln of FSX with its comment and CRLF",
         "<?xml version=\"1.0\"?>\r\n<SimBase.Document Type=\"AceXML\" version=\"1,0\">\r\n"
         "<Descr>AceXML Document</Descr><!-- made by hand -->\r\n<FlightPlan.FlightPlan>"
         "<Title>EGHJ to EGPC</Title><ATCWaypoint id=\"EGHJ\"><ATCWaypointType>Airport"
         "</ATCWaypointType><WorldPosition>N50\xC2\xB0 40' 40.00\",W1\xC2\xB0 6' 34.00\","
         "+000053.00</WorldPosition></ATCWaypoint><ATCWaypoint id=\"SAM\"><ATCWaypointType>VOR"
         "</ATCWaypointType><WorldPosition>N50\xC2\xB0 57' 18.00\",W1\xC2\xB0 20' 42.00\","
         "+000000.00</WorldPosition><ATCAirway>R41</ATCAirway></ATCWaypoint>"
         "</FlightPlan.FlightPlan></SimBase.Document>",
         XC_PLN,
         {"EGHJ", "SAM"},
         ""},
        {".pln of the MSFS 2024 EFB, no positions",
         "<SimBase.Document><FlightPlan.FlightPlan><ATCWaypoint><ATCWaypointType>VOR"
         "</ATCWaypointType><ICAO><ICAORegion>K5</ICAORegion><ICAOIdent>JOT</ICAOIdent></ICAO>"
         "</ATCWaypoint></FlightPlan.FlightPlan></SimBase.Document>",
         XC_PLN,
         {},
         "No position for JOT in the .pln file"},
        {"FlightGear version 1",
         "<PropertyList><route><wp><ident>KSFO</ident><latitude-deg>37.618806</latitude-deg>"
         "<longitude-deg>-122.375417</longitude-deg></wp></route></PropertyList>",
         XC_FGFS,
         {"KSFO"},
         ""},
        {"FlightGear version 2 with a runway leg",
         "<PropertyList><version type=\"int\">2</version><route>"
         "<wp><type>runway</type><icao>KSFO</icao><ident>28L</ident></wp>"
         "<wp n=\"1\"><type>navaid</type><ident>SFO</ident><lon>-122.373889</lon>"
         "<lat>37.619483</lat></wp></route></PropertyList>",
         XC_FGFS,
         {"SFO"},
         ""},
        {"FlightGear version 3",
         "<PropertyList><version>3</version><route/></PropertyList>",
         XC_FGFS,
         {},
         "FlightGear plan version 3 is not supported"},
        {"FlightGear navaid without a position",
         "<PropertyList><version>2</version><route><wp><type>navaid</type><ident>SFO</ident>"
         "</wp></route></PropertyList>",
         XC_FGFS,
         {},
         "No position for SFO in the FlightGear plan"},
        {"Little Navmap", "<LittleNavmap/>", XC_GPX, {}, "Little Navmap .lnmpln files are not"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        xc_import_result in;
        bool ok = xc_import(r.bytes, no_database(), in);
        // For a refused file the format in the row has no meaning and is not compared, as no plan
        // was read.
        if (r.names.empty()) {
            EXPECT_FALSE(ok);
            EXPECT_EQ(in.error.substr(0, std::strlen(r.error)), r.error) << in.error;
            continue;
        }
        ASSERT_TRUE(ok) << in.error;
        EXPECT_EQ(in.format, r.format);
        std::vector<std::string> names;
        // Collects the names in order, so one comparison covers number, order and spelling.
        for (const xc_import_point& p : in.points) names.push_back(p.name);
        EXPECT_EQ(names, r.names);
    }
    xc_import_result in;
    // Reads the fifth row again, the .pln file with two points, for values the table has no column
    // for. The index depends on the order of the rows: one inserted above it has to be counted
    // here.
    ASSERT_TRUE(xc_import(rows[4].bytes, no_database(), in));
    EXPECT_EQ(in.route_name, "EGHJ to EGPC");
    EXPECT_EQ(in.points[1].via, "R41");
    // 57 minutes 18 seconds are 57.3 minutes, and 57.3 / 60 = 0.955 of a degree. In the same way
    // 20 minutes 42 seconds give 0.345 in the next check.
    EXPECT_NEAR(in.points[1].lat / double(COORD_PER_DEGREE), 50.955, 1e-6);
    EXPECT_NEAR(in.points[1].lon / double(COORD_PER_DEGREE), 1.345, 1e-6);  // west positive
}

// An ICAO route string in a text file: speed and level, named points, coordinates and
// bearing/distance points; an airway named between two points when no airway look-up is
// given.
TEST(ExchangeImport, IcaoRouteString) {
    nav_record sfo = record("SFO", "VLH", 37.619483, -122.373889, "CA");
    // East variation is negative, and it is added to true to get magnetic. To go from magnetic to
    // true it is subtracted: 90 - (-14) = 104.
    sfo.var = -14;  // 14 degrees east
    xc_lookup db = lookup_of({sfo, record("OSI", "VLH", 37.3925, -122.2813, "CA")});
    xc_import_result in;
    // The first item is in lower case and the text ends in a line feed; both must be accepted, as
    // the string may come from any text file.
    ASSERT_TRUE(xc_import("n0120a085 SFO V25 OSI DCT 3630N12100W DCT SFO090025 46N122W\n", db, in))
        << in.error;
    EXPECT_EQ(in.format, XC_ICAO);
    EXPECT_EQ(in.altitude, 8500);
    EXPECT_FLOAT_EQ(in.tas, 120);
    std::vector<std::string> names;
    for (const xc_import_point& p : in.points) names.push_back(p.name);
    // V25 and DCT are not in the list: they describe a leg and are not points. V25 is kept as the
    // via of OSI, the point at its far end.
    EXPECT_EQ(names,
              (std::vector<std::string>{"SFO", "OSI", "3630N12100W", "SFO090025", "46N122W"}));
    EXPECT_TRUE(in.points[0].found);
    EXPECT_TRUE(in.points[1].found);
    EXPECT_EQ(in.points[1].via, "V25");
    EXPECT_EQ(in.points[2].lat, deg(36.5));
    EXPECT_EQ(in.points[2].lon, -deg(-121.0));
    // Magnetic 090 with 14 degrees east is true 104, 25 nm out.
    const xc_import_point& rnav = in.points[3];
    // The position is computed from the VOR, but radial and distance are kept with it, so the
    // point can be entered in the route as a radial/distance point.
    ASSERT_TRUE(rnav.has_reference);
    EXPECT_FLOAT_EQ(rnav.radial, 104.0f);
    EXPECT_FLOAT_EQ(rnav.distance, 25.0f);
    // Checks the computed position independently: measured back along the great circle, it must
    // lie 25 miles from the VOR, within a hundredth.
    EXPECT_NEAR(gc_distance(sfo.lat, sfo.lon, rnav.lat, rnav.lon), 25.0, 0.01);
    // Coordinates in whole degrees, without minutes, are a second form that must be read.
    EXPECT_EQ(in.points[4].lat, deg(46.0));

    struct row {
        const char* text;
        const char* error;
    } refusals[] = {
        {"N0120A085 SFO XYZZY", "ICAO route: XYZZY is no point or airway known here"},
        {"N0120A085 ABC090025", "ICAO route: ABC of ABC090025 is not in the database"},
        {"N0120A085 SFO 9960N12000W", "ICAO route: 9960N12000W is no point or airway known here"},
    };
    // An unknown word, an unknown VOR in a radial/distance point, and coordinates with 60 minutes.
    // The last does not pass as coordinates and is therefore reported like any unknown word. Each
    // message names the item, so it can be found in the string.
    for (const row& r : refusals) {
        EXPECT_FALSE(xc_import(r.text, db, in)) << r.text;
        EXPECT_EQ(in.error, r.error);
    }
}

TEST(ExchangeImport, SeveralGpxRoutesSayWhichWasTaken) {
    // The first route is empty, the second and third have a point each. The first route with
    // points is taken.
    const std::string gpx =
        "<gpx><rte><name>Empty</name></rte><rte><name>Coast</name>"
        "<rtept lat=\"37\" lon=\"-122\"/></rte><rte><rtept lat=\"38\" lon=\"-122\"/></rte></gpx>";
    xc_import_result in;
    ASSERT_TRUE(xc_import(gpx, no_database(), in)) << in.error;
    // The empty route counts in the total and in the numbering, so the pilot can find route 2 in
    // the file.
    EXPECT_EQ(in.notes, (std::vector<std::string>{"The file holds 3 routes: took route 2, Coast"}));
    ASSERT_TRUE(
        xc_import("<gpx><rte><rtept lat=\"37\" lon=\"-122\"/></rte></gpx>", no_database(), in));
    // With a single route there was no choice to report. `in` is used again, so this also shows
    // that old notes are cleared.
    EXPECT_TRUE(in.notes.empty());
}

// The standard error stream while `f` runs, read from a file it is sent to.
template <class F>
std::string stderr_of(F f) {
    test_common::temp_dir dir("xc_stderr");
    // Text already in the buffer belongs to the time before the call; it must go to the real
    // stream before descriptor 2 is changed.
    std::fflush(stderr);
    // Keeps a second descriptor for the original stream, the way back after the call.
    int saved = dup(2);
    int fd = open(dir.file("err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Changes the descriptor itself and not the C++ stream, so output written by a C library is
    // caught too.
    dup2(fd, 2);
    close(fd);
    f();
    // Buffered text must reach the file while descriptor 2 still points to it; after the next line
    // it would go to the terminal and be missing from the result.
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    return test_common::read_file(dir.file("err"));
}

// One 60 KB entity referenced 16,000 times: refused at its declaration, at once, whatever
// it would expand to; and libxml2's own words reach the error, never the terminal.
TEST(ExchangeImport, EntitiesRefusedAndLibxmlMessagesCollected) {
    // 60,000 characters referenced 16,000 times would be 960 million, from a file of about 140 KB.
    // There is no nesting, so a limit on depth would not stop it.
    std::string bomb = "<?xml version=\"1.0\"?><!DOCTYPE gpx [<!ENTITY big \"" +
                       std::string(60000, 'x') + "\">]><gpx><wpt lat=\"1\" lon=\"2\"><name>";
    for (int i = 0; i < 16000; ++i) bomb += "&big;";
    bomb += "</name></wpt></gpx>";
    xc_import_result in;
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(xc_import(bomb, no_database(), in));
    // A generous bound: refusing at the declaration takes far less, while expanding the text first
    // would show in the time.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(in.error, "The file declares entities, which a flight plan never needs: refused");
    // A parameter entity, declared with '%', is refused by the same rule although nothing in the
    // document uses it.
    EXPECT_FALSE(xc_import("<!DOCTYPE gpx [<!ENTITY % p \"x\">]><gpx/>", no_database(), in));
    EXPECT_EQ(in.error.substr(0, 26), "The file declares entities");
    // A DOCTYPE without declarations is harmless.
    EXPECT_TRUE(xc_import("<!DOCTYPE gpx><gpx><wpt lat=\"1\" lon=\"2\"/></gpx>", no_database(), in))
        << in.error;

    // UTF-16 with a lone surrogate: the converter's complaint.
    std::string lone = utf16("<gpx><wpt lat=\"1\" lon=\"2\"><name>A</name></wpt></gpx>", true);
    // The explicit length of 2 is needed because the literal would otherwise end at its zero byte.
    // The capital A occurs once in the text, so this finds the name and nothing before it.
    std::size_t at = lone.find(std::string("A\0", 2));
    ASSERT_NE(at, std::string::npos);
    lone[at] = '\x00';
    lone[at + 1] = '\xD8';  // a high surrogate, then '<': no character
    // The import runs inside the capture, since the parser's converter may report such an error to
    // the stream on its own.
    std::string said = stderr_of([&] { EXPECT_FALSE(xc_import(lone, no_database(), in)); });
    EXPECT_EQ(said, "");
    EXPECT_EQ(in.error.substr(0, 19), "Not well-formed XML");
    // Longer than the fixed part alone, so the parser's own description of the error has been
    // added to the message.
    EXPECT_GT(in.error.size(), std::string("Not well-formed XML: ").size()) << in.error;
}

}  // namespace
