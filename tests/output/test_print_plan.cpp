// The printed navigation log of a route on the sample database, line by line; the NOTAM
// sources; the printer command and printlog.lst.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "navdb/path.h"
#include "planner/commands/print_commands.h"
#include "planner/commands/route_entry_commands.h"
#include "planner/output/print_plan.h"
#include "planner/shell/main_loop.h"
#include "planner/shell/planner_reset.h"
#include "tests/common/file_size_limit.h"
#include "tests/common/run_command.h"
#include "tests/common/small_database.h"
#include "tests/common/temp_dir.h"
#include "tests/route/entry_fixture.h"

namespace {

using test_common::read_file;

std::vector<std::string> split(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream in(text);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

// Local time is UTC for the length of a test, so the preparation time is known.
class utc_zone {
  public:
    utc_zone() {
        if (const char* tz = std::getenv("TZ")) old_ = tz, had_ = true;
        setenv("TZ", "UTC", 1);
        tzset();
    }
    ~utc_zone() {
        if (had_)
            setenv("TZ", old_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

  private:
    std::string old_;
    bool had_ = false;
};

// Airports, the Victor airway V25 through OSI, an RNAV point off Salinas and the top of
// climb, at 6500 ft with the sample's C172.
class PrintPlanTest : public EntryTest {
  protected:
    void SetUp() override {
        EntryTest::SetUp();
        operating_altitude = 6500;
        lines({"KSFO", "SFO", "V25", "SAPID", "SNS090010", "KMRY", ""});
        test_common::enter_route();
    }
    utc_zone zone;
};

TEST_F(PrintPlanTest, LogAsLaidOut) {
    std::vector<std::string> got = split(print_plan_text(0));
    std::vector<std::string> want = split(read_file(ZELM_TEST_DIR "/expected_plan.txt"));
    ASSERT_FALSE(want.empty());
    for (std::size_t i = 0; i < std::max(got.size(), want.size()); ++i)
        EXPECT_EQ(i < got.size() ? got[i] : "<none>", i < want.size() ? want[i] : "<none>")
            << "line " << i + 1;
}

TEST_F(PrintPlanTest, FilingLineHeaderAndFirstAndLastCheckpoints) {
    std::string text = print_plan_text(0);
    // Direct legs are "..", airway legs name the airway, the RNAV point is reference,
    // magnetic radial and distance; the top of climb is not in the line.
    EXPECT_NE(text.find("\nKSFO..SFO.V25.OSI.V25.SAPID..SNS090010..KMRY\n"), std::string::npos);
    EXPECT_EQ(text.rfind("\nC172 (", 0), 0u);
    EXPECT_NE(text.find("Prepared:  Thu Jan 01 00:00:00 1970\n"), std::string::npos);
    EXPECT_NE(text.find("\nAltitude: 6500 feet.\n"), std::string::npos);
    EXPECT_NE(text.find("\n    TOP OF CLIMB "), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 2), "\n\n");
}

TEST_F(PrintPlanTest, PrinterGetsTheLogAndAFailingCommandIsReported) {
    test_common::temp_dir dir("print");
    std::string out = dir.file("printed");
    struct {
        std::string command;
        std::string result;
    } cases[] = {
        {"cat > " + out, ""},
        {"cat > /dev/null; exit 3", "Printer command failed--nothing printed"},
        {dir.file("no-such-printer"), "Printer command failed--nothing printed"},
        {"exec 0<&-; sleep 0.2", "Printer command failed--nothing printed"},
    };
    std::string text = print_plan_text(0) + std::string(100000, 'x');
    for (const auto& c : cases) {
        setenv("PRINTER", c.command.c_str(), 1);
        EXPECT_EQ(print_to_printer(text), c.result) << c.command;
    }
    EXPECT_EQ(read_file(out), text);
    setenv("PRINTER", ("cat >> " + out).c_str(), 1);
    command_run(cmd_top_of_page);
    EXPECT_EQ(read_file(out), text + "\f\r");
    setenv("PRINTER", "exit 1", 1);
    EXPECT_EQ(box_after(cmd_print_plan), "Printer command failed--nothing printed");
    unsetenv("PRINTER");
}

TEST_F(PrintPlanTest, WhatThePrinterCommandSaysStaysOffTheScreen) {
    // The planner's screen is its standard output; the command's words would land on it.
    test_common::temp_dir dir("print");
    std::string screen = dir.file("screen"), out = dir.file("printed");
    std::fflush(nullptr);
    int saved_out = dup(1), saved_err = dup(2);
    FILE* capture = std::fopen(screen.c_str(), "w");
    ASSERT_TRUE(capture && saved_out >= 0 && saved_err >= 0);
    dup2(fileno(capture), 1);
    dup2(fileno(capture), 2);
    struct {
        std::string command;
        std::string result;
    } cases[] = {
        {"echo request id is lp-7; echo lp: warning >&2; cat > " + out, ""},
        {dir.file("no-such-printer"), "Printer command failed--nothing printed"},
    };
    for (const auto& c : cases) {
        setenv("PRINTER", c.command.c_str(), 1);
        EXPECT_EQ(print_to_printer("log\n"), c.result) << c.command;
    }
    unsetenv("PRINTER");
    std::fflush(nullptr);
    dup2(saved_out, 1);
    dup2(saved_err, 2);
    close(saved_out);
    close(saved_err);
    std::fclose(capture);
    EXPECT_EQ(read_file(screen), "");
    EXPECT_EQ(read_file(out), "log\n");
}

TEST_F(PrintPlanTest, DistanceToGoIsZeroAtTheDestination) {
    // Subtracting this route's legs one by one from their sum leaves a little below 0.
    lines({"KSFO", "SFO", "V25", "PRB", "SNS090025", "KSNS", ""});
    test_common::enter_route();
    std::vector<std::string> got = split(print_plan_text(0));
    auto last = std::find_if(got.rbegin(), got.rend(), [](const std::string& l) {
        return l.find(" ____ ____") != std::string::npos;
    });
    ASSERT_NE(last, got.rend());
    EXPECT_NE(last->find(" VTH        0.0      9900 ____ ____"), std::string::npos) << *last;
}

TEST_F(PrintPlanTest, PlanToFileReplacesPrintlogAndReportsAFileItCannotWrite) {
    test_common::temp_dir dir("print");
    std::string here = std::filesystem::current_path();
    ASSERT_EQ(0, chdir(dir.path().c_str()));
    test_common::write_file("printlog.lst", std::string(20000, 'o'));
    command_run(cmd_plan_to_file);
    std::string written = read_file("printlog.lst");
    // All but the preparation time, which is the clock's.
    std::string expected = print_plan_text(0);
    EXPECT_EQ(written.substr(written.find("\n\nKSFO")), expected.substr(expected.find("\n\nKSFO")));

    {
        test_common::file_size_limit full_disk(1000);
        EXPECT_EQ(box_after(cmd_plan_to_file), "Unable to write printlog.lst--old file kept");
    }
    EXPECT_EQ(read_file("printlog.lst"), written);
    ASSERT_EQ(0, chdir(here.c_str()));
}

// NOTAM sources from a small database whose navaids name their agencies.
class NotamTest : public ::testing::Test {
  protected:
    static nav_record fix(const char* ident, const char* fac, const char* notam) {
        nav_record r = nav_record_blank();
        field_set(r.ident, ident);
        field_set(r.fac, fac);
        field_set(r.notam, notam);
        r.lat = 37 * 3600000;
        r.lon = 122 * 3600000;
        return r;
    }
    void SetUp() override {
        planner_reset();
        test_common::open_written_database(
            dir.path(), {fix("KAAA", "A", "OAKX"), fix("BBB", "VDL", "SFOX"),
                         fix("CCC", "VDL", "SFOX"), fix("DDD", "N", ""), fix("KEEE", "A", "LAXX")});
    }
    void TearDown() override {
        planner_reset();
        unsetenv("NAV_FILES");
    }
    static void add(const char* ident, const char* fac, const char* ref) {
        waypoint& w = route_wpt[route_count++];
        waypoint_blank(w);
        field_set(w.ident, ident);
        field_set(w.fac, fac);
        field_set(w.ref_ident, ref);
    }
    test_common::temp_dir dir{"notam"};
};

TEST_F(NotamTest, SortedAndMergedUnderEachAgency) {
    add("KEEE", "A", "CCC");
    add("CCC", "VDL", "CCC");
    add("-RNAV", "R", "BBB");  // a user point: only its reference counts
    add("*RN01", "R", "BBB");  // an automatic point: likewise, BBB once
    add("DDD", "N", "DDD");    // no agency
    add("KAAA", "A", "BBB");
    std::string text = print_plan_text(0);
    std::string notams = text.substr(text.find("\nNOTAM sources:"));
    EXPECT_EQ(notams,
              "\nNOTAM sources:\nAgency  IDs\n"
              "\nLAXX    KEEE "
              "\nOAKX    KAAA "
              "\nSFOX    BBB   CCC  "
              "\n\n");
}

}  // namespace
