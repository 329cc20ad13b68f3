// navindex: rebuilds the index airfile.ixx and the pre-filter file airfile.id1 from the
// two data files. The new index allows duplicate keys, so every record gets an entry,
// records marked for deletion and the version record included.
//
// Everything that can stop the rebuild for lack of memory or of a writable directory
// is checked before the old index is deleted; once it is, a run that ends early leaves
// a partial index, which the next run rebuilds from scratch.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "navdb/index.h"
#include "navdb/navdb.h"
#include "navdb/record.h"
#include "planner/state/version.h"
#include "platform/usage.h"
#include "utilities/open_database.h"
#include "utilities/program_end.h"

namespace {

// Largest single write of the pre-filter table.
constexpr std::size_t ID1_WRITE_CHUNK = 16384;

// Adds one record's key; a refusal ends the program with the two ADD_KEY lines.
void add_key(ix_desc& index, const nav_record& rec, int32_t recno) {
    ix_entry entry{};
    ap_key(entry.key, rec.ident);
    entry.child = -1;
    entry.recno = recno;
    const int result = ix_add(&entry, &index);
    if (result == 1) return;
    std::printf("\nADD_KEY returns %d", result);
    std::printf("\nKey = %s record # %ld", entry.key, static_cast<long>(recno));
    std::exit(0);
}

void write_id1(const std::string& path, const std::vector<uint8_t>& table, std::size_t bytes) {
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0666);
    if (fd < 0) stop_program(system_error_text("Cannot create", path));
    for (std::size_t done = 0; done < bytes;) {
        const std::size_t n = std::min(ID1_WRITE_CHUNK, bytes - done);
        const ssize_t w = write(fd, table.data() + done, n);
        if (w <= 0) stop_program(system_error_text("Cannot write", path));
        done += static_cast<std::size_t>(w);
    }
    if (close(fd) != 0) stop_program(system_error_text("Cannot write", path));
}

}  // namespace

int main(int argc, char** argv) {
    usage_check(argc, argv, 0, PROGRAM_VERSION,
                "usage: navindex\n"
                "Rebuilds the index airfile.ixx and the pre-filter file airfile.id1 from\n"
                "airfile.dat and intfile.dat of the database in NAV_FILES.\n");
    open_database_or_stop(AP_MODE_DATA);
    const int32_t nav_count = ap_nav_count();
    std::printf("\nFile appears to have %d air/nav records.", nav_count);

    std::printf("\nAllocating space for indexes");
    std::vector<uint8_t> id1;
    try {
        id1.resize(static_cast<std::size_t>(nav_count) * ID1_ENTRY_SIZE);
    } catch (const std::bad_alloc&) {
        stop_program("Not enough memory for the pre-filter table; the old index is kept");
    }

    std::printf("\nCreating new indexfile");
    const std::string index_path = ap_index_path();
    const std::string id1_path = ap_id1_path();
    // The pre-filter file must be writable before the old index goes.
    const int probe = open(id1_path.c_str(), O_RDWR | O_CREAT, 0666);
    if (probe < 0)
        stop_program(system_error_text("Cannot create", id1_path) + "; the old index is kept");
    close(probe);
    if (unlink(index_path.c_str()) != 0 && errno != ENOENT)
        stop_program(system_error_text("Cannot delete", index_path) + "; the old index is kept");
    ix_desc index;
    if (ix_create(index_path.c_str(), &index, 1) != 1)
        stop_program(system_error_text("Cannot create", index_path));

    std::printf("\nReading file\n");
    nav_record rec;
    int32_t count = 0;
    while (ap_next_nav(rec) == AP_NEXT_OK && count < nav_count) {
        add_key(index, rec, count);
        id1_entry_encode(id1_entry_of(rec),
                         id1.data() + static_cast<std::size_t>(count) * ID1_ENTRY_SIZE);
        ++count;
    }

    std::printf("\nActually read %d air/nav records.", count);
    write_id1(id1_path, id1, static_cast<std::size_t>(count) * ID1_ENTRY_SIZE);
    std::printf("\nWrote index 2");

    std::printf("\nReading intersections, expecting %d records", ap_int_count());
    count = 0;
    ap_seek_int(0);
    while (ap_next_int(rec) == AP_NEXT_OK) {
        add_key(index, rec, ap_int_recno(count));
        ++count;
    }

    std::printf("\nWrote %d intersection records", count);
    ap_close();
    ix_close(&index);
    return 0;
}
