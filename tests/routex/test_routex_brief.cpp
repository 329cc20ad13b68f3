// routex brief against a weather service of the test's own on 127.0.0.1: the reports
// along a route of the sample database and the winds at the cruise altitude at each
// waypoint, each with its time; the saved reports when the service cannot be reached.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/common/http_test_server.h"
#include "tests/utilities/program_run.h"

namespace {

using test_common::http_test_server;
using test_common::test_request;
using test_common::test_response;

const std::string SAMPLE = ZELM_SAMPLE_DB "/";

// KSFO and SFO lie almost on the same spot, so both should take their wind from the SFO station.
const char TRIP_GPX[] = R"(<?xml version="1.0"?>
<gpx version="1.1" creator="test" xmlns="http://www.topografix.com/GPX/1/1"><rte><name>Trip</name>
<rtept lat="37.618674" lon="-122.375007"><name>KSFO</name></rtept>
<rtept lat="37.619472" lon="-122.373889"><name>SFO</name></rtept>
<rtept lat="36.663291" lon="-121.605298"><name>KSNS</name></rtept>
</rte></gpx>
)";

// Only the path decides the answer. The obsTime values are Unix seconds that agree with the raw
// text: 1763463360 is 2025-11-18 10:56Z, the 181056Z of KSFO. KSNS is IFR through its 700 ft
// overcast and 2 miles; the FEW008 at KSFO is no ceiling, so it stays VFR.
test_response answer(const test_request& req) {
    test_response r;
    if (req.path == "/api/data/metar") {
        r.body = R"([{"icaoId":"KSNS","obsTime":1763461560,
                      "rawOb":"KSNS 181026Z 00000KT 2SM BR OVC007 09/09 A3008"},
                     {"icaoId":"KSFO","obsTime":1763463360,
                      "rawOb":"KSFO 181056Z 28012KT 10SM FEW008 12/09 A3007"}])";
    } else if (req.path == "/api/data/taf") {
        r.status = 204;  // no TAF: the service's empty answer
    } else if (req.path == "/api/data/windtemp") {
        // The columns are aligned by position. Under 9000 the SFO row has 3620+03: from 360
        // degrees at 20 knots, 3 degrees above zero.
        r.body =
            "000\nFBUS31 KWNO 180159\nFD1US1\nDATA BASED ON 180000Z\n"
            "VALID 180600Z   FOR USE 0200-0900Z. TEMPS NEG ABV 24000\n\n"
            "FT  3000    6000    9000   12000\n"
            "SFO 2713 2720+09 3620+03 2727-03\n";
    } else {
        r.status = 404;
    }
    return r;
}

TEST(RoutexBrief, ReportsAndWindsAtCruiseWithTheirTimes) {
    program_run::temp_dir dir("routex_brief");
    program_run::write_file(dir.file("trip.gpx"), TRIP_GPX);
    auto r = program_run::run("routex", dir.path(), {"import", "trip.gpx", "TRIP.ROU"}, "", SAMPLE,
                              -1, {"ALTITUDE=9000"});
    ASSERT_EQ(r.status, 0) << r.err;

    // Declared outside the block because the address is used again once the server is gone.
    std::string url;
    {
        // The server lives only to the end of this block; the later runs rely on nothing answering
        // at its address.
        http_test_server server(answer);
        url = server.url();
        const std::string weather = "WEATHER_URL=" + url + "/api/data";
        // The cache goes into the temporary directory. The later runs are not given this setting.
        const std::string cache = "XDG_CACHE_HOME=" + dir.file("cache");
        r = program_run::run("routex", dir.path(), {"brief", "TRIP.ROU"}, "", SAMPLE, -1,
                             {weather, cache, "ALTITUDE=9000"});
        ASSERT_EQ(r.status, 0) << r.err << r.out;
        // The fragments with an observation time stop at the bracket, so the text inside it is not
        // checked.
        for (const char* expected : {
                 "Weather brief: TRIP.ROU, KSFO to KSNS, cruise 9000 ft\n",
                 "\nKSFO  VFR\n  METAR observed 2025-11-18 10:56Z (",
                 "    KSFO 181056Z 28012KT 10SM FEW008 12/09 A3007\n  no TAF\n",
                 "\nKSNS  IFR\n  METAR observed 2025-11-18 10:26Z (",
                 "Winds aloft at 9000 ft (us low, 06 h forecast) valid 180600Z for use "
                 "0200-0900Z\n",
                 "  KSFO   SFO   360/20 kt\n  SFO    SFO   360/20 kt\n",
             })
            EXPECT_NE(r.out.find(expected), std::string::npos) << expected << "\n" << r.out;
        // The first and the last match are at the same position only if there is no second one.
        EXPECT_EQ(r.out.find("KSFO  VFR"), r.out.rfind("KSFO  VFR")) << "each station once";
    }
    // The service gone: the reports saved beside the route, with the time they came.
    r = program_run::run("routex", dir.path(), {"brief", "TRIP.ROU"}, "", SAMPLE, -1,
                         {"WEATHER_URL=" + url + "/api/data"});
    // Saved reports are enough for success, even without the service.
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("No network: the reports saved "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("KSNS 181026Z 00000KT 2SM BR OVC007"), std::string::npos) << r.out;
    // TRIP.WX holds the saved reports. Without it and without the service there is nothing to
    // show, and the command must fail.
    std::remove(dir.file("TRIP.WX").c_str());
    r = program_run::run("routex", dir.path(), {"brief", "TRIP.ROU"}, "", SAMPLE, -1,
                         {"WEATHER_URL=" + url + "/api/data"});
    EXPECT_EQ(r.status, 1) << r.out;
}

}  // namespace
