// Points, plans and look-ups made by code for the exchange tests, and the outside
// programs (gpsbabel, xmllint) that check what the codecs write.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "formats/waypoint.h"
#include "navdb/path.h"
#include "navdb/record.h"
#include "planner/exchange/exchange.h"
#include "tests/common/shell_command.h"
#include "tests/common/temp_dir.h"

namespace xc_test {

inline int32_t deg(double d) {
    return static_cast<int32_t>(std::llround(d * COORD_PER_DEGREE));
}

// A waypoint at (lat north, lon EAST) in decimal degrees.
inline waypoint point(const char* ident, const char* fac, double lat, double lon,
                      const char* via = VIA_DIRECT, const char* name = "") {
    waypoint w;
    waypoint_blank(w);
    field_set(w.ident, ident);
    field_set(w.fac, fac);
    field_set(w.via, via);
    field_set(w.name, name);
    w.lat = deg(lat);
    w.lon = -deg(lon);
    return w;
}

inline xc_plan plan_of(const std::vector<waypoint>& points, uint16_t altitude = 6500,
                       float tas = 118.0f) {
    xc_plan plan;
    for (const waypoint& w : points) {
        xc_point p;
        p.wpt = w;
        std::memcpy(p.state, "  ", 2);
        plan.points.push_back(p);
    }
    plan.altitude = altitude;
    plan.tas = tas;
    plan.cycle = "1310";
    plan.created = 1798113600;  // 2026-12-24 12:00:00 UTC
    return plan;
}

inline nav_record record(const char* ident, const char* fac, double lat, double lon,
                         const char* state = "  ") {
    nav_record r = nav_record_blank();
    field_set(r.ident, ident);
    field_set(r.fac, fac);
    std::memcpy(r.state, state, 2);
    r.lat = deg(lat);
    r.lon = -deg(lon);
    return r;
}

// A look-up over a fixed list of records, pointers numbered from 1.
inline xc_lookup lookup_of(std::vector<nav_record> records) {
    return [records](const char ident[IDENT_LEN]) {
        std::vector<xc_candidate> found;
        for (std::size_t i = 0; i < records.size(); ++i)
            if (std::memcmp(records[i].ident, ident, IDENT_LEN) == 0)
                found.push_back({records[i], static_cast<int16_t>(i + 1)});
        return found;
    };
}
inline xc_lookup no_database() {
    return lookup_of({});
}

// Runs a shell command line made by the test (paths of its own directory only) and
// gives its standard output; the exit status goes into `status`.
inline std::string run_command(const std::string& command, int& status) {
    return test_common::shell_output(command + " 2>&1", status);
}

inline bool have_program(const char* name) {
    int status = 0;
    run_command(std::string("command -v ") + name + " >/dev/null", status);
    return status == 0;
}

inline std::vector<std::string> split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    std::string cur;
    for (char c : text) {
        if (c == sep) {
            parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) parts.push_back(cur);
    return parts;
}

// What xmllint says of the bytes against a schema kept beside the tests ("" when they
// are valid); a test without xmllint fails, as scripts/deps installs it.
inline std::string schema_errors(const std::string& bytes, const char* schema) {
    if (!have_program("xmllint")) return "xmllint is not installed (scripts/deps installs it)";
    test_common::temp_dir dir("xc_schema");
    test_common::write_file(dir.file("plan.xml"), bytes);
    int status = 0;
    std::string said = run_command("xmllint --noout --schema " + std::string(ZELM_TEST_DIR) + "/" +
                                       schema + " " + dir.file("plan.xml"),
                                   status);
    return status == 0 ? "" : said;
}

}  // namespace xc_test
