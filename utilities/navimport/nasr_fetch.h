// navimport --fetch-nasr: the cycle's CSV zip from the FAA's subscription (NASR_URL).
//
// Contract: `nasr_fetch` finds the effective date of the edition in effect on the day of
// `now` (or of the next one, published already) by the 28-day rule, and downloads
// `<NASR_URL>/extra/DD_Mon_YYYY_CSV.zip` into the cache folder's `nasr/` (progress on
// the error stream, a cut download resumed on the next run), then checks that the zip
// opens and holds APT_BASE.csv. A zip of that name already in the cache that passes the
// check is used as it is. A download that fails its check is removed. False with
// `error` set on any failure; `zip_path` and `effective` are set either way.
#pragma once

#include <ctime>
#include <string>

struct nasr_fetch_result {
    std::string zip_path;
    std::string effective;  // "2026-02-19"
    std::string error;
};

bool nasr_fetch(bool next, std::time_t now, nasr_fetch_result& out);

// Takes --fetch-nasr and --next: true when `arg` is one of them.
bool nasr_fetch_argument(const std::string& arg, bool& fetch, bool& next);
// --fetch-nasr: downloads the cycle (Ctrl-C stops it) and gives the zip to import.
// Throws std::runtime_error on failure.
std::string nasr_fetch_or_throw(bool next);
