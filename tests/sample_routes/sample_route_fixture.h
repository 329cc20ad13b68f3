// Routes on the bundled sample database flown by the sample aircraft (the C172 of
// data/): the database, the airways and the aircraft are those a pilot gets from
// scripts/demo.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "formats/config.h"
#include "navdb/index.h"
#include "navdb/navdb.h"
#include "planner/flight/aircraft.h"
#include "planner/flight/navlog.h"
#include "planner/shell/startup.h"
#include "planner/state/route_table.h"
#include "tests/common/sample_session.h"

namespace sample_routes {

class SampleRoute : public SampleDatabaseTest {
  protected:
    // Appends the database fixes with these identifiers (blank-padded here).
    static void fly(const std::vector<std::string>& idents) {
        for (std::string ident : idents) {
            ident.resize(5, ' ');
            nav_record rec;
            ASSERT_EQ(ap_find(rec, ident.c_str()), AP_FOUND) << ident;
            ASSERT_EQ(route_insert_fix(rec, route_count - 1), 0) << ident;
        }
        navlog_calculate(route_table, flight_params, aircraft, winds_forecast);
    }
    static std::string ident(int i) { return std::string(route_wpt[i].ident, 5); }
    static int find(const char* id) {
        for (int i = 0; i < route_count; ++i)
            if (ident(i).rfind(id, 0) == 0) return i;
        return -1;
    }
    static double total_fuel() { return route_side[route_count - 1].total_fuel; }
    static unsigned total_time() { return route_wpt[route_count - 1].eta; }
};

}  // namespace sample_routes
