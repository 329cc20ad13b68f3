// Route file bytes from anywhere: decoding never reads past them, and what decodes
// encodes back to the same bytes.
#include "formats/route_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::vector<waypoint> route;
    if (route_file_decode({data, size}, route) != RF_OK) return 0;
    auto again = route_file_encode(route.data(), int(route.size()));
    if (again.size() > size || std::memcmp(again.data(), data, again.size()) != 0) std::abort();
    return 0;
}
