// The weight-and-balance tests' aircraft: the C172 of data/, and a tail-heavy twin-seat
// row aircraft whose tanks lie forward of its CG, so that burning fuel moves the CG aft.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "planner/flight/wb.h"
#include "planner/flight/wb_file.h"
#include "tests/common/temp_dir.h"

inline const std::string C172_WB = std::string(ZELM_SOURCE_DIR) + "/data/C172.wb";

// Empty 1,800 lb at 80 in; tanks at 75 in; envelope 78-88 in from 2,000 to 3,000 lb.
inline constexpr char TAIL_HEAVY_WB[] =
    "aircraft Tail-heavy test aircraft\n"
    "empty 1800 moment 144000\n"
    "fuel_density 6\n"
    "max_takeoff 3000\n"
    "station front 85 - Front seats\n"
    "station rear 120 - Rear seats\n"
    "station bag 140 100 Baggage\n"
    "tank main 75 80 Main tanks\n"
    "envelope Normal\n"
    "  78 2000\n  78 3000\n  88 3000\n  88 2000\n";

inline wb_aircraft parsed(const std::string& text) {
    wb_aircraft a;
    wb_file_error e;
    EXPECT_TRUE(wb_parse(text, a, e)) << e.line << ": " << e.reason;
    return a;
}

inline wb_aircraft c172() {
    wb_aircraft a;
    wb_file_error e;
    EXPECT_TRUE(wb_read_file(C172_WB, a, e)) << wb_error_text("C172.wb", e);
    return a;
}
