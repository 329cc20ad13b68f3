// F2 and F3 on the sample database: default names, the backup, loading with the side
// entries rebuilt, damaged files refused, and the preferred routes by altitude.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "formats/route_file.h"
#include "planner/commands/route_file_commands.h"
#include "planner/flight/navlog.h"
#include "planner/route/route_files.h"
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
        enter_new_route();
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
    route_save();
    EXPECT_STREQ(route_name, "KSFOKSNS.ROU");
    std::string first = table_bytes();
    EXPECT_EQ(read_file(dir.file("KSFOKSNS.ROU")), first);

    operating_altitude = 8500;
    navlog_compute();
    line("");  // the route name is the default now
    route_save();
    EXPECT_EQ(read_file(dir.file("KSFOKSNS.ROU")), table_bytes());
    EXPECT_EQ(read_file(dir.file("KSFOKSNS.BAK")), first);
    EXPECT_FALSE(std::filesystem::exists(dir.file("KSFOKSNS.NEW")));
}

TEST_F(RouteFileCommandTest, LoadShowsTheStoredLogAndRebuildsTheSideEntries) {
    enter({"KSFO", "SFO", "KSNS"});
    line("trip");
    route_save();
    ASSERT_TRUE(std::filesystem::exists(dir.file("TRIP.ROU")));
    std::string saved = table_bytes();
    std::vector<float> distances;
    for (int i = 0; i < route_count; ++i) distances.push_back(float(route_wpt[i].distance));
    route_reset();
    route_side[1].flags = SIDE_INSERTED | SIDE_STRIP;
    line("trip");
    route_load_command();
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
    route_save();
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
        EXPECT_EQ(box_after(route_load_command), c.message) << c.name;
        fresh_screen();
        EXPECT_EQ(table_bytes(), before) << c.name;
        EXPECT_STREQ(route_name, c.route_name) << c.name;
    }
}

TEST_F(RouteFileCommandTest, SaveThatCannotWriteSaysSoAndKeepsTheOldFile) {
    enter({"KSFO", "SFO", "KSNS"});
    write_file(dir.file("KSFOKSNS.ROU"), "old");
    std::filesystem::create_directory(dir.file("KSFOKSNS.NEW"));
    line("");
    EXPECT_EQ(box_after(route_save), "Unable to open save file--giving up");
    fresh_screen();
    EXPECT_EQ(read_file(dir.file("KSFOKSNS.ROU")), "old");

    route_reset();
    EXPECT_EQ(box_after(route_save), "No route to save!");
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
        enter_new_route();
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
    EXPECT_THROW(enter_new_route(), key_script_exhausted);
    EXPECT_TRUE(shows("Preferred route " + dir.file("KSFOKSNS.PL") + " exists.  Use it?"))
        << screen();
}

}  // namespace
