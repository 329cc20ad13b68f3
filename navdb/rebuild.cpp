// The index rebuild: a new airfile.ixx and airfile.id1 from the two data files, written
// beside the old pair and renamed into place once both are on the disk.
#include <dirent.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "navdb/index.h"
#include "navdb/navdb.h"
#include "navdb/record.h"
#include "platform/files.h"

namespace {

void tell(ap_rebuild_progress progress, ap_rebuild_step step, int32_t count) {
    if (progress != nullptr) progress(step, count);
}

// Indexes one record under its identifier cut at the first blank. An ix_add result of 1 is
// success, a negative one is a failure whose text the index holds, and any other is reported with
// the key and record number. On false the caller must still discard the index.
bool add_key(ix_desc* index, const nav_record& rec, int32_t recno, std::string* error) {
    ix_entry e{};
    ap_key(e.key, rec.ident);
    e.child = -1;
    e.recno = recno;
    const int result = ix_add(&e, index);
    if (result == 1) return true;
    if (result < 0) {
        *error = ix_last_error();
        return false;
    }
    *error = "ADD_KEY returns " + std::to_string(result) + "\nKey = " + e.key + " record # " +
             std::to_string(recno);
    return false;
}

// Removes the temporary files that a rebuild stopped by a kill left beside `path`.
void remove_leftovers(const std::string& path) {
    // For a path ending in "/airfile.ixx" the prefix is ".airfile.ixx.new-". A path without '/'
    // works too: rfind gives npos, and adding 1 wraps to 0, so the whole path is the name.
    const std::string dir = file_dir(path);
    const std::string prefix = "." + path.substr(path.rfind('/') + 1) + ".new-";
    DIR* d = ::opendir(dir.c_str());
    if (d == nullptr) return;
    while (dirent* e = ::readdir(d)) {
        if (std::strncmp(e->d_name, prefix.c_str(), prefix.size()) == 0)
            ::unlink((dir + "/" + e->d_name).c_str());
    }
    ::closedir(d);
}

}  // namespace

// Opens the database for data only, so a missing or damaged index does not prevent its own
// rebuild. Both new files are filled completely before either is renamed. On every return the
// database is closed, and a database that was open before the call has been closed as well.
int ap_rebuild_index(const std::string& nav_files, ap_rebuild_progress progress,
                     std::string* error) {
    if (ap_open_dir(nav_files, AP_MODE_DATA) != AP_OPEN_OK) {
        *error = ap_last_error();
        return 1;
    }
    const int32_t nav_count = ap_nav_count(), int_count = ap_int_count();
    const std::string index_path = ap_index_path(), id1_path = ap_id1_path();
    tell(progress, ap_rebuild_step::counted, nav_count);
    // The reason is composed before this runs, so closing the database cannot disturb the paths or
    // error text it quotes.
    auto fail = [&](const std::string& why) {
        ap_close();
        *error = why + "; the old index is kept";
        return 1;
    };
    // Record pointers (16 bits, 23,000 of them) must name every record.
    if (static_cast<int64_t>(nav_count) + int_count > AP_MAX_RECORDS) {
        return fail(ap_airfile_path() + " and " + ap_intfile_path() + " hold " +
                    std::to_string(nav_count) + " and " + std::to_string(int_count) +
                    " records; a database holds at most " + std::to_string(AP_MAX_RECORDS));
    }

    tell(progress, ap_rebuild_step::allocating, 0);
    std::string id1;
    try {
        // Reserving the full size now reports a lack of memory before any file is created, and the
        // appends below need no further allocation.
        id1.reserve(static_cast<std::size_t>(nav_count) * ID1_ENTRY_SIZE);
    } catch (const std::bad_alloc&) {
        return fail("Not enough memory for the pre-filter table");
    }

    tell(progress, ap_rebuild_step::creating, 0);
    // Must come before the new temporary files are opened, because they are named in the same way
    // and would be removed too.
    remove_leftovers(index_path);
    remove_leftovers(id1_path);
    file_replacement id1_file;
    std::string why;
    if (!id1_file.open(id1_path, &why)) return fail("Cannot create " + why);
    file_replacement index_file;
    if (!index_file.open(index_path, &why)) return fail("Cannot create " + why);
    ix_desc index;
    if (ix_create(index_file.temp_path().c_str(), &index, 1) != 1)
        return fail("Cannot create " + file_error_text(index_file.temp_path()));
    // From here until the index is discarded, failures must go through this so that the index is
    // released as well as the database closed.
    auto fail_index = [&](const std::string& what) {
        ix_discard(&index);
        return fail(what);
    };

    tell(progress, ap_rebuild_step::reading_nav, 0);
    nav_record rec;
    int32_t count = 0;
    ap_seek_nav(0);
    // count is also the record number: the record at position n is indexed as n and its pre-filter
    // entry becomes entry n, so no record may be skipped.
    while (count < nav_count && ap_next_nav(rec) == AP_NEXT_OK) {
        if (!add_key(&index, rec, count, &why)) return fail_index(why);
        uint8_t entry[ID1_ENTRY_SIZE];
        id1_entry_encode(id1_entry_of(rec), entry);
        id1.append(reinterpret_cast<const char*>(entry), sizeof entry);
        ++count;
        kill_point("rebuild-add");
    }
    // The loop also stops when a read fails; without this check a partial index would replace the
    // old one.
    if (count != nav_count)
        return fail_index("Cannot read record " + std::to_string(count) + " of " +
                          file_error_text(ap_airfile_path()));
    tell(progress, ap_rebuild_step::nav_done, count);
    if (!id1.empty() && std::fwrite(id1.data(), 1, id1.size(), id1_file.stream()) != id1.size())
        return fail_index("Cannot write " + file_error_text(id1_path));
    tell(progress, ap_rebuild_step::id1_written, 0);

    tell(progress, ap_rebuild_step::reading_int, int_count);
    count = 0;
    ap_seek_int(0);
    while (count < int_count && ap_next_int(rec) == AP_NEXT_OK) {
        // Both files share one index, so a position in intfile.dat is turned into a record number
        // that tells it from a navigation record.
        if (!add_key(&index, rec, ap_int_recno(count), &why)) return fail_index(why);
        ++count;
        kill_point("rebuild-add");
    }
    if (count != int_count)
        return fail_index("Cannot read record " + std::to_string(count) + " of " +
                          file_error_text(ap_intfile_path()));
    tell(progress, ap_rebuild_step::int_done, count);
    // Both data files have been read to the end. If the write below fails, fail_index closes
    // again, which is harmless on a closed database.
    ap_close();

    if (ix_write_back(&index, true) != 1)
        return fail_index("Cannot write " + file_error_text(index_file.temp_path()));
    ix_discard(&index);  // everything is written; this only closes it
    kill_point("rebuild-commit");
    // Both files are complete by now. Nothing has been renamed when this first commit fails, so
    // the message can say that the old index is kept.
    if (!id1_file.commit(&why)) {
        *error = "Cannot write " + why + "; the old index is kept";
        return 1;
    }
    if (!index_file.commit(&why)) {
        *error = "Cannot replace " + why;
        return 1;
    }
    return 0;
}
