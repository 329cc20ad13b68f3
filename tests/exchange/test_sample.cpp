// Round trips on the sample database, and the files read by other programs: gpsbabel
// reads the GPX back, xmllint takes the .fpl, and the ICAO string names only what a
// filing office can look up.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "geo/magvar.h"
#include "planner/exchange/codecs.h"
#include "planner/exchange/exchange.h"
#include "planner/exchange/exchange_route.h"
#include "platform/clock.h"
#include "tests/common/temp_dir.h"
#include "tests/exchange/exchange_fixture.h"
#include "tests/exchange/sample_route.h"

namespace {

using namespace xc_test;

constexpr double DEGREE_TOLERANCE = 0.0001;

std::string ident_of(int i) {
    return xc_field(route_wpt[i].ident, IDENT_LEN);
}

// The name a format writes for point i.
std::string file_name(xc_format format, int i) {
    std::string name = xc_point_name(route_wpt[i]);
    return format == XC_FPL ? xc_mend_name(name, XC_FPL_IDENT_MAX) : name;
}

TEST_F(SampleRoute, ExportThenImportGivesTheSamePoints) {
    build_sample_route();
    const int count = route_count;
    for (xc_format format : {XC_GPX, XC_FPL}) {
        SCOPED_TRACE(xc_format_name(format));
        xc_output out;
        ASSERT_TRUE(xc_export(format, xc_plan_of_route(), out)) << out.error;
        xc_import_result in;
        ASSERT_TRUE(xc_import(out.bytes, xc_database_lookup, in)) << in.error;
        EXPECT_EQ(in.format, format);
        ASSERT_EQ(static_cast<int>(in.points.size()), count);
        for (int i = 0; i < count; ++i) {
            SCOPED_TRACE(ident_of(i));
            const xc_import_point& p = in.points[i];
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
    clock_fix(1780272000);  // 2026-06-01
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
    ASSERT_EQ(static_cast<int>(rows.size()), route_count + 1) << csv;
    const std::vector<std::string>& head = rows[0];
    auto column = [&head](const char* name) {
        for (std::size_t i = 0; i < head.size(); ++i)
            if (head[i] == name) return i;
        ADD_FAILURE() << "no column " << name;
        return std::size_t(0);
    };
    std::size_t lat = column("Latitude"), lon = column("Longitude"), name = column("Name");
    for (int i = 0; i < route_count; ++i) {
        SCOPED_TRACE(ident_of(i));
        const std::vector<std::string>& row = rows[static_cast<std::size_t>(i) + 1];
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
    EXPECT_EQ(points, std::to_string(route_count) + "\n");
    xc_import_result in;
    ASSERT_TRUE(xc_import(out.bytes, xc_database_lookup, in)) << in.error;
    EXPECT_EQ(static_cast<int>(in.points.size()), route_count);
}

TEST_F(SampleRoute, IcaoStringNamesOnlyWhatCanBeLookedUp) {
    build_sample_route();
    xc_output out;
    ASSERT_TRUE(xc_export(XC_ICAO, xc_plan_of_route(), out)) << out.error;
    EXPECT_EQ(out.bytes,
              "N0118A065 SFO V25 SAPID DCT MR DCT BASEC DCT 3630N12100W DCT 3635N12120W DCT "
              "SNS090020 DCT");
    std::vector<std::string> tokens = split(out.bytes, ' ');
    ASSERT_GE(tokens.size(), 2u);
    EXPECT_TRUE(std::regex_match(tokens[0], std::regex(R"(N\d{4}(A\d{3}|F\d{3}|VFR))")));
    const std::regex lat_lon(R"(\d{4}[NS]\d{5}[EW])");
    const std::regex radial(R"(([A-Z0-9]{2,5})(\d{3})(\d{3}))");
    auto in_database = [](const std::string& id) {
        char ident[IDENT_LEN];
        field_set(ident, id);
        nav_record rec;
        return id.size() <= IDENT_LEN && ap_find(rec, ident) == AP_FOUND;
    };
    // Points and connections alternate: point (DCT|airway) point ...
    for (std::size_t i = 1; i < tokens.size(); ++i) {
        const std::string& t = tokens[i];
        SCOPED_TRACE(t);
        std::smatch m;
        if (i % 2 == 1) {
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
    for (const xc_candidate& c : my) {
        xc_import_result in;
        std::string gpx = "<gpx><wpt lat=\"" + xc_degrees(xc_lat_degrees(c.rec.lat)) + "\" lon=\"" +
                          xc_degrees(xc_lon_degrees(c.rec.lon)) + "\"><name>MY</name></wpt></gpx>";
        ASSERT_TRUE(xc_import(gpx, xc_database_lookup, in)) << in.error;
        ASSERT_TRUE(in.points[0].found);
        EXPECT_EQ(in.points[0].fix.ptr, c.ptr);
        EXPECT_EQ(std::string(in.points[0].fix.rec.name, 9), std::string(c.rec.name, 9));
    }
}

}  // namespace
