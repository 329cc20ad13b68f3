// Helpers of the navimport tests: a private temporary directory, small data files in
// the real formats, a run of the navimport program, and a database opened on a
// directory.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "navdb/airway_format.h"
#include "navdb/navdb.h"
#include "navdb/path.h"
#include "tests/common/shell_command.h"
#include "tests/common/temp_dir.h"

namespace fs = std::filesystem;

using test_common::read_file;
using test_common::temp_dir;

// Writes a file, making the directories on its path first.
inline void write_text(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream f(path, std::ios::binary);
    f << text;
}

// An X-Plane data file: the "I" line, the version line naming the data cycle, the rows
// and the end marker.
inline std::string xp_file(int version, const std::vector<std::string>& rows) {
    std::string text = "I\n" + std::to_string(version) +
                       " Version - data cycle 2099.01, build 1, test fixture.\n\n";
    for (const std::string& r : rows) text += r + "\n";
    return text + "99\n";
}

// The four required files of an X-Plane directory.
struct xp_fixture {
    std::vector<std::string> apt, nav, fix, awy;
    void write(const std::string& dir) const {
        write_text(dir + "/apt.dat", xp_file(1000, apt));
        write_text(dir + "/nav.dat", xp_file(810, nav));
        write_text(dir + "/fix.dat", xp_file(600, fix));
        write_text(dir + "/awy.dat", xp_file(640, awy));
    }
};

struct run_result {
    int status;
    std::string output;  // standard output and error together
};

inline std::string shell_quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Runs a program of the build with arguments; its exit status and what it printed.
inline run_result run_program(const std::string& program, const std::vector<std::string>& args,
                              const std::string& env = "") {
    std::string cmd = env + " " + shell_quote(std::string(ZELM_BIN_DIR) + "/" + program);
    for (const std::string& a : args) cmd += " " + shell_quote(a);
    cmd += " 2>&1";
    run_result r{-1, ""};
    r.output = test_common::shell_output(cmd, r.status);
    return r;
}

inline run_result run_navimport(const std::vector<std::string>& args) {
    return run_program("navimport", args);
}

// The database of a directory, open in mode 1 for the life of the object.
class open_db {
  public:
    explicit open_db(const std::string& dir) {
        if (const char* old = std::getenv("NAV_FILES")) old_ = old;
        setenv("NAV_FILES", (dir + "/").c_str(), 1);
        ap_reset();
        ok_ = ap_open(AP_MODE_FULL) == AP_OPEN_OK;
        if (!ok_) ADD_FAILURE() << "ap_open: " << ap_last_error();
    }
    ~open_db() {
        ap_close();
        ap_reset();
        if (old_) {
            setenv("NAV_FILES", old_->c_str(), 1);
        } else {
            unsetenv("NAV_FILES");
        }
    }
    open_db(const open_db&) = delete;
    open_db& operator=(const open_db&) = delete;
    bool ok() const { return ok_; }

    // The record ap_find gives for an identifier, if it is found (and not deleted).
    std::optional<nav_record> find(const std::string& ident) const {
        char field[IDENT_LEN];
        field_set(field, IDENT_LEN, ident);
        nav_record r{};
        if (ap_find(r, field) != AP_FOUND) return std::nullopt;
        return r;
    }

  private:
    bool ok_ = false;
    std::optional<std::string> old_;
};

inline std::string text_of(const char* field, size_t width) {
    std::string s(field, width);
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

#define FIELD(f) text_of(f, sizeof(f))

// The fix identifiers of an airway, piece by piece (a gap ends a piece), read back
// through the codec; empty when the airway is not in the name index.
inline std::vector<std::vector<int16_t>> airway_pieces(const awy_files& files,
                                                       const std::string& name) {
    std::vector<std::vector<int16_t>> pieces;
    for (int16_t h : files.names) {
        if (awy_node_name(files.nodes[h]) != name) continue;
        pieces.emplace_back();
        for (size_t k = h + 1; k < files.nodes.size(); ++k) {
            const awy_node& n = files.nodes[k];
            pieces.back().push_back(n.ptr);
            if (n.is_last()) break;
            if (n.gap) pieces.emplace_back();
        }
    }
    return pieces;
}
