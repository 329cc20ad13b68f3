// F2 and F3 on the sample database: default names, the backup, loading with the side
// entries rebuilt, damaged files refused, and the preferred routes by altitude.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "formats/route_file.h"
#include "planner/commands/route_entry_commands.h"
#include "planner/commands/route_file_commands.h"
#include "planner/flight/navlog.h"
#include "planner/route/route_file_list.h"
#include "planner/route/route_files.h"
#include "planner/route/route_history.h"
#include "planner/shell/main_loop.h"
#include "tests/common/run_command.h"
#include "tests/common/temp_dir.h"
#include "tests/route/entry_fixture.h"

namespace {

using test_common::read_file;
using test_common::write_file;

class RouteFileCommandTest : public EntryTest {
  protected:
    void SetUp() override {
        EntryTest::SetUp();
        dir_text = dir.path() + "/";
        route_dir = dir_text.c_str();
        operating_altitude = 6500;
    }
    // The route entered as F6 takes it.
    void enter(std::initializer_list<const char*> idents) {
        for (const char* i : idents) line(i);
        line("");
        test_common::enter_route();
    }
    std::string table_bytes() {
        auto b = route_file_encode(route_wpt, route_count);
        return std::string(b.begin(), b.end());
    }
    test_common::temp_dir dir{"route_cmd"};
    std::string dir_text;
};

TEST_F(RouteFileCommandTest, SaveProposesTheEndsAndKeepsTheFirstFileAsBackup) {
    enter({"KSFO", "SFO", "KSNS"});
    EXPECT_EQ(route_default_name(), "KSFOKSNS.ROU");
    line("");  // take the default
    command_run(cmd_save_route);
    EXPECT_STREQ(route_name, "KSFOKSNS.ROU");
    std::string first = table_bytes();
    EXPECT_EQ(read_file(dir.file("KSFOKSNS.ROU")), first);

    operating_altitude = 8500;
    navlog_compute();
    line("");  // the route name is the default now
    command_run(cmd_save_route);
    EXPECT_EQ(read_file(dir.file("KSFOKSNS.ROU")), table_bytes());
    EXPECT_EQ(read_file(dir.file("KSFOKSNS.BAK")), first);
    EXPECT_FALSE(std::filesystem::exists(dir.file("KSFOKSNS.NEW")));
}

TEST_F(RouteFileCommandTest, LoadShowsTheStoredLogAndRebuildsTheSideEntries) {
    enter({"KSFO", "SFO", "KSNS"});
    line("trip");
    command_run(cmd_save_route);
    ASSERT_TRUE(std::filesystem::exists(dir.file("TRIP.ROU")));
    std::string saved = table_bytes();
    std::vector<float> distances;
    for (int i = 0; i < route_count; ++i) distances.push_back(float(route_wpt[i].distance));
    route_reset();
    route_side[1].flags = SIDE_INSERTED | SIDE_STRIP;
    line("trip");
    command_run(cmd_load_route);
    EXPECT_STREQ(route_name, "TRIP");
    EXPECT_EQ(table_bytes(), saved);
    float fuel = 0;
    for (int i = 0; i < route_count; ++i) {
        EXPECT_EQ(float(route_wpt[i].distance), distances[std::size_t(i)]) << i;
        fuel += route_wpt[i].fuel;
        EXPECT_FLOAT_EQ(route_side[i].total_fuel, fuel) << i;
        EXPECT_EQ(route_side[i].mean_course, -1.0f);
        EXPECT_FALSE(route_side[i].flags & SIDE_INSERTED) << i;
        // Database fixes point at their records again; the top of climb at none.
        EXPECT_EQ(route_side[i].rec_ptr < 0, wpt_is_computed(route_wpt[i])) << i;
    }
    EXPECT_TRUE(route_side[1].flags & SIDE_STRIP);
}

TEST_F(RouteFileCommandTest, DamagedOrMissingFilesLeaveTheRouteAsItWas) {
    enter({"KSFO", "SFO", "KSNS"});
    line("keep");
    command_run(cmd_save_route);
    std::string before = table_bytes();
    std::string two = read_file(dir.file("KEEP.ROU"));
    write_file(dir.file("NEG.ROU"), std::string("\xFF\xFF", 2) + two.substr(2));
    write_file(dir.file("BIG.ROU"), std::string("\x65\x00", 2) + two.substr(2));
    write_file(dir.file("CUT.ROU"), two.substr(0, two.size() - 50));
    struct {
        const char* name;
        const char* message;
        const char* route_name;
    } cases[] = {
        {"neg", "Not a route file: bad waypoint count--route unchanged", "KEEP"},
        {"big", "Not a route file: bad waypoint count--route unchanged", "KEEP"},
        {"cut", "Route file is cut short--route unchanged", "KEEP"},
        {"none", "Unable to open save file--giving up", "NONE"},
    };
    for (const auto& c : cases) {
        std::strcpy(route_name, "KEEP");
        line(c.name);
        EXPECT_EQ(box_after(cmd_load_route), c.message) << c.name;
        fresh_screen();
        EXPECT_EQ(table_bytes(), before) << c.name;
        EXPECT_STREQ(route_name, c.route_name) << c.name;
    }
}

TEST_F(RouteFileCommandTest, SaveThatCannotWriteSaysSoAndKeepsTheOldFile) {
    enter({"KSFO", "SFO", "KSNS"});
    // A directory where the route belongs is no file to replace.
    std::filesystem::create_directory(dir.file("KSFOKSNS.ROU"));
    line("");
    EXPECT_EQ(box_after(cmd_save_route), "Unable to open save file--giving up");
    fresh_screen();
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("KSFOKSNS.ROU")));
    // A link planted at the old temporary name is not followed.
    std::filesystem::remove(dir.file("KSFOKSNS.ROU"));
    write_file(dir.file("KSFOKSNS.ROU"), "old");
    write_file(dir.file("victim"), "precious");
    std::filesystem::create_symlink(dir.file("victim"), dir.file("KSFOKSNS.NEW"));
    line("");
    route_save();
    EXPECT_EQ(read_file(dir.file("victim")), "precious");
    EXPECT_EQ(read_file(dir.file("KSFOKSNS.BAK")), "old");

    route_reset();
    EXPECT_EQ(box_after(cmd_save_route), "No route to save!");
}

TEST_F(RouteFileCommandTest, DefaultNameTakesIdentifiersUpToTheirFirstBlank) {
    route_count = 2;
    std::memcpy(route_wpt[0].ident, "AB C ", 5);
    std::memcpy(route_wpt[1].ident, "KLAXX", 5);
    EXPECT_EQ(route_default_name(), "ABKLAX.ROU");
    std::strcpy(route_name, "MINE");
    EXPECT_EQ(route_default_name(), "MINE");
}

// Preferred routes: which file is offered at which altitude.
class PreferredRouteTest : public RouteFileCommandTest {
  protected:
    // A preferred-route file of KSFO, `via`, KSNS with the given extension.
    void store(const char* ext, const char* via) {
        enter({"KSFO", via, "KSNS"});
        auto bytes = route_file_encode(route_wpt, route_count);
        write_file(dir.file(std::string("KSFOKSNS") + ext),
                   std::string(bytes.begin(), bytes.end()));
        route_reset();
    }
    // Route entry of two points at `altitude`, with `answers` to the offers: the route
    // it ends with.
    std::vector<std::string> offered(uint16_t altitude,
                                     std::initializer_list<const char*> answers) {
        operating_altitude = altitude;
        lines({"KSFO", "KSNS", ""});
        for (const char* a : answers) line(a);
        test_common::enter_route();
        return route();
    }
};

using idents = std::vector<std::string>;

TEST_F(PreferredRouteTest, HighAndLowFilesByCruiseAltitudeThenTheBareOne) {
    store(".PH", "SFO");
    store(".P", "SJC");
    EXPECT_EQ(offered(18000, {"y"}), (idents{"KSFO", "SFO", "KSNS"}));
    EXPECT_EQ(offered(17999, {"y"}), (idents{"KSFO", "SJC", "KSNS"}));  // no .PL
    EXPECT_EQ(offered(17999, {"n"}), (idents{"KSFO", "KSNS"}));
    // Declining the high one still offers the bare one.
    EXPECT_EQ(offered(18000, {"n", "y"}), (idents{"KSFO", "SJC", "KSNS"}));
    EXPECT_EQ(offered(18000, {"n", "n"}), (idents{"KSFO", "KSNS"}));
    store(".PL", "OSI");
    EXPECT_EQ(offered(17999, {"y"}), (idents{"KSFO", "OSI", "KSNS"}));
}

TEST_F(PreferredRouteTest, TheQuestionNamesTheFile) {
    store(".PL", "SFO");
    lines({"KSFO", "KSNS", ""});
    EXPECT_THROW(test_common::enter_route(), key_script_exhausted);
    EXPECT_TRUE(shows("Preferred route " + dir.file("KSFOKSNS.PL") + " exists.  Use it?"))
        << screen();
}

}  // namespace

namespace {

// A changed route is not given up without the question: Esc keeps it and ends the
// command, No gives it up, Yes saves it through the F2 dialog first.
TEST_F(RouteFileCommandTest, ChangedRouteAsksBeforeItIsGivenUp) {
    enter({"KSFO", "SFO", "KSNS"});
    ASSERT_TRUE(route_is_changed());
    const std::string entered = table_bytes();

    key_script({KEY_ESC});
    command_run(cmd_enter_route);
    EXPECT_EQ(key_script_left(), 0u);
    EXPECT_EQ(table_bytes(), entered);

    key_script({'y', KEY_ENTER});
    line("kept");
    lines({"KSFO", "KSNS", ""});
    command_run(cmd_enter_route);
    EXPECT_EQ(read_file(dir.file("KEPT.ROU")), entered);
    EXPECT_EQ(route(), (std::vector<std::string>{"KSFO", "KSNS"}));

    // No: F3 loads over the changed route without saving it.
    key_script({'n', KEY_ENTER});
    line("kept");
    command_run(cmd_load_route);
    EXPECT_EQ(table_bytes(), entered);
    EXPECT_FALSE(route_is_changed());
    EXPECT_EQ(key_script_left(), 0u);
}

// "?" at F3's name prompt lists the route files with their ends, distance and date; the
// one under the bar is loaded.
TEST_F(RouteFileCommandTest, QuestionMarkListsTheRouteFiles) {
    enter({"KSFO", "SFO", "KSNS"});
    line("alpha");
    command_run(cmd_save_route);
    const std::string alpha = table_bytes();
    route_mark_clean();
    enter({"KSFO", "KLAS"});
    line("bravo");
    command_run(cmd_save_route);
    write_file(dir.file("BROKEN.ROU"), std::string("\x05\x00", 2));  // refused: left out

    const std::vector<route_file_info> files = route_file_infos();
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].name, "ALPHA.ROU");
    EXPECT_EQ(files[0].from, "KSFO");
    EXPECT_EQ(files[0].to, "KSNS");
    EXPECT_NEAR(files[0].distance, 68.2, 0.5);
    EXPECT_NE(files[0].date, 0);
    EXPECT_EQ(files[1].name, "BRAVO.ROU");

    line("?");
    key_script({KEY_END, KEY_HOME, KEY_ENTER});
    command_run(cmd_load_route);
    EXPECT_EQ(table_bytes(), alpha);
    EXPECT_STREQ(route_name, "ALPHA.ROU");

    // Esc leaves the list with the route as it was.
    line("?");
    key_script({KEY_ESC});
    command_run(cmd_load_route);
    EXPECT_EQ(table_bytes(), alpha);
    EXPECT_EQ(key_script_left(), 0u);

    // The list as it stands, the bar moved down and back.
    line("?");
    key_script({KEY_DOWN, KEY_UP});
    EXPECT_THROW(command_run(cmd_load_route), key_script_exhausted);
    EXPECT_TRUE(shows("Route files")) << screen();
    EXPECT_TRUE(shows(route_file_line(files[0]))) << screen();
    EXPECT_TRUE(shows(route_file_line(files[1]))) << screen();
}

}  // namespace
