// The routing commands as the pilot runs them, in-process with scripted keys on the
// sample database: F4 and F8 on a leg, what they do on the last entry and with tables
// that cannot hold the calculation, F5's table messages, longitudinal crossings, the
// RNAV reference window (Alt-R), the options window (Alt-O) and the parameter rows.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "formats/config.h"
#include "geo/geodesy.h"
#include "geo/rnav_reference.h"
#include "navdb/navdb.h"
#include "navdb/path.h"
#include "planner/commands/rnav_calculation.h"
#include "planner/commands/routing_commands.h"
#include "planner/commands/show_options.h"
#include "planner/flight/aircraft.h"
#include "planner/route/display.h"
#include "planner/route/entry.h"
#include "planner/routing/airway.h"
#include "planner/routing/crossings.h"
#include "planner/routing/vor_route.h"
#include "planner/screen/window.h"
#include "planner/shell/main_loop.h"
#include "planner/shell/startup.h"
#include "planner/state/flight_params.h"
#include "planner/state/route_table.h"
#include "platform/clock.h"
#include "platform/memory.h"
#include "platform/terminal/keyboard.h"
#include "platform/terminal/terminal.h"
#include "platform/terminal/video.h"
#include "tests/commands/sample_route_window.h"
#include "tests/common/route_idents.h"
#include "tests/common/sample_session.h"

namespace {

using ids = std::vector<std::string>;

class RoutingCommands : public SampleRouteWindowTest {
  protected:
    static void route_of(std::initializer_list<const char*> list) {
        route_reset();
        for (const char* id : list) ASSERT_NO_FATAL_FAILURE(test_common::append_fix(id));
        route_cursor = 0;
    }
    // The route without computed points.
    static ids route() { return test_common::route_idents(); }
};

TEST_F(RoutingCommands, F4ReplacesTheCurrentLegByItsChain) {
    route_of({"KSFO", "SFO", "SNS", "KMRY"});
    route_cursor = 1;
    command_run(cmd_vor_routing);
    EXPECT_EQ(route(), (ids{"KSFO", "SFO", "OSI*", "SAPID*", "SANTY*", "MOVER*", "SNS", "KMRY"}));
    EXPECT_EQ(std::string(route_wpt[route_count - 2].via, 6), "V25   ");
    EXPECT_EQ(key_script_left(), 0u);
}

TEST_F(RoutingCommands, F4OnTheLastEntryOnlyBeeps) {
    route_of({"SFO", "SNS"});
    route_cursor = 1;
    const unsigned bells = video_bell_count();
    command_run(cmd_vor_routing);
    EXPECT_EQ(video_bell_count(), bells + 1);
    EXPECT_EQ(route(), (ids{"SFO", "SNS"}));
}

TEST_F(RoutingCommands, F8FliesAboveTheMaaAndLeavesTheSetting) {
    operating_altitude = 19000;
    route_of({"SFO", "SNS"});
    // Above every Victor airway's MAA: said, and the route stays.
    EXPECT_EQ(box_after(cmd_vor_routing), "No route found at 19000 ft: airway MAAs are lower");
    EXPECT_EQ(route(), (ids{"SFO", "SNS"}));
    command_run(cmd_vor_routing_no_maa);
    EXPECT_EQ(autoroute_use_maa, 1);
}

TEST_F(RoutingCommands, NoRouteSaysTheAltitudeAndWhy) {
    // The sample's legs a pilot tried: the airways there are flown higher.
    struct {
        const char* from;
        const char* to;
        uint16_t altitude;
        const char* message;
    } cases[] = {
        {"KPAO", "KSNS", 4500, "No route found at 4500 ft: airway MEAs are higher"},
        {"KSQL", "KTRK", 9500, "No route found at 9500 ft: airway MEAs are higher"},
        {"KSFO", "KLAX", 4500, "No route found at 4500 ft: airway MEAs are higher"},
    };
    for (const auto& c : cases) {
        operating_altitude = c.altitude;
        route_of({c.from, c.to});
        EXPECT_EQ(box_after(cmd_vor_routing), c.message) << c.from << " " << c.to;
        EXPECT_EQ(route(), (ids{c.from, c.to}));
        key_script_reset();
    }
}

TEST_F(RoutingCommands, VertexTableTooSmallIsAnErrorNotAnEnd) {
    route_of({"SFO", "SNS"});
    // Room for the record-pointer map and the reserve, not for two vertices.
    far_set_free(AWY_PTS_ENTRIES * 2 + VOR_MEMORY_RESERVE + 40);
    EXPECT_EQ(box_after(cmd_vor_routing_no_maa), VOR_LOAD_FULL_MESSAGE);
    // The box waits for Ctrl-Z; everything else is already as it was.
    EXPECT_EQ(autoroute_use_maa, 1);
    EXPECT_EQ(route(), (ids{"SFO", "SNS"}));
}

TEST_F(RoutingCommands, VertexTableFullOnTheWayIsSaidWhenNoChainIsFound) {
    route_of({"SFO", "SNS"});
    // Room for the navaids of the box and nothing more: every airway fix is refused.
    std::vector<vor_vertex> vertices(VOR_MAX_VERTICES);
    std::vector<int16_t> map(AWY_PTS_ENTRIES);
    vor_route_state s;
    s.tables = {vertices.data(), VOR_MAX_VERTICES, map.data()};
    ASSERT_EQ(vor_route_load(s, {route_table, flight_params, config}, 0), VOR_OK);
    far_set_free(static_cast<uint32_t>(AWY_PTS_ENTRIES * 2 + VOR_MEMORY_RESERVE +
                                       uint32_t(s.count) * sizeof(vor_vertex) +
                                       sizeof(vor_vertex) / 2));
    EXPECT_EQ(box_after(cmd_vor_routing), "No route found at " +
                                              std::to_string(operating_altitude) +
                                              " ft: " + VOR_SEARCH_FULL_NO_PATH_MESSAGE);
    EXPECT_EQ(route(), (ids{"SFO", "SNS"}));
}

TEST_F(RoutingCommands, F5TableMessagesLeaveTheRoute) {
    struct {
        int16_t size;
        const char* message;
    } cases[] = {{0, RNAV_NO_TABLE_MESSAGE}, {2, RNAV_TABLE_FULL_MESSAGE}};
    for (const auto& c : cases) {
        route_of({"KSFO", "KLAS"});
        vor_table_size = c.size;
        EXPECT_EQ(box_after(cmd_rnav_routing), c.message) << c.size;
        EXPECT_EQ(route(), (ids{"KSFO", "KLAS"}));
        key_script_reset();
    }
}

TEST_F(RoutingCommands, F5PlacesRnavPointsOnALongLeg) {
    route_of({"KSFO", "KLAS"});
    command_run(cmd_rnav_routing);
    const ids r = route();
    ASSERT_GT(r.size(), 2u);
    for (std::size_t k = 1; k + 1 < r.size(); ++k)
        EXPECT_TRUE(r[k].starts_with("*RN") || r[k].starts_with("*VR")) << r[k];
}

TEST_F(RoutingCommands, CrossingsAskTheIncrement) {
    // KSFO (122.4 W) to KLAS (115.2 W) with "1": every whole degree from 122 W to 116 W.
    route_of({"KSFO", "KLAS"});
    key_script_text("1");
    key_script({KEY_ENTER});
    command_run(cmd_crossings);
    EXPECT_EQ(route(), (ids{"KSFO", "-X122*", "-X121*", "-X120*", "-X119*", "-X118*", "-X117*",
                            "-X116*", "KLAS"}));
    // Text that is no number, and 0, are refused with a message.
    for (const char* typed : {"abc", "0"}) {
        route_of({"KSFO", "KLAS"});
        key_script_text(typed);
        key_script({KEY_ENTER});
        EXPECT_EQ(box_after(cmd_crossings), crossings_message(XING_BAD_STEP)) << typed;
        EXPECT_EQ(route(), (ids{"KSFO", "KLAS"}));
        key_script_reset();
    }
    // Nothing typed: nothing happens.
    key_script({KEY_ENTER});
    command_run(cmd_crossings);
    EXPECT_EQ(route(), (ids{"KSFO", "KLAS"}));
}

TEST_F(RoutingCommands, RnavReferenceOfAFixAndOfATypedPosition) {
    nav_record sfo{}, osi{};
    char key[IDENT_LEN];
    field_set(key, "SFO");
    ASSERT_EQ(ap_find(sfo, key), AP_FOUND);
    field_set(key, "OSI");
    ASSERT_EQ(ap_find(osi, key), AP_FOUND);
    // A fix from a fix.
    key_script_text("OSI");
    key_script({KEY_ENTER});
    key_script_text("SFO");
    key_script({KEY_ENTER});
    EXPECT_THROW(command_run(cmd_rnav_reference), key_script_exhausted);
    rnav_reference r = rnav_reference_of(sfo.lat, sfo.lon, sfo.var, osi.lat, osi.lon);
    char line[80];
    std::snprintf(line, sizeof line, "%5.1f/%5.1f true, %5.1f/%5.1f magnetic", r.true_radial,
                  r.distance, r.magnetic_radial, r.distance);
    EXPECT_TRUE(shows(line)) << line << "\n" << screen();
    EXPECT_TRUE(shows("(Any key to continue)"));
    // A typed position after F1; the magnetic radial is the reference's variation away.
    key_script_reset();
    key_script({KEY_F1});
    key_script_text("N37 30");
    key_script({KEY_ENTER});
    key_script_text("W122 15");
    key_script({KEY_ENTER});
    key_script_text("SFO");
    key_script({KEY_ENTER});
    EXPECT_THROW(command_run(cmd_rnav_reference), key_script_exhausted);
    int32_t lat = 0, lon = 0;
    ASSERT_EQ(parse_latitude("N37 30", lat), 0);
    ASSERT_EQ(parse_longitude("W122 15", lon), 0);
    r = rnav_reference_of(sfo.lat, sfo.lon, sfo.var, lat, lon);
    EXPECT_NEAR(norm360(r.true_radial + sfo.var), r.magnetic_radial, 1e-9);
    std::snprintf(line, sizeof line, "%5.1f/%5.1f true, %5.1f/%5.1f magnetic", r.true_radial,
                  r.distance, r.magnetic_radial, r.distance);
    EXPECT_TRUE(shows(line)) << line << "\n" << screen();
    EXPECT_TRUE(shows("Position: "));
}

TEST_F(RoutingCommands, RnavReferenceMessagesAndTheEnd) {
    key_script_text("QQQQQ");
    key_script({KEY_ENTER});
    EXPECT_EQ(box_after(cmd_rnav_reference), "Not found");
    win_reset();
    key_script_reset();
    ASSERT_NO_FATAL_FAILURE(test_common::open_route_window());
    key_script_text("OSI");
    key_script({KEY_ENTER});
    key_script_text("QQQQQ");
    key_script({KEY_ENTER});
    EXPECT_EQ(box_after(cmd_rnav_reference), "Fix not found!");
    // An empty reference ends the whole command: the window is gone.
    win_reset();
    key_script_reset();
    ASSERT_NO_FATAL_FAILURE(test_common::open_route_window());
    key_script_text("OSI");
    key_script({KEY_ENTER, KEY_ENTER});
    command_run(cmd_rnav_reference);
    EXPECT_EQ(win_top(), route_window);
}

TEST_F(RoutingCommands, OptionsShowTheSettingsAndConsumeTheKey) {
    route_of({"KSFO", "KLAS"});
    route_dir = "/routes/";
    // A short data directory keeps the line inside the window wherever the build lives.
    const std::string nav_files = std::getenv("NAV_FILES") ? std::getenv("NAV_FILES") : "";
    setenv("NAV_FILES", "/nav/", 1);
    // Read the window before it closes: no key, so the command stops at its wait.
    EXPECT_THROW(command_run(cmd_show_options), key_script_exhausted);
    setenv("NAV_FILES", nav_files.c_str(), 1);
    EXPECT_TRUE(shows("Various parameters"));
    EXPECT_TRUE(shows("T-VOR 25 L-VOR 72 H-VOR 72 Factor 0.0040/1k ft Mode 0")) << screen();
    EXPECT_TRUE(shows("TARGETWP 300 TARGETWP_M 360 TARGETWP_H 390 Frc_wpt 100 VORfac 1"));
    EXPECT_TRUE(shows("Wpts 2 VORs"));
    EXPECT_TRUE(shows("Route fnm: /routes/ Data fnm: /nav/"));
    EXPECT_TRUE(shows("A/C:  Cessna C340A (default)"));
    EXPECT_TRUE(shows("SLANT RANGE CORRECTION: OFF"));
    // The sample's AIRAC cycle 1310 took effect on 2013-09-19 and was current 28 days.
    EXPECT_TRUE(shows("Data 2013.10, effective 2013-09-19, OUT OF DATE since 2013-10-17"))
        << screen();
    EXPECT_TRUE(shows("STRIKE ANY KEY TO CONTINUE"));
    win_reset();
    ASSERT_NO_FATAL_FAILURE(test_common::open_route_window());
    clock_fix(1380801600);  // 2013-10-03
    EXPECT_THROW(show_options(), key_script_exhausted);
    clock_fix(0);
    EXPECT_TRUE(shows("Data 2013.10, effective 2013-09-19, current to 2013-10-16")) << screen();
    win_reset();
    ASSERT_NO_FATAL_FAILURE(test_common::open_route_window());
    key_script({'x'});
    command_run(cmd_show_options);
    EXPECT_EQ(key_script_left(), 0u);
    EXPECT_EQ(win_top(), route_window);
}

TEST_F(RoutingCommands, ParameterRowsAreShown) {
    EXPECT_THROW(command_run(cmd_rnav_parameters), key_script_exhausted);
    EXPECT_TRUE(shows("RNAV waypoint selection parameters"));
    EXPECT_TRUE(shows("   max max min max no use use enf  wp"));
    EXPECT_TRUE(shows(" 0   0  60  20   8  1   1   1  1   60"));
    EXPECT_TRUE(shows(" 9 100 260  10  80  1   1   1  0   60")) << screen();
}

}  // namespace
