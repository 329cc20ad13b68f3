// Round trips on the sample database, and the files read by other programs: gpsbabel
// reads the GPX back, xmllint takes the .fpl, and the ICAO string names only what a
// filing office can look up.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "geo/magvar.h"
#include "planner/exchange/codecs.h"
#include "planner/exchange/exchange.h"
#include "planner/exchange/exchange_route.h"
#include "planner/flight/aircraft.h"
#include "planner/flight/navlog.h"
#include "planner/flight/winds_forecast.h"
#include "planner/state/flight_params.h"
#include "platform/clock.h"
#include "tests/common/temp_dir.h"
#include "tests/exchange/exchange_fixture.h"
#include "tests/exchange/sample_route.h"

namespace {

using namespace xc_test;

// Sends the sample route out as GPX, .fpl and an ICAO string, then checks the result with the
// planner's own importer or with outside programs. Exported bytes go to xc_import, which resolves
// names through xc_database_lookup; xc_route_from_import then overwrites the shared route table,
// so a test that compares with the old route must save it first. Hand-written GPX covers magnetic
// variation and shared identifiers. Positions that went through a file are compared within
// DEGREE_TOLERANCE, 0.0001 degree, about 0.006 nm of latitude.
constexpr double DEGREE_TOLERANCE = 0.0001;

// The route table's points to fly: every one but the tops of climb and descent.
std::vector<int> flown() {
    std::vector<int> points;
    for (int i = 0; i < route_count; ++i)
        if (!wpt_is_toc_tod(route_wpt[i])) points.push_back(i);
    return points;
}

std::string ident_of(int i) {
    return xc_field(route_wpt[i].ident, IDENT_LEN);
}

// The name a format writes for point i.
std::string file_name(xc_format format, int i) {
    // Only .fpl names are mended to fit XC_FPL_IDENT_MAX; for another format the point's name is
    // expected back unchanged.
    std::string name = xc_point_name(route_wpt[i]);
    return format == XC_FPL ? xc_mend_name(name, XC_FPL_IDENT_MAX) : name;
}

TEST_F(SampleRoute, ExportThenImportGivesTheSamePoints) {
    build_sample_route();
    const std::vector<int> points = flown();
    for (xc_format format : {XC_GPX, XC_FPL}) {
        SCOPED_TRACE(xc_format_name(format));
        xc_output out;
        ASSERT_TRUE(xc_export(format, xc_plan_of_route(), out)) << out.error;
        xc_import_result in;
        ASSERT_TRUE(xc_import(out.bytes, xc_database_lookup, in)) << in.error;
        EXPECT_EQ(in.format, format);
        ASSERT_EQ(in.points.size(), points.size());
        for (std::size_t k = 0; k < points.size(); ++k) {
            const int i = points[k];
            SCOPED_TRACE(ident_of(i));
            const xc_import_point& p = in.points[k];
            EXPECT_EQ(p.name, file_name(format, i));
            EXPECT_NEAR(p.lat / double(COORD_PER_DEGREE),
                        route_wpt[i].lat / double(COORD_PER_DEGREE), DEGREE_TOLERANCE);
            EXPECT_NEAR(p.lon / double(COORD_PER_DEGREE),
                        route_wpt[i].lon / double(COORD_PER_DEGREE), DEGREE_TOLERANCE);
            bool ours = xc_point_kind(route_wpt[i]) == XC_USER;
            EXPECT_EQ(p.found, !ours);
            if (p.found) {
                EXPECT_EQ(xc_field(p.fix.rec.ident, IDENT_LEN), ident_of(i));
                EXPECT_EQ(p.fix.ptr, route_side[i].rec_ptr);
            }
        }
    }
}

// The imported route holds the database fixes as route entry puts them in, and the
// planner's own points as lat/lon points under the names they went out with; the tops of
// climb and descent are the log's again, where they were, not points to fly to. Exported again it
// gives the same file names.
TEST_F(SampleRoute, ImportedRouteExportsAlike) {
    build_sample_route();
    std::vector<std::string> names;
    for (int i = 0; i < route_count; ++i) names.push_back(file_name(XC_FPL, i));
    const route_table_state before = route_table;
    xc_output out;
    ASSERT_TRUE(xc_export(XC_FPL, xc_plan_of_route(), out)) << out.error;
    xc_import_result in;
    ASSERT_TRUE(xc_import(out.bytes, xc_database_lookup, in)) << in.error;

    std::strcpy(route_name, "OLD");
    ASSERT_EQ(xc_route_from_import(in), 0);
    EXPECT_STREQ(route_name, "");
    int computed = 0;
    for (int i = 0; i < before.count; ++i) computed += wpt_is_toc_tod(before.wpt[i]);
    ASSERT_EQ(computed, 2);
    ASSERT_EQ(route_count, before.count - computed);  // without the top of climb and descent
    navlog_calculate(route_table, flight_params, aircraft, winds_forecast);
    ASSERT_EQ(route_count, before.count);
    for (int i = 0; i < route_count; ++i) {
        SCOPED_TRACE(names[i]);
        const waypoint& was = before.wpt[i];
        const waypoint& now = route_wpt[i];
        if (wpt_is_toc_tod(was)) {
            EXPECT_EQ(std::memcmp(now.ident, was.ident, IDENT_LEN), 0);
            EXPECT_NEAR(now.lat / double(COORD_PER_DEGREE), was.lat / double(COORD_PER_DEGREE),
                        DEGREE_TOLERANCE);
            EXPECT_NEAR(now.lon / double(COORD_PER_DEGREE), was.lon / double(COORD_PER_DEGREE),
                        DEGREE_TOLERANCE);
        } else if (xc_point_kind(was) != XC_USER) {
            EXPECT_EQ(std::memcmp(now.ident, was.ident, IDENT_LEN), 0);
            EXPECT_EQ(std::memcmp(now.fac, was.fac, 3), 0);
            EXPECT_EQ(now.lat, was.lat);
            EXPECT_EQ(now.lon, was.lon);
            EXPECT_EQ(route_side[i].rec_ptr, before.side[i].rec_ptr);
        } else {
            EXPECT_EQ(xc_field(now.ident, IDENT_LEN), "-LTLN");
            EXPECT_EQ(xc_field(now.fac, 3), "UW");
            EXPECT_EQ(xc_field(now.name, sizeof now.name), names[i]);
        }
        EXPECT_EQ(file_name(XC_FPL, i), names[i]);
    }
}

// A point at sea, beyond every VOR, takes the magnetic model's variation of the day: with
// 0 its magnetic heading would be off by the whole 13 degrees of it.
TEST_F(SampleRoute, ImportedPointAtSeaTakesTheModelsVariation) {
    // Fixed before the import so that the route and the expected value below use the same date.
    clock_fix(1780272000);  // 2026-06-01
    // The text starts right after the opening parenthesis because an XML declaration must be the
    // first thing in the document.
    const std::string gpx = R"(<?xml version="1.0"?>
<gpx version="1.1" creator="test" xmlns="http://www.topografix.com/GPX/1/1"><rte>
<rtept lat="37.618674" lon="-122.375007"><name>KSFO</name></rtept>
<rtept lat="35.0" lon="-127.0"><name>Sea</name></rtept>
<rtept lat="37.618674" lon="-122.375007"><name>KSFO</name></rtept>
</rte></gpx>
)";
    xc_import_result in;
    ASSERT_TRUE(xc_import(gpx, xc_database_lookup, in)) << in.error;
    ASSERT_EQ(xc_route_from_import(in), 0);
    ASSERT_EQ(route_count, 3);
    const waypoint& sea = route_wpt[1];
    EXPECT_EQ(xc_field(sea.ident, IDENT_LEN), "-LTLN");
    EXPECT_EQ(sea.ref_var, wmm_variation(sea.lat, sea.lon, decimal_year(clock_now())));
    // Variation is added to a true course to get the magnetic one, so east is negative: 090 true
    // with -13 gives 077 magnetic.
    EXPECT_LE(sea.ref_var, -12);  // east, about 13 degrees
    clock_fix(0);
}

// Comma-separated values of gpsbabel's unicsv output, a header line first.
std::vector<std::vector<std::string>> csv_rows(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    for (const std::string& line : split(text, '\n')) {
        std::vector<std::string> fields;
        std::string cur;
        bool quoted = false;
        for (char c : line) {
            if (c == '"') {
                quoted = !quoted;
            } else if (c == ',' && !quoted) {
                fields.push_back(cur);
                cur.clear();
            } else if (c != '\r') {
                cur += c;
            }
        }
        // The last field has no comma after it and is stored here; a line ending in a comma thus
        // keeps its empty last field.
        fields.push_back(cur);
        rows.push_back(fields);
    }
    return rows;
}

TEST_F(SampleRoute, GpsbabelReadsTheGpxBack) {
    ASSERT_TRUE(have_program("gpsbabel")) << "gpsbabel is installed by scripts/deps";
    build_sample_route();
    xc_output out;
    ASSERT_TRUE(xc_export(XC_GPX, xc_plan_of_route(), out)) << out.error;
    test_common::temp_dir dir("xc_gpsbabel");
    test_common::write_file(dir.file("route.gpx"), out.bytes);
    int status = 0;
    std::string csv =
        run_command("gpsbabel -r -i gpx -f " + dir.file("route.gpx") + " -o unicsv -F -", status);
    ASSERT_EQ(status, 0) << csv;
    auto rows = csv_rows(csv);
    const std::vector<int> points = flown();
    ASSERT_EQ(rows.size(), points.size() + 1) << csv;
    const std::vector<std::string>& head = rows[0];
    auto column = [&head](const char* name) {
        for (std::size_t i = 0; i < head.size(); ++i)
            if (head[i] == name) return i;
        ADD_FAILURE() << "no column " << name;
        return std::size_t(0);
    };
    std::size_t lat = column("Latitude"), lon = column("Longitude"), name = column("Name");
    for (std::size_t k = 0; k < points.size(); ++k) {
        const int i = points[k];
        SCOPED_TRACE(ident_of(i));
        const std::vector<std::string>& row = rows[k + 1];
        ASSERT_GT(row.size(), std::max({lat, lon, name}));
        EXPECT_EQ(row[name], xc_point_name(route_wpt[i]));
        EXPECT_EQ(row[lat], xc_degrees(xc_lat_degrees(route_wpt[i].lat)));
        EXPECT_EQ(row[lon], xc_degrees(xc_lon_degrees(route_wpt[i].lon)));
    }
}

TEST_F(SampleRoute, XmllintTakesTheFplAndEveryRoutePointResolves) {
    ASSERT_TRUE(have_program("xmllint")) << "libxml2-utils is installed by scripts/deps";
    build_sample_route();
    xc_output out;
    ASSERT_TRUE(xc_export(XC_FPL, xc_plan_of_route(), out)) << out.error;
    test_common::temp_dir dir("xc_xmllint");
    test_common::write_file(dir.file("route.fpl"), out.bytes);
    int status = 0;
    std::string said = run_command("xmllint --noout " + dir.file("route.fpl"), status);
    EXPECT_EQ(status, 0) << said;
    EXPECT_EQ(said, "");
    // Route points and table entries counted by xmllint itself.
    std::string points = run_command(
        "xmllint --xpath \"count(//*[local-name()='route-point'])\" " + dir.file("route.fpl"),
        status);
    EXPECT_EQ(points, std::to_string(flown().size()) + "\n");
    xc_import_result in;
    ASSERT_TRUE(xc_import(out.bytes, xc_database_lookup, in)) << in.error;
    EXPECT_EQ(in.points.size(), flown().size());
}

TEST_F(SampleRoute, IcaoStringNamesOnlyWhatCanBeLookedUp) {
    build_sample_route();
    xc_output out;
    ASSERT_TRUE(xc_export(XC_ICAO, xc_plan_of_route(), out)) << out.error;
    // N0118A065 is 118 knots at 6500 feet, 3630N12100W is 36 degrees 30 minutes north, 121 degrees
    // west, and SNS090020 is the point 20 nm from SNS on its 090 radial.
    EXPECT_EQ(out.bytes,
              "N0118A065 SFO V25 SAPID DCT MR DCT BASEC DCT 3630N12100W DCT 3635N12120W DCT "
              "SNS090020 DCT");
    std::vector<std::string> tokens = split(out.bytes, ' ');
    ASSERT_GE(tokens.size(), 2u);
    EXPECT_TRUE(std::regex_match(tokens[0], std::regex(R"(N\d{4}(A\d{3}|F\d{3}|VFR))")));
    const std::regex lat_lon(R"(\d{4}[NS]\d{5}[EW])");
    // The last six digits are fixed, so the rest is the station: SNS090020 splits into SNS, 090
    // and 020.
    const std::regex radial(R"(([A-Z0-9]{2,5})(\d{3})(\d{3}))");
    auto in_database = [](const std::string& id) {
        char ident[IDENT_LEN];
        field_set(ident, id);
        nav_record rec;
        // The length is tested first, so a token longer than an identifier is refused without a
        // search.
        return id.size() <= IDENT_LEN && ap_find(rec, ident) == AP_FOUND;
    };
    // Points and connections alternate: point (DCT|airway) point ...
    for (std::size_t i = 1; i < tokens.size(); ++i) {
        const std::string& t = tokens[i];
        SCOPED_TRACE(t);
        std::smatch m;
        if (i % 2 == 1) {
            // m is filled by the radial match, so the station in m[1] may be looked up only after
            // that match succeeds.
            bool ok = in_database(t) || std::regex_match(t, lat_lon) ||
                      (std::regex_match(t, m, radial) && in_database(m[1]));
            EXPECT_TRUE(ok);
        } else {
            char name[AWY_NAME_LEN];
            field_set(name, t);
            EXPECT_TRUE(t == "DCT" || awy_find(name) > 0);
        }
    }
}

// Two NDBs of the sample share the identifier MY: the one within 1 nm is taken.
TEST_F(SampleRoute, SharedIdentifierTakesTheRecordNearTheFile) {
    std::vector<xc_candidate> my = xc_database_lookup("MY   ");
    ASSERT_EQ(my.size(), 2u);
    // Each record takes a turn as the one at the file's position, so an importer that always took
    // the first candidate would fail one pass.
    for (const xc_candidate& c : my) {
        xc_import_result in;
        std::string gpx = "<gpx><wpt lat=\"" + xc_degrees(xc_lat_degrees(c.rec.lat)) + "\" lon=\"" +
                          xc_degrees(xc_lon_degrees(c.rec.lon)) + "\"><name>MY</name></wpt></gpx>";
        ASSERT_TRUE(xc_import(gpx, xc_database_lookup, in)) << in.error;
        ASSERT_TRUE(in.points[0].found);
        EXPECT_EQ(in.points[0].fix.ptr, c.ptr);
        // The names are compared over a fixed nine characters, without relying on a terminator.
        EXPECT_EQ(std::string(in.points[0].fix.rec.name, 9), std::string(c.rec.name, 9));
    }
}

// Every format the planner reads, through the route table: exported, imported, its
// log computed and exported again, the file is the same. What a format cannot hold
// (the ICAO string: the departure and destination aerodromes) is what the route then
// lacks, so its second string is the first but for the DCT to the aerodrome.
TEST_F(SampleRoute, RoundTripThroughEveryFormatGivesTheSameFile) {
    for (xc_format format : {XC_GPX, XC_FPL, XC_FMS, XC_ICAO, XC_PLN, XC_FGFS}) {
        SCOPED_TRACE(xc_format_name(format));
        route_reset();
        build_sample_route();
        xc_plan plan = xc_plan_of_route();
        plan.created = 1798113600;
        xc_output first;
        ASSERT_TRUE(xc_export(format, plan, first)) << first.error;
        xc_import_result in;
        ASSERT_TRUE(xc_import(first.bytes, xc_database_lookup, in, xc_database_airway_exit))
            << in.error;
        std::vector<std::string> notes;
        ASSERT_EQ(xc_route_from_import(in, &notes), 0);
        EXPECT_TRUE(notes.empty()) << notes.front();
        navlog_calculate(route_table, flight_params, aircraft, winds_forecast);
        plan = xc_plan_of_route();
        plan.created = 1798113600;
        xc_output again;
        ASSERT_TRUE(xc_export(format, plan, again)) << again.error;
        std::string expected = first.bytes;
        if (format == XC_ICAO) expected.resize(expected.size() - std::string(" DCT").size());
        EXPECT_EQ(again.bytes, expected);
    }
}

// The planner's export flies the route as it was planned, whatever the speed and level
// in force now.
TEST_F(SampleRoute, ExportTakesTheRoutesOwnSpeedAndLevel) {
    build_sample_route();
    xc_output planned, now;
    ASSERT_TRUE(xc_export(XC_ICAO, xc_plan_of_route(), planned));
    EXPECT_EQ(planned.bytes.substr(0, 10), "N0118A065 ");
    operating_altitude = 0;
    true_airspeed = 110;
    ASSERT_TRUE(xc_export(XC_ICAO, xc_plan_of_route(), now));
    EXPECT_EQ(now.bytes, planned.bytes);
}

// Points of another program's file named TOC and TOD are the pilot's: the route keeps
// them through its log, as lat/lon points.
TEST_F(SampleRoute, ImportedTocAndTodAreKept) {
    const std::string gpx =
        "<gpx><rte><rtept lat=\"37.618674\" lon=\"-122.375007\"><name>KSFO</name></rtept>"
        "<rtept lat=\"37.3\" lon=\"-122.0\"><name>TOC</name></rtept>"
        "<rtept lat=\"36.9\" lon=\"-121.8\"><name>TOD</name></rtept>"
        "<rtept lat=\"36.663291\" lon=\"-121.605298\"><name>KSNS</name></rtept></rte></gpx>";
    xc_import_result in;
    ASSERT_TRUE(xc_import(gpx, xc_database_lookup, in)) << in.error;
    ASSERT_EQ(xc_route_from_import(in), 0);
    navlog_calculate(route_table, flight_params, aircraft, winds_forecast);
    std::vector<std::string> names;
    for (int i : flown()) names.push_back(xc_point_name(route_wpt[i]));
    EXPECT_EQ(names, (std::vector<std::string>{"KSFO", "TOC", "TOD", "KSNS"}));
}

void expect_schema_valid(const std::string& bytes, const char* schema, const char*) {
    EXPECT_EQ(schema_errors(bytes, schema), "") << bytes;
}

// A copy of the sample database with a fix of the pilot's own (F9, type W, no published
// data) on the route between SFO and MR: every format has it as a user waypoint at its
// coordinates, and the .fpl and GPX files are valid to their schemas.
TEST_F(SampleRoute, PilotsFixIsAUserWaypointInEveryFormatAndTheFilesAreValid) {
    ASSERT_TRUE(have_program("xmllint")) << "libxml2-utils is installed by scripts/deps";
    test_common::temp_dir copy("xc_f9");
    for (const auto& f : std::filesystem::directory_iterator(ZELM_SAMPLE_DB))
        if (f.is_regular_file())
            std::filesystem::copy_file(f.path(), copy.file(f.path().filename().string()));
    planner_reset();
    open_session(copy.path() + "/");
    nav_record mine = nav_record_blank();
    field_set(mine.ident, "MY-PT");
    field_set(mine.fac, "W  ");
    std::memcpy(mine.state, "CA", 2);
    mine.flags = 0;  // not published data
    mine.lat = deg(37.25);
    mine.lon = -deg(-122.05);
    ASSERT_EQ(ap_add(mine, true), AP_ADD_OK) << ap_last_error();
    insert("KSFO");
    insert("SFO");
    insert("MY-PT");
    insert("MR");
    insert("KSNS");
    navlog_calculate(route_table, flight_params, aircraft, winds_forecast);

    struct row {
        xc_format format;
        const char* text;
    } rows[] = {
        {XC_FPL,
         "<identifier>MYPT</identifier>\n      <type>USER WAYPOINT</type>\n      "
         "<country-code></country-code>\n      <lat>37.250000</lat>\n      "
         "<lon>-122.050000</lon>\n      <comment></comment>"},
        {XC_FMS, "\n28 MYPT DRCT "},
        {XC_GPX,
         "<rtept lat=\"37.250000\" lon=\"-122.050000\">\n      <ele>1981.2</ele>\n      "
         "<name>MY-PT</name>\n    </rtept>"},
        {XC_PLN, "<ATCWaypoint id=\"MYPT\">\n      <ATCWaypointType>User</ATCWaypointType>"},
        {XC_FGFS, "<type type=\"string\">basic</type>\n      <ident type=\"string\">MYPT</ident>"},
        {XC_LNMPLN, "<Ident>MYPT</Ident>\n        <Type>USER</Type>"},
        {XC_KML, "<name>MY-PT</name>\n      <description>User waypoint, 6500 ft</description>"},
        {XC_ICAO, " DCT 3715N12203W DCT "},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(xc_format_name(r.format));
        xc_output out;
        ASSERT_TRUE(xc_export(r.format, xc_plan_of_route(), out)) << out.error;
        EXPECT_NE(out.bytes.find(r.text), std::string::npos) << out.bytes;
        if (r.format == XC_FPL) expect_schema_valid(out.bytes, "FlightPlanv1.xsd", "f9.fpl");
        if (r.format == XC_GPX) expect_schema_valid(out.bytes, "gpx11.xsd", "f9.gpx");
    }
    ap_close();
}

TEST_F(SampleRoute, FplAndGpxAreValidToTheirSchemas) {
    ASSERT_TRUE(have_program("xmllint")) << "libxml2-utils is installed by scripts/deps";
    build_sample_route();
    xc_plan plan = xc_plan_of_route();
    plan.name = "Bay & coast / #1";
    for (xc_format format : {XC_FPL, XC_GPX}) {
        xc_output out;
        ASSERT_TRUE(xc_export(format, plan, out)) << out.error;
        if (format == XC_FPL) expect_schema_valid(out.bytes, "FlightPlanv1.xsd", "route.fpl");
        if (format == XC_GPX) expect_schema_valid(out.bytes, "gpx11.xsd", "route.gpx");
    }
}

TEST_F(SampleRoute, GpsbabelReadsTheKml) {
    ASSERT_TRUE(have_program("gpsbabel")) << "gpsbabel is installed by scripts/deps";
    build_sample_route();
    xc_output out;
    ASSERT_TRUE(xc_export(XC_KML, xc_plan_of_route(), out)) << out.error;
    test_common::temp_dir dir("xc_kml");
    test_common::write_file(dir.file("route.kml"), out.bytes);
    int status = 0;
    std::string csv =
        run_command("gpsbabel -i kml -f " + dir.file("route.kml") + " -o unicsv -F -", status);
    ASSERT_EQ(status, 0) << csv;
    auto rows = csv_rows(csv);
    const std::vector<int> points = flown();
    ASSERT_GE(rows.size(), points.size() + 1) << csv;
    const std::vector<std::string>& head = rows[0];
    std::size_t name = std::find(head.begin(), head.end(), "Name") - head.begin();
    std::size_t lat = std::find(head.begin(), head.end(), "Latitude") - head.begin();
    ASSERT_LT(name, head.size()) << csv;
    ASSERT_LT(lat, head.size()) << csv;
    for (std::size_t k = 0; k < points.size(); ++k) {
        SCOPED_TRACE(ident_of(points[k]));
        ASSERT_GT(rows[k + 1].size(), std::max(name, lat));
        EXPECT_EQ(rows[k + 1][name], xc_point_name(route_wpt[points[k]]));
        EXPECT_EQ(rows[k + 1][lat], xc_degrees(xc_lat_degrees(route_wpt[points[k]].lat)));
    }
}

}  // namespace
