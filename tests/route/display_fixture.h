// A headless planner screen with the route window open on the sample database, and a
// 25-waypoint route from San Francisco to San Diego along the coast.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "formats/config.h"
#include "navdb/navdb.h"
#include "planner/commands/field_edit_command.h"
#include "planner/flight/aircraft.h"
#include "planner/flight/navlog.h"
#include "planner/route/display.h"
#include "planner/route/entry.h"
#include "planner/routing/airway.h"
#include "planner/screen/window.h"
#include "planner/shell/main_loop.h"
#include "planner/shell/planner_reset.h"
#include "planner/shell/startup.h"
#include "planner/state/route_table.h"
#include "platform/terminal/keyboard.h"
#include "platform/terminal/terminal.h"
#include "platform/terminal/video.h"

// The route: database identifiers, and one latitude/longitude point ("-LTLN").
inline constexpr const char* SAMPLE_ROUTE[] = {
    "KSFO", "SFO",  "OSI", "SJC",  "KSJC", "GILRO", "SNS",  "KMRY", "BSR",
    "PRB",  "KPRB", "MQO", "KSBP", "GVO",  "RZS",   "KSBA", "VTU",  "FIM",
    "VNY",  "LAX",  "SLI", "OCN",  "MZB",  "-LTLN", "KSAN"};
inline constexpr int SAMPLE_ROUTE_LEN = sizeof SAMPLE_ROUTE / sizeof SAMPLE_ROUTE[0];
// N32 50 00.0 W117 10 00.0, between Mission Bay and San Diego.
inline constexpr int32_t LTLN_LAT = 32 * 3600000 + 50 * 60000;
inline constexpr int32_t LTLN_LON = 117 * 3600000 + 10 * 60000;

class DisplayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        reset();
        std::string dir = std::string(ZELM_SAMPLE_DB) + "/";
        setenv("NAV_FILES", dir.c_str(), 1);
        setenv("AIRWAY_FILES", dir.c_str(), 1);
        ASSERT_EQ(ap_open(AP_MODE_FULL), AP_OPEN_OK) << ap_last_error();
        route_window_open();
    }

    void TearDown() override {
        reset();
        unsetenv("NAV_FILES");
        unsetenv("AIRWAY_FILES");
    }

    static void reset() {
        planner_reset();
        operating_altitude = 6500;
        true_airspeed = 110.0f;
        cruise_fuel_burn = 10.0f;
    }

    // Builds the sample route through the route table, as route entry does, with the
    // navigation log computed (which adds the top of climb after KSFO).
    static void build_route() {
        for (const char* id : SAMPLE_ROUTE) {
            int after = route_count - 1;
            if (std::strcmp(id, "-LTLN") == 0) {
                ASSERT_EQ(insert_lat_lon(after, LTLN_LAT, LTLN_LON), 0);
                continue;
            }
            char ident[5];
            std::memset(ident, ' ', 5);
            std::memcpy(ident, id, std::strlen(id));
            nav_record rec;
            ASSERT_EQ(ap_find(rec, ident), AP_FOUND) << id;
            ASSERT_EQ(route_insert_fix(rec, after), 0) << id;
        }
        navlog_compute();
    }

    // Window line y (1-18) of the route window, the 78 interior characters.
    static std::string line(int y) { return screen_text(1, 2 + y, 78); }
    // The cells of column k of the current page on window line y.
    static std::string cell(int k, int y) {
        int page = route_page();
        int x = route_column_x(k, page);
        return screen_text(x, 2 + y, route_columns[display_pages[page][k].type].width);
    }
    static std::string title() { return screen_text(1, 2, 78); }
};
