// The airway tests' known state: the sample database open with its airway files, an
// empty route, shipped configuration, a blank headless screen; airway files for the
// cases the real data does not show are made with tests/common/airway_builder.h.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "formats/config.h"
#include "navdb/airway_format.h"
#include "navdb/navdb.h"
#include "navdb/path.h"
#include "planner/flight/aircraft.h"
#include "planner/route/display.h"
#include "planner/routing/airway.h"
#include "planner/screen/window.h"
#include "planner/shell/planner_reset.h"
#include "planner/shell/startup.h"
#include "planner/state/route_table.h"
#include "platform/terminal/keyboard.h"
#include "platform/terminal/terminal.h"
#include "platform/terminal/video.h"
#include "tests/common/airway_builder.h"
#include "tests/common/route_idents.h"
#include "tests/common/sample_session.h"
#include "tests/common/temp_dir.h"

inline const std::string& SAMPLE_DIR = test_common::sample_db_dir;

class AirwayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        reset();
        ASSERT_NO_FATAL_FAILURE(test_common::open_database_at(SAMPLE_DIR));
        ASSERT_NO_FATAL_FAILURE(test_common::open_airways_at(SAMPLE_DIR));
        operating_altitude = 8000;
    }
    void TearDown() override {
        reset();
        unsetenv("NAV_FILES");
    }
    static void reset() { planner_reset(); }

    // Appends the database fix `ident` to the route, flown on `via` ("" = direct).
    static void add(const char* ident, const char* via = "") {
        ASSERT_NO_FATAL_FAILURE(test_common::append_fix(ident));
        if (*via) field_set(route_wpt[route_count - 1].via, via);
    }

    // The route as identifiers, "*" after an inserted one, computed points left out.
    static std::vector<std::string> idents() { return test_common::route_idents(); }
    static std::vector<int> meas() {
        std::vector<int> out;
        for (int i = 0; i < route_count; ++i)
            if (!wpt_is_computed(route_wpt[i])) out.push_back(route_wpt[i].mea);
        return out;
    }
    static std::string via(int i) { return std::string(route_wpt[i].via, 6); }

    // A fresh directory for fixture files.
    std::string make_temp_dir() {
        tmp_.emplace("airway");
        return tmp_->path() + "/";
    }

    std::optional<test_common::temp_dir> tmp_;
};
