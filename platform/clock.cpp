// Calendar time and ticks.
#include "platform/clock.h"

#include <chrono>

namespace {
std::time_t fixed_time = 0;
}

std::time_t clock_now() {
    return fixed_time ? fixed_time : std::time(nullptr);
}

void clock_fix(std::time_t t) {
    fixed_time = t;
}

uint32_t clock_ticks() {
    using namespace std::chrono;
    auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    // 18.2 ticks per second: 182 ticks every 10,000 ms.
    return uint32_t(ms * 182 / 10000);
}
