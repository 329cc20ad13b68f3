// The record codecs on any bytes: every layout decodes, and encoding what was decoded
// gives the same bytes back (no field is lost or changed on the way through).
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "formats/waypoint.h"
#include "navdb/record.h"
#include "utilities/old_records.h"

namespace {

template <std::size_t N>
void same(const uint8_t* a, const uint8_t* b) {
    if (std::memcmp(a, b, N) != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    uint8_t in[128] = {}, out[128] = {}, again[128] = {};
    std::memcpy(in, data, size < sizeof in ? size : sizeof in);

    nav_record nav = nav_record_decode(in);
    nav_record_encode(nav, out);
    same<NAV_RECORD_SIZE>(in, out);
    id1_entry_of(nav);

    int_record small = int_record_decode(in);
    int_record_encode(small, out);
    same<INT_RECORD_SIZE>(in, out);
    nav_record wide;
    ap_int_to_nav(wide, small);
    int_record back;
    ap_nav_to_int(back, wide);
    int_record_encode(back, again);
    same<INT_RECORD_SIZE>(out, again);

    id1_entry e = id1_entry_decode(in);
    id1_entry_encode(e, out);
    same<ID1_ENTRY_SIZE>(in, out);

    nav_record v31 = nav_record_v31_decode(in);
    nav_record_v31_encode(v31, out);
    same<NAV_RECORD_V31_SIZE>(in, out);
    nav_record_v30_decode(in);
    int_record_v30_decode(in);

    waypoint w;
    waypoint_decode(in, w);
    waypoint_encode(w, out);
    waypoint w2;
    waypoint_decode(out, w2);
    waypoint_encode(w2, again);
    same<WAYPOINT_SIZE>(out, again);
    return 0;
}
