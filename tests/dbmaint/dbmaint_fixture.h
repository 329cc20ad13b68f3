// Database maintenance on a copy of the bundled sample database: the headless screen
// with a route window, the copy open with its airway files, the sample's light
// aircraft loaded. Keys are scripted; a run that runs out of them throws.
//
// `on_disk` checks what the files hold while the database is still open: it copies
// them aside, opens the copy afresh and then rebuilds the copy's index and pre-filter
// file with navindex, so that a record, its index entry and its pre-filter entry that
// disagree, or a change still waiting in memory, show up.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "formats/config.h"
#include "navdb/index.h"
#include "navdb/navdb.h"
#include "navdb/record.h"
#include "planner/flight/aircraft.h"
#include "planner/route/display.h"
#include "planner/route/entry.h"
#include "planner/routing/airway.h"
#include "planner/screen/window.h"
#include "planner/shell/main_loop.h"
#include "planner/shell/planner_reset.h"
#include "planner/state/flight_params.h"
#include "planner/state/route_table.h"
#include "platform/clock.h"
#include "platform/terminal/keyboard.h"
#include "platform/terminal/terminal.h"
#include "platform/terminal/video.h"
#include "tests/common/sample_session.h"
#include "tests/common/temp_dir.h"
#include "tests/utilities/program_run.h"

class DbmaintTest : public SampleScreenTest {
  protected:
    test_common::temp_dir dir{"dbmaint"};

    void SetUp() override {
        clean();
        std::filesystem::copy(ZELM_SAMPLE_DB, dir.path(),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        open_session(dir.path() + "/");
    }
    void TearDown() override {
        clean();
        clock_fix(0);
        unsetenv("NAV_FILES");
    }
    void open_database() { test_common::open_database_at(dir.path() + "/"); }
    static void clean() { planner_reset(); }

    // Runs `command` on the keys scripted so far until they run out (where a box or a
    // prompt waits); the screen then shows what stood there.
    static void run_out(const cmd_entry& command) {
        EXPECT_THROW(command_run(command), key_script_exhausted);
    }

    static std::string ident_of(const char* text) {
        std::string s(text);
        s.resize(IDENT_LEN, ' ');
        return s;
    }

    // What the files on disk give for one identifier.
    struct disk_view {
        int found = -1;          // ap_find's result on a fresh open
        int16_t ptr = -1;        // the record it found
        nav_record rec{};        //   and its contents
        int rebuilt_found = -1;  // the same after navindex rebuilt the index
        int16_t rebuilt_ptr = -1;
        bool prefilter_matches = false;       // airfile.id1 is the table of airfile.dat's records
        bool prefilter_rebuilt_same = false;  // navindex writes the same airfile.id1
    };

    // Checks the files as they stand now and leaves the database closed.
    disk_view on_disk(const char* ident) {
        disk_view v;
        test_common::temp_dir snap("dbmaint_snap");
        for (const char* name : {"airfile.dat", "intfile.dat", "airfile.ixx", "airfile.id1"})
            std::filesystem::copy_file(dir.file(name), snap.file(name));
        ap_reset();
        ix_pool_reset();
        setenv("NAV_FILES", (snap.path() + "/").c_str(), 1);
        const std::string key = ident_of(ident);
        const std::string id1_before = test_common::read_file(snap.file("airfile.id1"));
        if (ap_open(AP_MODE_FULL) == AP_OPEN_OK) {
            v.found = ap_find(v.rec, key.c_str());
            v.ptr = ap_current_ptr();
            std::string expected;
            nav_record r;
            ap_seek_nav(0);
            while (ap_next_nav(r) == AP_NEXT_OK) {
                uint8_t e[ID1_ENTRY_SIZE];
                id1_entry_encode(id1_entry_of(r), e);
                expected.append(reinterpret_cast<char*>(e), sizeof e);
            }
            v.prefilter_matches = expected == id1_before;
        }
        ap_reset();
        ix_pool_reset();
        const auto run = program_run::run("navindex", snap.path(), {}, "", snap.path() + "/");
        EXPECT_EQ(run.status, 0) << run.out << run.err;
        v.prefilter_rebuilt_same = test_common::read_file(snap.file("airfile.id1")) == id1_before;
        nav_record again;
        if (ap_open(AP_MODE_FULL) == AP_OPEN_OK) {
            v.rebuilt_found = ap_find(again, key.c_str());
            v.rebuilt_ptr = ap_current_ptr();
        }
        ap_reset();
        ix_pool_reset();
        setenv("NAV_FILES", (dir.path() + "/").c_str(), 1);
        return v;
    }

    // A record of the open database by identifier (FOUND or DELETED), with its pointer.
    static int find(const char* ident, nav_record& rec, int16_t* ptr = nullptr) {
        const std::string key = ident_of(ident);
        int r = ap_find(rec, key.c_str());
        if (ptr) *ptr = ap_current_ptr();
        return r;
    }
};
