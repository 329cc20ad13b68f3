// navindex: rebuilds the index airfile.ixx and the pre-filter file airfile.id1 from the
// two data files. The new index allows duplicate keys, so every record gets an entry,
// records marked for deletion and the version record included.
//
// Both files are written beside the old ones and renamed into place only when they are
// whole and on the disk: a run that stops early, however it stops, leaves the old pair.
// A failure is reported on the error stream with exit status 1.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "formats/version.h"
#include "navdb/navdb.h"
#include "navdb/path.h"
#include "platform/usage.h"
#include "utilities/program_end.h"

namespace {

void progress(ap_rebuild_step step, int32_t count) {
    switch (step) {
        case ap_rebuild_step::counted:
            std::printf("\nFile appears to have %d air/nav records.", count);
            break;
        case ap_rebuild_step::allocating:
            std::printf("\nAllocating space for indexes");
            break;
        case ap_rebuild_step::creating:
            std::printf("\nCreating new indexfile");
            break;
        case ap_rebuild_step::reading_nav:
            std::printf("\nReading file\n");
            break;
        case ap_rebuild_step::nav_done:
            std::printf("\nActually read %d air/nav records.", count);
            break;
        case ap_rebuild_step::id1_written:
            std::printf("\nWrote index 2");
            break;
        case ap_rebuild_step::reading_int:
            std::printf("\nReading intersections, expecting %d records", count);
            break;
        case ap_rebuild_step::int_done:
            std::printf("\nWrote %d intersection records", count);
            break;
    }
}

}  // namespace

int main(int argc, char** argv) {
    usage_check(argc, argv, 0, PROGRAM_VERSION,
                "usage: navindex\n"
                "Rebuilds the index airfile.ixx and the pre-filter file airfile.id1 from\n"
                "airfile.dat and intfile.dat of the database in NAV_FILES.\n");
    std::string error;
    if (ap_rebuild_index(nav_files_dir(), progress, &error) != 0) stop_program(error);
    return output_checked(0);
}
