// The pre-filter table: airfile.id1 held in memory, one entry per navigation record,
// which whole-file scans test before they read a record.
//
// Contract. pf_load fills the table from the file, in blocks; entries the file lacks (a
// short or damaged file) are made from the records themselves and the table is marked
// changed, so that the next save repairs the file. pf_save writes the table to a new
// file renamed into place (file_replace), only when it changed.
//
// Errors: pf_load gives false when the memory for the table cannot be had (the table is
// then empty); pf_save gives false with the reason naming the file (the old file then
// stays).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "navdb/record.h"

struct prefilter_table {
    std::vector<id1_entry> entries;
    bool changed = false;
};

// Loads `count` entries from `f`, with room for `spare` more; the entry of record `pos`
// the file lacks is make(pos).
template <typename Make>
bool pf_load(prefilter_table& t, std::FILE* f, std::size_t count, std::size_t spare, Make make);

// The first `count` entries as the bytes of airfile.id1.
std::string pf_bytes(const prefilter_table& t, std::size_t count);

// Writes the first `count` entries to `path` when the table changed.
bool pf_save(prefilter_table& t, const std::string& path, std::size_t count, std::string* error);

// Reads what the file holds of the first `count` entries, in blocks; false when the
// memory for the table cannot be had.
bool pf_read(prefilter_table& t, std::FILE* f, std::size_t count, std::size_t spare);

template <typename Make>
bool pf_load(prefilter_table& t, std::FILE* f, std::size_t count, std::size_t spare, Make make) {
    if (!pf_read(t, f, count, spare)) return false;
    while (t.entries.size() < count) {
        t.entries.push_back(make(static_cast<int32_t>(t.entries.size())));
        t.changed = true;
    }
    return true;
}
