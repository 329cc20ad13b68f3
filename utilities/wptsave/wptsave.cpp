// wptsave: copies every live user record of the navigation database into userwpts.dat
// in the current directory, intersections widened to navigation-record form.
//
// The file is written under a temporary name, flushed to the disk and renamed into
// place: a run that fails or is stopped leaves the previous userwpts.dat as it was.
#include <cstdint>
#include <cstdio>
#include <string>

#include "formats/version.h"
#include "navdb/navdb.h"
#include "navdb/record.h"
#include "platform/files.h"
#include "platform/usage.h"
#include "utilities/open_database.h"
#include "utilities/program_end.h"
#include "utilities/user_records.h"

namespace {

constexpr char OUTPUT_NAME[] = "userwpts.dat";

// A failed write would leave a short transfer file that looks complete; the user
// then purges the database and loses the records, so it ends the program instead.
void save(const nav_record& rec, file_replacement& out) {
    uint8_t bytes[NAV_RECORD_SIZE];
    nav_record_encode(rec, bytes);
    if (std::fwrite(bytes, 1, sizeof bytes, out.stream()) != sizeof bytes) {
        std::perror("Unable to write outfile file ");
        out.abandon();
        abnormal_end();
    }
}

}  // namespace

int main(int argc, char** argv) {
    usage_check(argc, argv, 0, PROGRAM_VERSION,
                "usage: wptsave\n"
                "Saves the user's own records of the database in NAV_FILES to userwpts.dat\n"
                "in the current directory.\n");
    open_database_or_stop(AP_MODE_FULL);
    ap_seek_nav(0);

    file_replacement replacement;
    std::string error;
    if (!replacement.open(OUTPUT_NAME, &error)) {
        std::perror("Unable to open outfile file ");
        close_database_or_stop();
        abnormal_end();
    }

    nav_record rec;
    int read_nav = 0, read_int = 0, saved_nav = 0, saved_int = 0;
    while (ap_next_nav(rec) == AP_NEXT_OK) {
        ++read_nav;
        if (!is_live_user_record(rec)) continue;
        save(rec, replacement);
        ++saved_nav;
    }
    ap_seek_int(0);
    while (ap_next_int(rec) == AP_NEXT_OK) {
        ++read_int;
        if (!is_live_user_record(rec)) continue;
        save(rec, replacement);
        ++saved_int;
    }

    if (!replacement.commit(&error)) {
        std::fprintf(stderr, "Unable to write outfile file : %s\n", error.c_str());
        abnormal_end();
    }
    close_database_or_stop();
    std::printf("Read %d A/N/V, %d ints, saved %d A/N/V, %d ints\n", read_nav, read_int, saved_nav,
                saved_int);
    return output_checked(0);
}
