// airconv33: converts a version 3.1.0 to 3.2.2 airfile (106-byte records) into
// newair.dat in the current layout (107-byte records), which adds the weather flags.
#include "formats/version.h"
#include "navdb/record.h"
#include "platform/usage.h"
#include "utilities/convert_file.h"
#include "utilities/old_records.h"

namespace {

// The weather flags start out 0; the version record is stamped with the current
// data version, so that the planner accepts the converted database.
void convert(const uint8_t* in, uint8_t* out) {
    nav_record r = nav_record_v31_decode(in);
    r.wx = 0;
    if (is_version_record(r)) stamp_version(r, "V3.3.0 ");
    nav_record_encode(r, out);
}

}  // namespace

int main(int argc, char** argv) {
    usage_check(argc, argv, 0, PROGRAM_VERSION,
                "usage: airconv33\n"
                "Converts a version 3.1.0 to 3.2.2 airfile into newair.dat, the current\n"
                "layout; asks for the input file name.\n");
    return run_conversion({"\nConvert V3.2.2 airfile to V3.3.0  Writes new files", "newair.dat",
                           "FAILURE OPENING NEWAIR", "FAILURE WRITING NEWAIR", NAV_RECORD_V31_SIZE,
                           NAV_RECORD_SIZE, convert});
}
