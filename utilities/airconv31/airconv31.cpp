// airconv31: converts a version 3.0.0 airfile (105-byte records) into newair.dat in
// the version 3.1.0 layout (106-byte records), which adds the source code.
#include "formats/version.h"
#include "platform/usage.h"
#include "utilities/convert_file.h"
#include "utilities/old_records.h"

namespace {

// Published records get the source code 30, user records 0; the version record is
// stamped "V3.1.0 ".
void convert(const uint8_t* in, uint8_t* out) {
    nav_record r = nav_record_v30_decode(in);
    r.source = (r.flags & NAV_FLAG_NFDC) ? V31_NFDC_SOURCE : 0;
    if (is_version_record(r)) stamp_version(r, "V3.1.0 ");
    nav_record_v31_encode(r, out);
}

}  // namespace

int main(int argc, char** argv) {
    usage_check(argc, argv, 0, PROGRAM_VERSION,
                "usage: airconv31\n"
                "Converts a version 3.0.0 airfile into newair.dat, version 3.1.0; asks for\n"
                "the input file name.\n");
    return run_conversion({"\nConvert V3.0.0 airfile to V3.1.0.  Writes new files", "newair.dat",
                           "FAILURE OPENING NEWAIR", "FAILURE WRITING NEWAIR", NAV_RECORD_V30_SIZE,
                           NAV_RECORD_V31_SIZE, convert});
}
