// Fixtures of the data-loss tests: a copy of the sample database in a test's own
// directory, user records to load into it, the bytes of every database file, and a
// check that the index tells the truth about the data files.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "navdb/index.h"
#include "navdb/navdb.h"
#include "navdb/path.h"
#include "navdb/record.h"
#include "tests/common/temp_dir.h"
#include "tests/utilities/database_fixture.h"
#include "tests/utilities/program_run.h"

namespace reliability {

namespace fs = std::filesystem;
using program_run::result;
using program_run::run;
using test_common::read_file;
using test_common::temp_dir;
using test_common::write_file;

inline const std::vector<std::string>& database_files() {
    static const std::vector<std::string> names = {"airfile.dat", "intfile.dat", "airfile.ixx",
                                                   "airfile.id1", "airway.nod",  "airway.pts",
                                                   "airway.nam"};
    return names;
}

// The sample database copied into `dir`.
inline void copy_sample(const std::string& dir) {
    for (const std::string& name : database_files())
        fs::copy_file(std::string(ZELM_SAMPLE_DB) + "/" + name, dir + "/" + name,
                      fs::copy_options::overwrite_existing);
}

// The bytes of every database file of `dir` ("<missing>" for one that is not there).
inline std::map<std::string, std::string> database_bytes(const std::string& dir) {
    std::map<std::string, std::string> out;
    for (const std::string& name : database_files()) {
        const std::string path = dir + "/" + name;
        out[name] = fs::is_regular_file(path) ? read_file(path) : "<missing>";
    }
    return out;
}

// `n` user airports named <prefix>0000, <prefix>0001, ...
inline std::vector<nav_record> user_records(const std::string& prefix, int n) {
    std::vector<nav_record> out;
    for (int i = 0; i < n; ++i) {
        char ident[32];
        std::snprintf(ident, sizeof ident, "%.3s%04d", prefix.c_str(), i);
        out.push_back(database_fixture::make_record(ident, "A  ", 0, 100000 * i, 200000 * i));
    }
    return out;
}

inline std::string transfer_file(const std::vector<nav_record>& records) {
    std::string bytes;
    for (const nav_record& r : records) bytes += test_common::encode_nav(r);
    return bytes;
}

// Every key of the index of `dir` names an existing record with that identifier, and
// the pre-filter table has an entry per navigation record. Empty when so, else what
// is wrong.
inline std::string index_truth(const std::string& dir) {
    if (database_fixture::open_in_process(dir, AP_MODE_FULL) != AP_OPEN_OK)
        return "cannot open: " + ap_last_error();
    std::string wrong;
    ix_desc* index = ap_index();
    ix_first(index);
    ix_entry e;
    int entries = 0;
    while (ix_next(&e, index) == 1 && wrong.empty()) {
        ++entries;
        nav_record rec;
        char key[IDENT_LEN + 1];
        if (ap_read_recno(rec, e.recno) != 0)
            wrong =
                std::string("key ") + e.key + " names no record (" + std::to_string(e.recno) + ")";
        else if (std::string(ap_key(key, rec.ident)) != e.key)
            wrong = std::string("key ") + e.key + " names record " + std::to_string(e.recno) +
                    " of " + key;
    }
    if (wrong.empty() && ap_id1().size() != static_cast<std::size_t>(ap_nav_count()))
        wrong = "pre-filter table of " + std::to_string(ap_id1().size()) + " entries";
    if (wrong.empty() && entries == 0) wrong = "an empty index";
    ap_reset();
    return wrong;
}

// The record the database of `dir` finds for an identifier ("" when none).
inline std::string found_ident(const std::string& dir, const std::string& ident) {
    if (database_fixture::open_in_process(dir, AP_MODE_FULL) != AP_OPEN_OK) return "<no open>";
    char field[IDENT_LEN];
    field_set(field, IDENT_LEN, ident);
    nav_record rec;
    const int found = ap_find(rec, field);
    ap_reset();
    if (found != AP_FOUND) return "";
    std::string s(rec.ident, IDENT_LEN);
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

// The names in `dir` that start with `prefix`.
inline std::vector<std::string> names_starting(const std::string& dir, const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (name.rfind(prefix, 0) == 0) out.push_back(name);
    }
    return out;
}

}  // namespace reliability
