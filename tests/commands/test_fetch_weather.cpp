// "Fetch weather" on the sample database against a weather service of the test's own on
// 127.0.0.1: the window with each station's category in colour and its reports' age,
// WINDS.TXT saved and applied, the reports saved beside the route and shown again
// without a network, the stations coloured on the weather page.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "planner/commands/fetch_weather.h"
#include "planner/flight/flight_category.h"
#include "planner/flight/weather_fetch.h"
#include "platform/clock.h"
#include "tests/common/http_test_server.h"
#include "tests/common/run_command.h"
#include "tests/common/temp_dir.h"
#include "tests/route/entry_fixture.h"

namespace {

using test_common::http_test_server;
using test_common::test_request;
using test_common::test_response;

constexpr std::time_t NOW = 1763465400;  // 2025-11-18 11:30Z

// Answers in the layouts the service sends.
const char* const METARS = R"([
  {"icaoId":"KSFO","obsTime":1763463360,"reportTime":"2025-11-18T11:00:00.000Z",
   "rawOb":"KSFO 181056Z 28012KT 10SM FEW008 12/09 A3007","fltCat":"VFR"},
  {"icaoId":"KSNS","obsTime":1763461560,
   "rawOb":"KSNS 181026Z 00000KT 2SM BR OVC007 09/09 A3008"}])";
const char* const TAFS = R"([{"icaoId":"KSFO","issueTime":1763464800,
   "rawTAF":"TAF KSFO 181120Z 1812/1918 29008KT P6SM FEW010 FM181800 30012KT P6SM SKC"}])";
const char* const WINDTEMP =
    "(Extracted from FBUS31 KWNO 180159)\n"
    "FD1US1\n"
    "DATA BASED ON 180000Z\n"
    "VALID 180600Z   FOR USE 0200-0900Z. TEMPS NEG ABV 24000\n"
    "\n"
    "FT  3000    6000    9000   12000   18000   24000  30000  34000  39000\n"
    "SFO 2713 2720+09 3620+03 2727-03 2541-10 2552-22 256838 257346 257456\n"
    "FAT 0510 0920+10 1030+05 1135-01 2541-10 2552-22 256838 257346 257456\n";

test_response answer(const test_request& req) {
    test_response r;
    r.headers.push_back({"Content-Type", "application/json"});
    if (req.path == "/api/data/metar")
        r.body = METARS;
    else if (req.path == "/api/data/taf")
        r.body = TAFS;
    else if (req.path == "/api/data/windtemp")
        r.body = WINDTEMP;
    else
        r.status = 404;
    return r;
}

class FetchWeatherTest : public EntryTest {
  protected:
    void SetUp() override {
        EntryTest::SetUp();
        prefix = dir.path() + "/";
        route_dir = prefix.c_str();
        setenv("XDG_CACHE_HOME", dir.file("cache").c_str(), 1);
        clock_fix(NOW);
        operating_altitude = 6500;
        lines({"KSFO", "SFO", "KSNS", ""});
        test_common::enter_route();
    }
    void TearDown() override {
        route_weather_reports = {};
        clock_fix(0);
        unsetenv("WEATHER_URL");
        unsetenv("XDG_CACHE_HOME");
        EntryTest::TearDown();
    }
    static void serve_at(const std::string& url) {
        setenv("WEATHER_URL", (url + "/api/data").c_str(), 1);
    }

    // The characters shown in `attr` anywhere on the screen, row by row.
    static std::string shown_in(uint8_t attr) {
        std::string s;
        for (uint16_t cell : video_cells)
            if (cell_attr(cell) == attr) s += char(cell_char(cell));
        return s;
    }

    test_common::temp_dir dir{"fetch_wx"};
    std::string prefix;
};

TEST_F(FetchWeatherTest, ReportsShownByCategorySavedAndWindsApplied) {
    http_test_server server(answer);
    serve_at(server.url());
    EXPECT_THROW(fetch_weather(), key_script_exhausted);  // the window waits for a key
    EXPECT_TRUE(shows("Fetched 2025-11-18 11:30Z")) << screen();
    EXPECT_TRUE(shows("KSFO  VFR   METAR 34 min old, TAF 10 min old")) << screen();
    EXPECT_TRUE(shows("KSNS  IFR   METAR 1 h 04 min old, no TAF")) << screen();
    EXPECT_TRUE(shows("  KSNS 181026Z 00000KT 2SM BR OVC007 09/09 A3008")) << screen();
    EXPECT_TRUE(shows("  TAF KSFO 181120Z 1812/1918")) << screen();
    EXPECT_TRUE(
        shows("Winds aloft (us low, 06 h) valid 180600Z for use 0200-0900Z: given to 3 of 3"))
        << screen();
    EXPECT_EQ(shown_in(wx_category_attr(WX_CAT_VFR)), "VFR");
    EXPECT_EQ(shown_in(wx_category_attr(WX_CAT_IFR)), "IFR");

    // One request of each product, the stations of the route at once.
    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].query, "ids=KSFO,KSNS&format=json&hours=3");
    EXPECT_EQ(requests[1].path, "/api/data/taf");
    EXPECT_EQ(requests[2].query, "region=us&level=low&fcst=06");

    // The bulletin is WINDS.TXT and its winds are the route's, as from "Winds from
    // forecast"; the reports are saved beside the route.
    EXPECT_EQ(test_common::read_file(dir.file("WINDS.TXT")), WINDTEMP);
    EXPECT_EQ(route_wpt[0].wind_dir, 270);
    EXPECT_EQ(route_wpt[0].wind_speed, 13);  // at the field: SFO 3,000 ft
    wx_reports saved;
    ASSERT_TRUE(wx_reports_decode(test_common::read_file(dir.file("KSFOKSNS.WX")), saved));
    EXPECT_EQ(saved.fetched, NOW);
    EXPECT_EQ(saved.metars.size(), 2u);
    EXPECT_EQ(saved.tafs.size(), 1u);

    // The weather page colours each station by its category: SFO VFR, SNS IFR.
    key_script({KEY_ESC});
    fresh_screen();
    current_page = 4;
    route_build_header(4);
    route_redraw(0);
    EXPECT_NE(shown_in(wx_category_attr(WX_CAT_VFR)).find("SFO "), std::string::npos) << screen();
    EXPECT_NE(shown_in(wx_category_attr(WX_CAT_IFR)).find("SNS "), std::string::npos) << screen();
    current_page = 0;
}

TEST_F(FetchWeatherTest, WithoutANetworkTheSavedReportsAreShownWithTheirTime) {
    std::string url;
    {
        http_test_server server(answer);
        url = server.url();
        serve_at(url);
        EXPECT_THROW(fetch_weather(), key_script_exhausted);
        fresh_screen();
    }
    route_weather_reports = {};
    clock_fix(NOW + 3600);
    serve_at(url);  // nothing listens there now
    EXPECT_THROW(fetch_weather(), key_script_exhausted);
    EXPECT_TRUE(shows("No network: the reports saved 2025-11-18 11:30Z")) << screen();
    EXPECT_TRUE(shows("KSFO  VFR   METAR 1 h 34 min old")) << screen();
    EXPECT_EQ(route_weather_reports.metars.size(), 2u);
    fresh_screen();

    // Nothing saved either: it says so.
    std::filesystem::remove(dir.file("KSFOKSNS.WX"));
    EXPECT_THROW(fetch_weather(), key_script_exhausted);
    EXPECT_TRUE(shows("No network: the weather service cannot be reached")) << screen();
    fresh_screen();
}

// A station the station list names by three letters (HGT, Fort Hunter Liggett, beside V25
// south of Salinas) is asked for by its ICAO identifier, and its report colours it.
class FetchWeatherAlongV25Test : public EntryTest {
  protected:
    void SetUp() override {
        EntryTest::SetUp();
        operating_altitude = 6500;
        lines({"KSFO", "SFO", "V25", "PRB", "KPRB", ""});
        enter_new_route();
    }
    void TearDown() override {
        route_weather_reports = {};
        EntryTest::TearDown();
    }
};

TEST_F(FetchWeatherAlongV25Test, AThreeLetterStationIsAskedForByItsIcaoIdentifier) {
    const std::vector<std::string> stations = route_weather_stations();
    auto has = [&](const char* id) {
        return std::find(stations.begin(), stations.end(), id) != stations.end();
    };
    EXPECT_TRUE(has("KHGT"));
    EXPECT_FALSE(has("HGT"));
    for (const std::string& s : stations) EXPECT_EQ(s.size(), 4u) << s;

    wx_reports r;
    r.metars.push_back({"KHGT", 0, "KHGT 181026Z 00000KT 1/2SM FG VV002 09/09 A3008"});
    r.metars.push_back({"SFO", 0, "SFO 181026Z 00000KT 10SM CLR 09/09 A3008"});
    const wx_report* hgt = wx_report_of(r.metars, "HGT");
    ASSERT_NE(hgt, nullptr);
    EXPECT_EQ(hgt->station, "KHGT");
    EXPECT_EQ(wx_report_of(r.metars, "SFO")->station, "SFO");  // its own name first
    EXPECT_EQ(wx_report_of(r.metars, "KSFO"), nullptr);
    EXPECT_EQ(wx_report_of(r.metars, "HG"), nullptr);
}

}  // namespace
