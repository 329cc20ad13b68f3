// The DUAT form: template substitution, the route notation and the fields on the sample
// database, and the whole command with a fake runduat that records its arguments.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "planner/commands/duat_command.h"
#include "planner/commands/route_entry_commands.h"
#include "planner/output/duat.h"
#include "planner/shell/main_loop.h"
#include "tests/common/run_command.h"
#include "tests/common/temp_dir.h"
#include "tests/route/entry_fixture.h"

namespace {

using test_common::read_file;
using test_common::write_file;

TEST(DuatFill, FieldCodesAndUnderscores) {
    duat_fields f;
    for (int i = 0; i < DUAT_FIELDS; ++i) f.text[std::size_t(i)] = "<" + std::to_string(i) + ">";
    struct {
        const char* body;
        const char* out;
    } cases[] = {
        {"___0___1___2___3___4___5___6___7___8___9", "<0><1><2><3><4><5><6><7><8><9>"},
        {"a_b", "a_b"},
        {"a__b", "a__b"},
        {"a___b", "a"},    // three and a letter: both gone
        {"a___", "a"},     // three at the end
        {"a____7", "a7"},  // the fourth underscore goes with the first three
        {"__", "__"},
        {"ETE ___5\n", "ETE <5>\n"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(duat_fill(c.body, f), c.out) << c.body;
}

class DuatTest : public EntryTest {
  protected:
    void SetUp() override {
        EntryTest::SetUp();
        setenv("AIRWAY_FILES", ZELM_SAMPLE_DB "/", 1);
        dir_text = dir.path() + "/";
        route_dir = dir_text.c_str();
        operating_altitude = 6500;
        duat_departure_time = 0;
        here = std::filesystem::current_path();
        ASSERT_EQ(0, chdir(dir.path().c_str()));
    }
    void TearDown() override {
        ASSERT_EQ(0, chdir(here.c_str()));
        unsetenv("AIRWAY_FILES");
        EntryTest::TearDown();
    }
    void enter(std::initializer_list<const char*> idents) {
        for (const char* i : idents) line(i);
        line("");
        test_common::enter_route();
    }
    // A runduat that writes each argument on a line of its own into "args".
    void fake_runduat() {
        write_file(dir.file("runduat"),
                   "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > " +
                       dir.file("args") + "\n");
        ::chmod(dir.file("runduat").c_str(), 0755);
    }
    test_common::temp_dir dir{"duat"};
    std::string dir_text, here;
};

TEST_F(DuatTest, RouteNotationKeepsAirwayEntryAndExitOnly) {
    enter({"KSFO", "SFO", "V25", "SAPID", "KSNS"});
    ASSERT_GT(route_count, 4);  // the airway's fixes and the top of climb
    EXPECT_EQ(duat_route_text(), "SFO V25 SAPID ");
    enter({"KSFO", "KSNS"});
    EXPECT_EQ(duat_route_text(), "DIRECT");
    enter({"KSFO", "SNS090010", "SFO", "KSNS"});
    EXPECT_EQ(duat_route_text(), "SNS090010 SFO ");
}

TEST_F(DuatTest, FieldsOfASampleRoute) {
    std::strcpy(aircraft_name, "N172SP-x");
    enter({"KSFO", "SFO", "V25", "SAPID", "KSNS"});
    duat_fields f = duat_collect(930, dir_text);
    EXPECT_EQ(f.text[0], "N172SP");
    EXPECT_EQ(f.text[1], "SFO ");  // KSFO without its K
    EXPECT_EQ(f.text[2], "65");
    EXPECT_EQ(f.text[3], "SNS ");
    EXPECT_EQ(f.text[7], "0930");
    EXPECT_EQ(f.text[8], "KSFOKSNS");
    EXPECT_EQ(f.text[9], dir_text + "winds.dat");
    EXPECT_EQ(f.text[6].rfind("SFO ", 0), 0u) << f.text[6];  // the first station once
    EXPECT_FALSE(f.bad_departure || f.bad_destination);
    unsigned minutes = (unsigned(route_wpt[route_count - 1].eta) + 30) / 60;
    char ete[8];
    std::snprintf(ete, sizeof ete, "%02u%02u", minutes / 60, minutes % 60);
    EXPECT_EQ(f.text[5], ete);

    // A latitude/longitude departure cannot be filed.
    std::memcpy(route_wpt[0].fac, "UW ", 3);
    f = duat_collect(0, dir_text);
    EXPECT_TRUE(f.bad_departure);
    EXPECT_EQ(f.text[1], "");
}

TEST_F(DuatTest, FormFilledAndRunduatRunWithTheEndsOfTheRoute) {
    fake_runduat();
    write_file(dir.file("zelmduat.frm"),
               "request.txt\nDEP ___1 DEST ___3 ALT ___2 T ___7 a_b__c___x\n");
    enter({"KSFO", "SFO", "KSNS"});
    line("0930");
    command_run(cmd_duat);
    EXPECT_EQ(read_file(dir.file("request.txt")), "DEP SFO  DEST SNS  ALT 65 T 0930 a_b__c\n");
    EXPECT_EQ(read_file(dir.file("args")), "KSFOKSNS\n");
    // The time is offered again; Enter takes it.
    line("");
    command_run(cmd_duat);
    EXPECT_NE(read_file(dir.file("request.txt")).find("T 0930"), std::string::npos);
    // The database is open again after the program.
    nav_record rec;
    EXPECT_EQ(ap_find(rec, "SFO  "), AP_FOUND);
}

TEST_F(DuatTest, ShellCharactersInAnIdentifierRunNothingElse) {
    fake_runduat();
    write_file(dir.file("zelmduat.frm"), "request.txt\n___8\n");
    enter({"KSFO", "SFO", "KSNS"});
    std::memcpy(route_wpt[0].ident, "a;>b ", 5);
    std::memcpy(route_wpt[route_count - 1].ident, "$(x) ", 5);
    line("");
    command_run(cmd_duat);
    EXPECT_EQ(read_file(dir.file("args")), "a;>b$(x)\n");
    EXPECT_FALSE(std::filesystem::exists(dir.file("b$(x)")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("b")));
}

TEST_F(DuatTest, MissingFilesAndShortRoutesAreReported) {
    enter({"KSFO"});
    EXPECT_EQ(box_after(cmd_duat), "Must have at least two points on route");
    fresh_screen();
    enter({"KSFO", "KSNS"});
    EXPECT_EQ(box_after(cmd_duat), "Form file zelmduat.frm: No such file or directory");
    fresh_screen();
    std::filesystem::create_directory(dir.file("taken"));
    write_file(dir.file("zelmduat.frm"), "taken\n___8\n");
    line("");
    EXPECT_EQ(box_after(cmd_duat), "taken: is a directory, not a data file");
    fresh_screen();
    // Esc at the departure time: nothing written.
    write_file(dir.file("zelmduat.frm"), "request.txt\n___8\n");
    key_script({KEY_ESC});
    command_run(cmd_duat);
    EXPECT_FALSE(std::filesystem::exists(dir.file("request.txt")));
}

// The form's first line names a file of the route directory and nothing else: a form
// handed over by someone else cannot write outside it.
TEST_F(DuatTest, OutputNamesOutsideTheRouteDirectoryAreRefused) {
    fake_runduat();
    std::filesystem::create_directory(dir.file("sub"));
    const std::string outside = dir.path() + "-outside";
    enter({"KSFO", "KSNS"});
    for (const std::string& name :
         {std::string("../") + std::filesystem::path(outside).filename().string(), outside,
          std::string("sub/x"), std::string(".."), std::string("."), std::string(""),
          std::string("a\x1b]0;X\x07b")}) {
        SCOPED_TRACE(name);
        fresh_screen();
        write_file(dir.file("zelmduat.frm"), name + "\necho PWNED ___8\n");
        const std::string box = box_after(cmd_duat);
        EXPECT_NE(box.find(DUAT_OUTPUT_NAME_REFUSED), std::string::npos) << box;
        EXPECT_EQ(box.find('\x1b'), std::string::npos);
        EXPECT_FALSE(std::filesystem::exists(outside));
        EXPECT_FALSE(std::filesystem::exists(dir.file("sub/x")));
        EXPECT_FALSE(std::filesystem::exists(dir.file("args")));  // nothing run either
    }
}

// A FIFO or a directory as the form is refused at once instead of waiting on it.
TEST_F(DuatTest, AFormThatIsNoRegularFileIsRefused) {
    enter({"KSFO", "KSNS"});
    ASSERT_EQ(0, ::mkfifo(dir.file("zelmduat.frm").c_str(), 0600));
    // The box names the form it looked for, and says why it was not read where there is
    // room for it.
    const std::string box = box_after(cmd_duat);
    EXPECT_EQ(box.rfind("Form file ", 0), 0u) << box;
    EXPECT_NE(box.find("zelmduat.frm"), std::string::npos) << box;
}

// Control bytes of an identifier reach neither the output file nor runduat raw.
TEST_F(DuatTest, ControlBytesOfTheRouteAreEscaped) {
    fake_runduat();
    write_file(dir.file("zelmduat.frm"), "request.txt\n___4|___8\n");
    enter({"KSFO", "SFO", "KSNS"});
    std::memcpy(route_wpt[1].ident, "\x1b]0;X", 5);
    line("");
    duat_access();
    const std::string out = read_file(dir.file("request.txt"));
    EXPECT_EQ(out.find('\x1b'), std::string::npos) << out;
    EXPECT_NE(out.find("\\x1B]0;X"), std::string::npos) << out;
}

// Without a route directory runduat is the one in the current directory, not one found
// in PATH; a route from a lat/lon point is written but not passed to runduat, whose
// argument would read as an option.
TEST_F(DuatTest, RunduatComesFromTheCurrentDirectoryAndGetsNoOption) {
    fake_runduat();
    route_dir = "";
    write_file(dir.file("zelmduat.frm"), "request.txt\n___8\n");
    const std::string bin = dir.path() + "-bin";
    std::filesystem::create_directory(bin);
    write_file(bin + "/runduat", "#!/bin/sh\ntouch " + dir.file("from-path") + "\n");
    ::chmod((bin + "/runduat").c_str(), 0755);
    const std::string path = std::getenv("PATH");
    setenv("PATH", (bin + ":" + path).c_str(), 1);
    enter({"KSFO", "KSNS"});
    line("");
    duat_access();
    setenv("PATH", path.c_str(), 1);
    std::filesystem::remove_all(bin);
    EXPECT_EQ(read_file(dir.file("args")), "KSFOKSNS\n");
    EXPECT_FALSE(std::filesystem::exists(dir.file("from-path")));

    std::filesystem::remove(dir.file("args"));
    std::memcpy(route_wpt[0].ident, "-LTL ", 5);
    line("");
    EXPECT_EQ(box_after(cmd_duat), DUAT_DASH_REFUSED);
    EXPECT_EQ(read_file(dir.file("request.txt")), "-LTLKSNS\n");
    EXPECT_FALSE(std::filesystem::exists(dir.file("args")));
}

}  // namespace
