// routex and the text of files from strangers: a route file's control bytes and long
// point names do not reach the terminal raw, and a route it cannot read is named as such.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "formats/route_file.h"
#include "tests/utilities/program_run.h"

namespace {

using program_run::read_file;
using program_run::run;
using program_run::write_file;

// ZELM_SAMPLE_DB must be a macro that expands to a string literal, because the slash is joined to
// it by literal concatenation.
const std::string SAMPLE = ZELM_SAMPLE_DB "/";

// The name is pasted into the XML unescaped, so a caller must not pass text holding "<" or "&".
std::string plan(const std::string& middle_name) {
    return R"(<?xml version="1.0"?>
<gpx version="1.1" creator="test" xmlns="http://www.topografix.com/GPX/1/1"><rte>
<rtept lat="37.618674" lon="-122.375007"><name>KSFO</name></rtept>
<rtept lat="36.5" lon="-121.0"><name>)" +
           middle_name + R"(</name></rtept>
<rtept lat="36.663291" lon="-121.605298"><name>KSNS</name></rtept>
</rte></gpx>
)";
}

TEST(RoutexText, AirwayBytesOfARouteFileAreEscapedInTheIcaoLine) {
    program_run::temp_dir dir("routex");
    write_file(dir.file("trip.gpx"), R"(<?xml version="1.0"?>
<gpx version="1.1" creator="test" xmlns="http://www.topografix.com/GPX/1/1"><rte>
<rtept lat="37.618674" lon="-122.375007"><name>KSFO</name></rtept>
<rtept lat="37.619472" lon="-122.373889"><name>SFO</name></rtept>
<rtept lat="36.620750" lon="-121.938639"><name>MR</name></rtept>
<rtept lat="36.663291" lon="-121.605298"><name>KSNS</name></rtept>
</rte></gpx>
)");
    // The import supplies a well-formed route file, so that the bytes patched in below are the
    // only unusual thing the export meets.
    ASSERT_EQ(run("routex", dir.path(), {"import", "trip.gpx", "TRIP.ROU"}, "", SAMPLE).status, 0);
    std::vector<waypoint> route;
    ASSERT_EQ(route_file_load(dir.file("TRIP.ROU"), route), RF_OK);
    // Stops the test before route[2] is indexed in a route that came out too short.
    ASSERT_GE(route.size(), 4u);
    // ESC, "]0;X" and BEL make a terminal title sequence of exactly six bytes; the count leaves
    // out the literal's terminating NUL.
    std::memcpy(route[2].via, "\x1b]0;X\x07", 6);
    const auto bytes = route_file_encode(route.data(), int(route.size()));
    write_file(dir.file("TRIP.ROU"), std::string(bytes.begin(), bytes.end()));
    const auto r = run("routex", dir.path(), {"export", "--format", "icao", "TRIP.ROU", "trip.txt"},
                       "", SAMPLE);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.find('\x1b'), std::string::npos) << r.out;
    EXPECT_EQ(read_file(dir.file("trip.txt")).find('\x1b'), std::string::npos);
    // Only the two control bytes are rewritten, each as four visible characters; "]0;X" between
    // them stays as it is.
    EXPECT_NE(r.out.find("\\x1B]0;X\\x07"), std::string::npos) << r.out;
}

TEST(RoutexText, AVeryLongPointNameIsCutInTheEcho) {
    program_run::temp_dir dir("routex");
    write_file(dir.file("trip.gpx"), plan(std::string(100000, 'N')));
    const auto r = run("routex", dir.path(), {"import", "trip.gpx", "TRIP.ROU"}, "", SAMPLE);
    ASSERT_EQ(r.status, 0) << r.err;
    // The limit covers the whole output, so 100000 echoed letters would exceed it however they
    // were split up.
    EXPECT_LT(r.out.size(), 400u);
    EXPECT_NE(r.out.find("NNN... taken as a lat/lon point"), std::string::npos) << r.out;
}

// The directory starts empty, so NONE.ROU does not exist and the open itself fails.
TEST(RoutexText, ARouteFileThatCannotBeReadIsNamed) {
    program_run::temp_dir dir("routex");
    const auto r =
        run("routex", dir.path(), {"export", "--format", "gpx", "NONE.ROU", "out.gpx"}, "", SAMPLE);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("cannot open NONE.ROU: No such file or directory"), std::string::npos)
        << r.err;
    // The error must speak of the route by its name, not as a "save file".
    EXPECT_EQ(r.err.find("save file"), std::string::npos) << r.err;
}

}  // namespace
