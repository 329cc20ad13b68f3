// Calendar time and the PC's 18.2-Hz tick counter.
//
// `clock_now` is time(); tests may pin it with `clock_fix`. `clock_ticks` counts ticks
// of 1/18.2 s from an arbitrary start, derived from the monotonic clock so that it
// never runs backwards while the program runs: only differences between two readings
// mean anything.
#pragma once

#include <cstdint>
#include <ctime>

std::time_t clock_now();
// Ticks of 1/18.2 s, monotonic.
uint32_t clock_ticks();
// Pins the calendar time for tests; 0 gives the real clock back.
void clock_fix(std::time_t t);
