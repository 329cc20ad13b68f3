// Bulletin text from anywhere: reading never fails on a line, and every station row it
// keeps has one entry per level.
#include "planner/flight/winds_bulletin.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    winds_bulletin b;
    winds_bulletin_decode({reinterpret_cast<const char*>(data), size}, b);
    for (const auto& row : b.stations) {
        if (row.w.size() != b.levels.size()) std::abort();
        winds_at_altitude(b, row, 7500.0);
    }
    return 0;
}
