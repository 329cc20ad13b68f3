// The commands on the sample database: its records and airways open, the route window
// up, the operating altitude 9,000 ft; the planner reset before and after.
#pragma once

#include <cstdlib>

#include "planner/shell/planner_reset.h"
#include "planner/state/flight_params.h"
#include "platform/memory.h"
#include "tests/common/sample_session.h"

class SampleRouteWindowTest : public SampleScreenTest {
  protected:
    void SetUp() override {
        planner_reset();
        ASSERT_NO_FATAL_FAILURE(test_common::open_database_at(test_common::sample_db_dir));
        ASSERT_NO_FATAL_FAILURE(test_common::open_airways_at(test_common::sample_db_dir));
        ASSERT_NO_FATAL_FAILURE(test_common::open_route_window());
        operating_altitude = 9000;
    }
    void TearDown() override {
        planner_reset();
        far_set_free(FAR_MEMORY_BUDGET);
        unsetenv("NAV_FILES");
    }
};
