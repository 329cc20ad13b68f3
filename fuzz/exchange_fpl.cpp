// Flight plan files from anywhere: the reader never crashes, refuses with a reason, and
// what it takes is within the route table's size and on the earth.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "planner/exchange/exchange.h"

namespace {

// Every identifier is in the database, at the one position the seeds use most.
std::vector<xc_candidate> one_of_each(const char ident[IDENT_LEN]) {
    xc_candidate c{nav_record_blank(), 1};
    std::copy(ident, ident + IDENT_LEN, c.rec.ident);
    c.rec.lat = 37 * COORD_PER_DEGREE;
    c.rec.lon = 122 * COORD_PER_DEGREE;
    return {c};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    xc_import_result in;
    bool ok = xc_import(bytes, one_of_each, in);
    if (!ok && (in.error.empty() || !in.points.empty())) std::abort();
    if (ok && (in.points.empty() || in.points.size() > XC_MAX_POINTS)) std::abort();
    for (const xc_import_point& p : in.points) {
        if (p.lat < -90 * COORD_PER_DEGREE || p.lat > 90 * COORD_PER_DEGREE) std::abort();
        if (p.lon < -180 * COORD_PER_DEGREE || p.lon > 180 * COORD_PER_DEGREE) std::abort();
    }
    return 0;
}
