// Data cycles: when the data of a database took effect. The version record carries the
// cycle after the data version, as navimport writes it: "2013.10" (AIRAC cycle 10 of
// 2013, published data) or "NASR 2026-02-19" (the FAA subscription's effective date).
//
// AIRAC cycles are 28 days long and numbered from 1 within the year of their first
// day; 2020-01-02 began cycle 2001. Days are counted from 1970-01-01 (UTC). None of
// these calls fails: an answer that cannot be given is false or "".
#pragma once

#include <string>
#include <string_view>

// The day number of a civil (proleptic Gregorian) date.
long civil_day(long year, unsigned month, unsigned day);

// The day AIRAC cycle `number` of `year` took effect; false for a number the year has not.
bool airac_effective_day(long year, int number, long* day);

// The AIRAC cycle in effect on `day`, as "YYCC".
std::string airac_cycle_of_day(long day);

// The effective day of a cycle text: a "YYYY-MM-DD" (or "YYYY/MM/DD") anywhere in it,
// else an AIRAC "YYYY.CC" or "YYCC" making up the whole text.
bool data_cycle_day(std::string_view cycle, long* day);
