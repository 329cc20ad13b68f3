// routex, the program: route files to flight plans and back on the sample database,
// its refusals and its command line.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "formats/route_file.h"
#include "planner/exchange/exchange.h"
#include "tests/exchange/exchange_fixture.h"
#include "tests/utilities/program_run.h"

namespace {

using program_run::file_exists;
using program_run::read_file;
using program_run::run;
using program_run::write_file;

// The adjacent literals join at compile time, so the path ends in a slash. It reaches the program
// as the last argument of run, or as NAV_FILES in the hand-built shell command below.
const std::string SAMPLE = ZELM_SAMPLE_DB "/";

// Four of the points are found in the sample database. "Home farm" is not, and its space and
// lower-case letters also make it the one name that the .fpl export has to mend.
const char TRIP_GPX[] = R"(<?xml version="1.0"?>
<gpx version="1.1" creator="test" xmlns="http://www.topografix.com/GPX/1/1"><rte><name>Trip</name>
<rtept lat="37.618674" lon="-122.375007"><name>KSFO</name></rtept>
<rtept lat="37.619472" lon="-122.373889"><name>SFO</name></rtept>
<rtept lat="36.620750" lon="-121.938639"><name>MR</name></rtept>
<rtept lat="36.5" lon="-121.0"><name>Home farm</name></rtept>
<rtept lat="36.663291" lon="-121.605298"><name>KSNS</name></rtept>
</rte></gpx>
)";

// Names go through xc_point_name because the ident field is not enough: a lat/lon point holds
// "-LTLN" there, while its own name, such as "Home farm", is kept apart from it.
std::vector<std::string> idents(const std::vector<waypoint>& route) {
    std::vector<std::string> ids;
    for (const waypoint& w : route) ids.push_back(xc_point_name(w));
    return ids;
}

// The steps build on each other and must stay in this order: the import makes TRIP.ROU, the loop
// exports it, the trip.fpl from the loop is imported over TRIP.ROU, and the last export reads that
// replaced route.
TEST(Routex, ImportThenExportEveryFormat) {
    program_run::temp_dir dir("routex");
    write_file(dir.file("trip.gpx"), TRIP_GPX);
    auto r = run("routex", dir.path(), {"import", "trip.gpx", "TRIP.ROU"}, "", SAMPLE);
    ASSERT_EQ(r.status, 0) << r.err;
    // The whole output is compared, so an extra message for one of the four known points would
    // fail here.
    EXPECT_EQ(r.out,
              "routex: Home farm taken as a lat/lon point\n"
              "routex: wrote TRIP.ROU (5 points, 1 as lat/lon points)\n");
    std::vector<waypoint> route;
    ASSERT_EQ(route_file_load(dir.file("TRIP.ROU"), route), RF_OK);
    EXPECT_EQ(idents(route), (std::vector<std::string>{"KSFO", "SFO", "MR", "Home farm", "KSNS"}));
    // Exactly five characters are taken, so the comparison does not depend on a terminating zero
    // in the field.
    EXPECT_EQ(std::string(route[3].ident, 5), "-LTLN");

    // The files written here are used further down: trip.icao is compared as text and trip.fpl is
    // imported again. The gpx pass writes over the trip.gpx that the import read, which is no
    // longer needed by then.
    for (const char* format : {"gpx", "fpl", "fms", "icao"}) {
        SCOPED_TRACE(format);
        std::string out = std::string("trip.") + format;
        r = run("routex", dir.path(), {"export", "--format", format, "TRIP.ROU", out}, "", SAMPLE);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find("routex: wrote " + out + " (" + format + ", 5 points)"),
                  std::string::npos)
            << r.out;
        EXPECT_FALSE(read_file(dir.file(out)).empty());
    }
    // The airports at both ends are left out, hence the closing DCT that leads to the unnamed
    // destination. The farm at 36.5, -121.0 becomes degrees and minutes, 3630N12100W. With no
    // altitude given the level reads VFR.
    EXPECT_EQ(read_file(dir.file("trip.icao")), "N0110VFR SFO DCT MR DCT 3630N12100W DCT\n");
    // The Garmin identifier of "Home farm" is mended and said so.
    r = run("routex", dir.path(), {"export", "--format", "fpl", "TRIP.ROU", "-"}, "", SAMPLE);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("<identifier>HOMEFARM</identifier>"), std::string::npos);
    // With "-" as the output file the plan goes to the standard output, and the message about the
    // name is looked for in the same captured text.
    EXPECT_NE(r.out.find("routex: name mended: Home farm -> HOMEFARM"), std::string::npos);
    // A plan sent to a full disk is a failure, said on the error stream.
    const std::string to_full_disk =
        "cd " + dir.path() + " && NAV_FILES=" + SAMPLE + " " + ZELM_BIN_DIR +
        "/routex export --format fpl TRIP.ROU - > /dev/full 2> err.txt";
    const int full = std::system(to_full_disk.c_str());
    // std::system returns a wait status, not an exit code, so it has to be unpacked. A failed cd
    // would also give 1; the text in err.txt shows that it was routex that ran and failed.
    EXPECT_TRUE(WIFEXITED(full) && WEXITSTATUS(full) == 1) << full;
    EXPECT_NE(read_file(dir.file("err.txt")).find("cannot write the standard output"),
              std::string::npos);

    // The .fpl read back gives the same route; the old file is kept as the backup.
    r = run("routex", dir.path(), {"import", "trip.fpl", "TRIP.ROU"}, "", SAMPLE);
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<waypoint> again;
    ASSERT_EQ(route_file_load(dir.file("TRIP.ROU"), again), RF_OK);
    // The fourth name is now HOMEFARM, since the .fpl carried only the mended form.
    EXPECT_EQ(idents(again), (std::vector<std::string>{"KSFO", "SFO", "MR", "HOMEFARM", "KSNS"}));
    EXPECT_TRUE(file_exists(dir.file("TRIP.BAK")));

    // The cruise values of the environment.
    setenv("ALTITUDE", "8500", 1);
    // The child process inherits these values: 140 knots gives N0140, and 8500 ft in hundreds of
    // feet gives A085. They are unset straight after the run, as other tests expect output without
    // them.
    setenv("TAS", "140", 1);
    r = run("routex", dir.path(), {"export", "--format", "icao", "TRIP.ROU", "-"}, "", SAMPLE);
    unsetenv("ALTITUDE");
    unsetenv("TAS");
    EXPECT_EQ(r.out, "N0140A085 SFO DCT MR DCT 3630N12100W DCT\n");
}

// The formats routex reads beside GPX and .fpl, told by their content whatever their
// names: an X-Plane .fms (its altitude the route's), an ICAO string with its airway
// expanded through the airway files, a .pln and a FlightGear plan written by routex
// itself; and the export formats that only write.
TEST(Routex, EveryFormatByItsContent) {
    program_run::temp_dir dir("routex_formats");
    // The airport lines carry 13 and 85 ft and the two points between them 7500, so the 7500
    // expected below cannot have come from the first or the last line.
    write_file(dir.file("trip.fms"),
               "I\n1100 Version\nCYCLE 1310\nADEP KSFO\nADES KSNS\nNUMENR 4\n"
               "1 KSFO ADEP 13.000000 37.618674 -122.375007\n"
               "3 SFO DRCT 7500.000000 37.619472 -122.373889\n"
               "28 HOMEFARM DRCT 7500.000000 36.500000 -121.000000\n"
               "1 KSNS ADES 85.000000 36.663291 -121.605298\n");
    auto r = run("routex", dir.path(), {"import", "trip.fms", "FMS.ROU"}, "", SAMPLE);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("routex: cruise altitude 7500 ft\n"), std::string::npos) << r.out;
    std::vector<waypoint> route;
    ASSERT_EQ(route_file_load(dir.file("FMS.ROU"), route), RF_OK);
    EXPECT_EQ(idents(route), (std::vector<std::string>{"KSFO", "SFO", "HOMEFARM", "KSNS"}));
    EXPECT_EQ(route[1].altitude, 7500);

    write_file(dir.file("filed.txt"), "N0120A085 SFO V25 SAPID DCT 3630N12100W\n");
    r = run("routex", dir.path(), {"import", "filed.txt", "ICAO.ROU"}, "", SAMPLE);
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(route_file_load(dir.file("ICAO.ROU"), route), RF_OK);
    // OSI is not in the string: it is the fix on V25 between SFO and SAPID that the expansion puts
    // in.
    EXPECT_EQ(idents(route), (std::vector<std::string>{"SFO", "OSI", "SAPID", "3630N12100W"}));
    EXPECT_EQ(std::string(route[2].via, 3), "V25");
    r = run("routex", dir.path(), {"export", "--format", "icao", "ICAO.ROU", "-"}, "", SAMPLE);
    // The way back folds OSI into "V25 SAPID" again. Speed and level match the filed string
    // although no environment value is set here, so they were kept in the route file.
    EXPECT_EQ(r.out, "N0120A085 SFO V25 SAPID DCT 3630N12100W\n");

    // Each format makes the full trip from FMS.ROU to a plan and back into BACK.ROU, which the
    // second pass overwrites.
    for (const char* format : {"pln", "fgfs"}) {
        SCOPED_TRACE(format);
        std::string file = std::string("trip.") + format;
        r = run("routex", dir.path(), {"export", "--format", format, "FMS.ROU", file}, "", SAMPLE);
        ASSERT_EQ(r.status, 0) << r.err;
        r = run("routex", dir.path(), {"import", file, "BACK.ROU"}, "", SAMPLE);
        ASSERT_EQ(r.status, 0) << r.err;
        ASSERT_EQ(route_file_load(dir.file("BACK.ROU"), route), RF_OK);
        EXPECT_EQ(idents(route), (std::vector<std::string>{"KSFO", "SFO", "HOMEFARM", "KSNS"}));
    }
    // The lnmpln fragment spans two lines, so it also fixes the indentation and ties the USER type
    // to HOMEFARM. The 7500 in the pln and fgfs rows is the altitude that came from the .fms file.
    struct row {
        const char* format;
        const char* text;
    } writes[] = {
        {"lnmpln", "<Ident>HOMEFARM</Ident>\n        <Type>USER</Type>"},
        {"kml", "<name>HOMEFARM</name>"},
        {"pln", "<CruisingAlt>7500</CruisingAlt>"},
        {"fgfs", "<altitude-ft type=\"int\">7500</altitude-ft>"},
    };
    for (const row& w : writes) {
        r = run("routex", dir.path(), {"export", "--format", w.format, "FMS.ROU", "-"}, "", SAMPLE);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find(w.text), std::string::npos) << r.out;
    }
    // A format that only writes is refused on the way in, with what to do instead.
    r = run("routex", dir.path(), {"export", "--format", "lnmpln", "FMS.ROU", "trip.lnmpln"}, "",
            SAMPLE);
    r = run("routex", dir.path(), {"import", "trip.lnmpln", "BACK.ROU"}, "", SAMPLE);
    // Status 1 means that the command was understood but the file refused; mistakes on the command
    // line give 2.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Little Navmap .lnmpln files are not supported"), std::string::npos)
        << r.err;
}

// KEEP.ROU is a marker, not a route: its text must survive each row. The rows that name it as
// export input fail on the command line.
TEST(Routex, RefusalsWriteNothing) {
    program_run::temp_dir dir("routex_refuse");
    write_file(dir.file("bad.fpl"), "<flight-plan><route>");
    write_file(dir.file("far.gpx"), "<gpx><wpt lat=\"37\" lon=\"-190\"><name>X</name></wpt></gpx>");
    // The length is given because the second byte is zero and would otherwise end the string.
    write_file(dir.file("short.rou"), std::string("\x05\x00", 2));
    write_file(dir.file("KEEP.ROU"), "kept");
    write_file(dir.file("huge.gpx"), "");
    // One byte over the limit is the smallest size to be refused; resizing gets there without
    // writing the content out.
    std::filesystem::resize_file(dir.file("huge.gpx"), XC_MAX_FILE_BYTES + 1);
    // Just one row changes nav, to a directory that does not exist. The error must then name that
    // directory, although bad.fpl is malformed as well.
    struct row {
        std::vector<std::string> args;
        std::string nav;
        int status;
        const char* err;  // a part of the error text
    } rows[] = {
        {{"import", "bad.fpl", "KEEP.ROU"}, SAMPLE, 1, "bad.fpl: Not well-formed XML, line 1"},
        {{"import", "far.gpx", "KEEP.ROU"}, SAMPLE, 1, "Longitude out of range for X"},
        {{"import", "none.gpx", "KEEP.ROU"}, SAMPLE, 1, "Unable to open none.gpx"},
        {{"import", "huge.gpx", "KEEP.ROU"},
         SAMPLE,
         1,
         "Over 16 MB, too large for a flight plan: huge.gpx"},
        {{"import", "bad.fpl", "KEEP.ROU"}, dir.path() + "/nodb/", 1, "nodb/"},
        {{"export", "--format", "gpx", "short.rou", "out.gpx"}, SAMPLE, 1, "short.rou"},
        {{"export", "--format", "gpx", "absent.rou", "out.gpx"}, SAMPLE, 1, "absent.rou"},
        {{"export", "--format", "kmz", "KEEP.ROU", "out.kml"}, SAMPLE, 2, "unknown format"},
        {{"export", "KEEP.ROU", "out.gpx"}, SAMPLE, 2, "usage: routex"},
        {{"convert"}, SAMPLE, 2, "unknown command"},
        {{}, SAMPLE, 2, "usage: routex"},
    };
    for (const row& r : rows) {
        std::string line;
        // The joined arguments label a failure, as the rows share the same checks.
        for (const std::string& a : r.args) line += a + " ";
        SCOPED_TRACE(line);
        auto res = run("routex", dir.path(), r.args, "", r.nav);
        EXPECT_EQ(res.status, r.status);
        EXPECT_NE(res.err.find(r.err), std::string::npos) << res.err;
        EXPECT_EQ(read_file(dir.file("KEEP.ROU")), "kept");
        EXPECT_FALSE(file_exists(dir.file("out.gpx")));
    }
}

TEST(Routex, Help) {
    program_run::temp_dir dir("routex_help");
    auto r = run("routex", dir.path(), {"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("routex export --format FORMAT ROUTE.ROU OUT"), std::string::npos);
    EXPECT_NE(r.out.find("routex import IN ROUTE.ROU"), std::string::npos);
    // The spaces around the name matter: a bare "pln" would also be found inside "lnmpln".
    for (const char* format : {"gpx", "fpl", "fms", "icao", "pln", "fgfs", "lnmpln", "kml"})
        EXPECT_NE(r.out.find(std::string("  ") + format + " "), std::string::npos) << format;
    // Help that was asked for goes to the standard output with status 0, whereas the usage text
    // after a mistake goes to the error stream with status 2.
    EXPECT_EQ(r.err, "");
}

}  // namespace
