// navpurge: marks every live user record of both data files deleted. The records stay
// in the files and in the index; only their status becomes "d" (their time of change is
// kept).
#include <cstdio>
#include <string>

#include "formats/version.h"
#include "navdb/navdb.h"
#include "navdb/record.h"
#include "platform/usage.h"
#include "utilities/open_database.h"
#include "utilities/program_end.h"
#include "utilities/user_records.h"

namespace {

// Marks the record just read and rewrites it in place; the sequential position stays
// on the record after it.
bool mark_deleted(nav_record& rec) {
    if (!is_live_user_record(rec)) return false;
    rec.status = 'd';
    const int updated = ap_update(rec, false);
    if (database_failed(updated)) ap_end_on_failure(updated);
    if (updated != 0) {
        close_database_or_stop();
        stop_program("Cannot rewrite record " + std::string(rec.ident, IDENT_LEN));
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    usage_check(argc, argv, 0, PROGRAM_VERSION,
                "usage: navpurge\n"
                "Marks every user record of the database in NAV_FILES deleted.\n");
    open_database_or_stop(AP_MODE_FULL);
    ap_seek_nav(0);

    nav_record rec;
    int read_nav = 0, read_int = 0, deleted_nav = 0, deleted_int = 0;
    while (ap_next_nav(rec) == AP_NEXT_OK) {
        ++read_nav;
        if (mark_deleted(rec)) ++deleted_nav;
    }
    ap_seek_int(0);
    while (ap_next_int(rec) == AP_NEXT_OK) {
        ++read_int;
        if (mark_deleted(rec)) ++deleted_int;
    }

    close_database_or_stop();
    std::printf("Read %d A/N/V, %d ints, deleted %d A/N/V, %d ints\n", read_nav, read_int,
                deleted_nav, deleted_int);
    return output_checked(0);
}
