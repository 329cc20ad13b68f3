// The airway tests' known state: the sample database open with its airway files, an
// empty route, shipped configuration, a blank headless screen; and a small builder of
// airway files for the cases the real data does not show.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "navdb/airway_format.h"
#include "navdb/navdb.h"
#include "navdb/path.h"
#include "planner/flight/aircraft.h"
#include "planner/route/display.h"
#include "planner/routing/airway.h"
#include "planner/screen/window.h"
#include "planner/shell/planner_reset.h"
#include "planner/shell/startup.h"
#include "planner/state/config.h"
#include "planner/state/route_table.h"
#include "platform/terminal/keyboard.h"
#include "platform/terminal/terminal.h"
#include "platform/terminal/video.h"
#include "tests/common/route_idents.h"
#include "tests/common/temp_dir.h"

inline const std::string SAMPLE_DIR = std::string(ZELM_SAMPLE_DB) + "/";

class AirwayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        reset();
        setenv("NAV_FILES", SAMPLE_DIR.c_str(), 1);
        ASSERT_EQ(ap_open(AP_MODE_FULL), AP_OPEN_OK) << ap_last_error();
        std::string error;
        ASSERT_EQ(awy_open_dir(SAMPLE_DIR, &error), 0) << error;
        operating_altitude = 8000;
    }
    void TearDown() override {
        reset();
        unsetenv("NAV_FILES");
    }
    static void reset() { planner_reset(); }

    // Appends the database fix `ident` to the route, flown on `via` ("" = direct).
    static void add(const char* ident, const char* via = "") {
        char key[IDENT_LEN];
        field_set(key, ident);
        nav_record rec{};
        ASSERT_EQ(ap_find(rec, key), AP_FOUND) << ident;
        ASSERT_EQ(route_insert_fix(rec, route_count - 1), 0);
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

// One fix of a fixture airway: the segment fields describe the segment to the next fix.
struct fixture_fix {
    const char* ident;
    int mea_fwd = 0;
    int mea_rev = 0;
    bool gap = false;
};

// Builds airway files whose fixes are records of the open database.
class airway_builder {
  public:
    airway_builder() {
        files.nodes.resize(1);
        files.pts.assign(AWY_PTS_ENTRIES, -1);
    }

    void airway(const char* name, const std::vector<fixture_fix>& fixes) {
        const int16_t header = static_cast<int16_t>(files.nodes.size());
        files.nodes.push_back(awy_header_node(name));
        for (std::size_t k = 0; k < fixes.size(); ++k) {
            awy_node n;
            char key[IDENT_LEN];
            field_set(key, fixes[k].ident);
            nav_record rec{};
            EXPECT_NE(ap_find(rec, key), AP_NOT_FOUND) << fixes[k].ident;
            n.ptr = ap_current_ptr();
            n.position = static_cast<uint16_t>(k + 1);
            n.mea_fwd = static_cast<uint16_t>(fixes[k].mea_fwd);
            n.mea_rev = static_cast<uint16_t>(fixes[k].mea_rev);
            n.maa = 180;
            n.length = 10;
            n.gap = fixes[k].gap;
            if (k + 1 == fixes.size()) n.flags |= AWY_FLAG_LAST;
            // Chain the new node behind the fix's earlier nodes.
            const int16_t index = static_cast<int16_t>(files.nodes.size());
            int16_t& head = files.pts[n.ptr];
            if (head == -1) {
                head = index;
            } else {
                int16_t at = head;
                while (files.nodes[at].next != -1) at = files.nodes[at].next;
                files.nodes[at].next = index;
            }
            files.nodes.push_back(n);
        }
        files.names.push_back(header);
    }

    // Writes the files into `dir`, the names sorted as the planner needs them.
    void write(const std::string& dir) {
        std::sort(files.names.begin(), files.names.end(), [this](int16_t a, int16_t b) {
            return std::memcmp(files.nodes[a].name, files.nodes[b].name, AWY_NAME_LEN) < 0;
        });
        std::string error;
        ASSERT_TRUE(awy_write_files(dir, files, &error)) << error;
    }

    awy_files files;
};
