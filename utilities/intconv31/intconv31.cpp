// intconv31: converts a version 3.0.0 intfile (24-byte records) into newint.dat in the
// current layout (25-byte records), which adds the source code.
#include "formats/version.h"
#include "navdb/record.h"
#include "platform/usage.h"
#include "utilities/convert_file.h"
#include "utilities/old_records.h"

namespace {

// Published records get the source code 30, user records 0.
void convert(const uint8_t* in, uint8_t* out) {
    int_record r = int_record_v30_decode(in);
    r.source = (r.flags & NAV_FLAG_NFDC) ? V31_NFDC_SOURCE : 0;
    int_record_encode(r, out);
}

}  // namespace

int main(int argc, char** argv) {
    usage_check(argc, argv, 0, PROGRAM_VERSION,
                "usage: intconv31\n"
                "Converts a version 3.0.0 intfile into newint.dat, the current layout; asks\n"
                "for the input file name.\n");
    return run_conversion({"\nConvert V3.0.0 intfile to V3.1.0.  Writes new files", "newint.dat",
                           "FAILURE OPENING NEWINT", "FAILURE WRITING NEWINT", INT_RECORD_V30_SIZE,
                           INT_RECORD_SIZE, convert});
}
