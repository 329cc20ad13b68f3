// The FAA's 28-day NASR subscription cycles: which edition is in effect on a day, and
// the names its files are published under.
//
// Editions take effect every 28 days from 2026-02-19 (and before it, backwards); each
// is published 28 days before it takes effect, so on any day the edition in effect and
// the next one are both to be had. Days count from 1970-01-01 (UTC). Pure.
#pragma once

#include <string>

// The day 2026-02-19, a known effective date.
constexpr long NASR_KNOWN_CYCLE_DAY = 20503;
constexpr int NASR_CYCLE_DAYS = 28;

// The effective day of the edition in effect on `day`.
long nasr_cycle_current(long day);
// The effective day of the next edition (published on `day` already).
long nasr_cycle_next(long day);
// "2026-02-19".
std::string nasr_cycle_iso(long day);
// The whole-CSV zip of the edition, as under the subscription's "extra" folder:
// "19_Feb_2026_CSV.zip".
std::string nasr_csv_zip_name(long day);
