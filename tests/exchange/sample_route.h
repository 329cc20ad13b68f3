// A route on the bundled sample database with every kind of point the exchange formats
// carry, flown by the sample's light aircraft on the headless screen:
//
//   KSFO  SFO  V25 (OSI inserted)  SAPID  MR (NDB)  BASEC (intersection)
//   3630N12100W (lat/lon)  two-radial point  SNS090020 (radial/distance)  KSNS
//
// with the top of climb the log puts in.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "navdb/index.h"
#include "navdb/navdb.h"
#include "navdb/path.h"
#include "planner/flight/aircraft.h"
#include "planner/flight/navlog.h"
#include "planner/route/display.h"
#include "planner/route/entry.h"
#include "planner/routing/airway.h"
#include "planner/screen/window.h"
#include "planner/shell/planner_reset.h"
#include "planner/state/flight_params.h"
#include "planner/state/route_table.h"
#include "platform/terminal/keyboard.h"
#include "platform/terminal/terminal.h"
#include "tests/common/sample_session.h"

class SampleRoute : public SampleScreenTest {
  protected:
    void SetUp() override {
        planner_reset();
        open_session();
    }
    void TearDown() override {
        planner_reset();
        unsetenv("NAV_FILES");
    }

    static void insert(const char* ident) {
        char key[IDENT_LEN + 1];
        std::snprintf(key, sizeof key, "%-5s", ident);
        nav_record rec;
        ASSERT_EQ(ap_find(rec, key), AP_FOUND) << ident;
        ASSERT_EQ(route_insert_fix(rec, route_count - 1), 0) << ident;
    }

    static int32_t dm(int deg, int min) { return (deg * 60 + min) * 60000; }

    static void build_sample_route() {
        insert("KSFO");
        insert("SFO");
        insert("SAPID");
        field_set(route_wpt[2].via, "V25");
        ASSERT_EQ(awy_expand(1), 0);
        ASSERT_EQ(std::string(route_wpt[2].ident, 5), "OSI  ");
        insert("MR");
        insert("BASEC");
        ASSERT_EQ(insert_lat_lon(route_count - 1, dm(36, 30), dm(121, 0)), 0);
        // The crossing of two radials, as the F4 dialog names it.
        ASSERT_EQ(insert_lat_lon(route_count - 1, dm(36, 35), dm(121, 20)), 0);
        std::memcpy(route_wpt[route_count - 1].ident, "-RN2 ", 5);
        field_set(route_wpt[route_count - 1].name, "SNS  R045 MRY  R090");
        ASSERT_EQ(parse_typed_rnav(route_count - 1, "SNS090020"), 1);
        insert("KSNS");
        navlog_calculate(route_table, flight_params, aircraft, winds_forecast);
        bool toc = false;
        for (int i = 0; i < route_count; ++i) toc = toc || wpt_is_toc_tod(route_wpt[i]);
        ASSERT_TRUE(toc);
    }
};
