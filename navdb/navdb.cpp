// The open navigation database: opening and closing in the three modes,
// lookup, reads by record number and pointer, sequential access, appending
// and rewriting, and the pre-filter table that whole-file scans test first.
//
// All state lives in `nav_db`. The data files are buffered streams opened for
// reading and writing; every read and write seeks to its record first, so the
// streams may switch between reading and writing freely and the stream
// position never carries meaning between calls. The positions that matter are
// the record positions kept here: current (the record the last read left
// behind, -1 when none) and next (where the sequential read continues).
#include "navdb/navdb.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "navdb/index.h"
#include "navdb/path.h"
#include "platform/fatal.h"
#include "platform/files.h"
#include "platform/le_bytes.h"

namespace {

// Pre-filter entries are read and written in blocks of this many.
constexpr std::size_t ID1_BLOCK_ENTRIES = 4000;

struct rewrite_image {
    bool in_int;  // intfile.dat, else airfile.dat
    int32_t pos;
    std::vector<uint8_t> bytes;
};

struct nav_db_state {
    int mode = AP_CLOSED;
    file_ptr air;    // airfile.dat
    file_ptr inter;  // intfile.dat
    int32_t nav_count = 0;
    int32_t int_count = 0;
    // The counts the index on disk agrees with: at opening and after each flush of the
    // index. A failed write cuts the data files back to them.
    int32_t nav_saved = 0;
    int32_t int_saved = 0;
    // One past the highest record number of each file that the index names, as found at
    // opening. Above the counts, the data file was cut short behind its index: records
    // appended there would answer for the identifiers those entries name.
    int32_t nav_named = 0;
    int32_t int_named = 0;
    ix_desc index;
    bool index_open = false;
    bool read_only = false;      // the pilot cannot write the files or their directory
    std::vector<id1_entry> id1;  // one entry per airfile.dat record
    bool id1_changed = false;
    bool journal_active = false;  // the journal of unsaved changes is on disk
    // The old images of saved records rewritten in place since the journal began, in
    // the order written: the journal cuts additions back, these put rewrites back.
    std::vector<rewrite_image> rewrites;
    // A refused write undoes, closes and gives AP_WRITE_FAILED instead of ending the
    // program (ap_return_write_failures).
    bool return_failures = false;
    int additions = 0;
    int32_t cur_nav = -1;
    int32_t next_nav = -1;
    int32_t cur_int = -1;
    int32_t next_int = -1;
    bool last_int = false;  // the last record read came from intfile.dat
    std::string airfile_path;
    std::string intfile_path;
    std::string index_path;
    std::string id1_path;
    std::string nav_files;  // the directory ap_open_dir was given, for the reopening
    std::string last_error;
};

nav_db_state nav_db;

bool data_open() {
    return nav_db.mode == AP_MODE_DATA || nav_db.mode == AP_MODE_FULL;
}

std::string open_failure(const std::string& path) {
    return "Cannot open " + file_error_text(path);
}

// Whole records in a file: its size divided by the record size, so that a trailing
// partial record is never counted.
int32_t record_count(std::FILE* f, std::size_t record_size) {
    struct stat st;
    if (fstat(fileno(f), &st) != 0 || st.st_size <= 0) return 0;
    const auto n = static_cast<unsigned long long>(st.st_size) / record_size;
    return n > INT32_MAX ? INT32_MAX : static_cast<int32_t>(n);
}

// Records are read and written by position on the file descriptor: no stream buffer
// can then hand out a record older than the one just written.
bool record_read(std::FILE* f, int32_t pos, std::size_t size, uint8_t* buf) {
    const off_t at = static_cast<off_t>(pos) * static_cast<off_t>(size);
    return file_read_at(fileno(f), at, buf, size);
}

bool record_write(std::FILE* f, int32_t pos, std::size_t size, const uint8_t* buf) {
    const off_t at = static_cast<off_t>(pos) * static_cast<off_t>(size);
    return file_write_at(fileno(f), at, buf, size);
}

// --- the journal of unsaved changes ---
//
// Before the first change since the last save, airfile.jnl is written beside the data
// files with the record counts and the index length the files on disk agree with and the
// index header; before the index is written back, also the old image of every index
// block the write-back overwrites. It is removed once the index is on the disk. Found at
// opening, it means a run was stopped in between: the data files are cut back to those
// counts and the index gets its old blocks, header and length back, so that the database
// is the last saved one.
//   OFFSET  SIZE  FIELD
//        0     8  "ZELMJNL1"
//        8     4  int32 navigation record count
//       12     4  int32 intersection record count
//       16     4  int32 index file length
//       20  1030  index header
//     1050  1028  per saved block: int32 position and its 1024 bytes, to the end
constexpr char JOURNAL_MAGIC[] = "ZELMJNL1";
constexpr std::size_t JOURNAL_FIXED = 20 + IX_HEADER_SIZE;
constexpr std::size_t JOURNAL_BLOCK = 4 + IX_BLOCK_SIZE;

std::string changes_journal_path(const std::string& airfile_path) {
    return file_resolve(build_path("", airfile_path, ".jnl"));
}

void put32(std::string& out, int32_t v) {
    uint8_t bytes[4];
    le::put_i32(bytes, v);
    out.append(reinterpret_cast<const char*>(bytes), sizeof bytes);
}
int32_t get32(const std::string& in, std::size_t at) {
    return le::get_i32(reinterpret_cast<const uint8_t*>(in.data() + at));
}

// The journal as it stands now, with the old images of `blocks` read from the index.
bool journal_bytes(const std::vector<int32_t>& blocks, int32_t index_length, std::string* out) {
    const int fd = nav_db.index.handle;
    std::string j(JOURNAL_MAGIC, 8);
    put32(j, nav_db.nav_saved);
    put32(j, nav_db.int_saved);
    put32(j, index_length);
    std::string header(IX_HEADER_SIZE, '\0');
    if (!file_read_at(fd, 0, header.data(), header.size())) return false;
    j += header;
    std::string image(IX_BLOCK_SIZE, '\0');
    for (int32_t pos : blocks) {
        if (!file_read_at(fd, pos, image.data(), image.size())) return false;
        put32(j, pos);
        j += image;
    }
    *out = std::move(j);
    return true;
}

[[noreturn]] void write_failed(const std::string& path);

// Puts the journal on disk before the first unsaved change.
void journal_begin() {
    if (nav_db.journal_active) return;
    std::vector<int32_t> none;
    const int32_t length = ix_pending_overwrites(&nav_db.index, &none);
    std::string bytes, error;
    const std::string path = changes_journal_path(nav_db.airfile_path);
    if (!journal_bytes({}, length, &bytes)) write_failed(nav_db.index_path);
    if (!file_replace(path, bytes, &error)) write_failed(path);
    nav_db.journal_active = true;
}

// Restores the last saved state from the journal at `path` and removes it. False with
// *error when that cannot be done (the journal then stays).
bool journal_restore(const std::string& path, const std::string& airfile,
                     const std::string& intfile, const std::string& index, std::string* error) {
    file_ptr f(file_open(path.c_str(), "rb"));
    std::string j;
    if (f) {
        char buf[8192];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f.get())) > 0) j.append(buf, n);
    }
    if (!f || std::ferror(f.get())) {
        *error = "Cannot read " + file_error_text(path);
        return false;
    }
    f.reset();
    if (j.size() < JOURNAL_FIXED || j.compare(0, 8, JOURNAL_MAGIC, 8) != 0 ||
        (j.size() - JOURNAL_FIXED) % JOURNAL_BLOCK != 0) {
        *error = path +
                 ": a damaged journal of unsaved changes; the database cannot be put "
                 "back as it was saved (rebuild the index with navindex, then remove it)";
        return false;
    }
    const int32_t nav = get32(j, 8), ints = get32(j, 12), length = get32(j, 16);
    auto cut = [&](const std::string& file, off_t size) {
        struct stat st;
        if (::stat(file.c_str(), &st) != 0 || st.st_size <= size) return true;
        return ::truncate(file.c_str(), size) == 0;
    };
    if (!cut(airfile, off_t(nav) * NAV_RECORD_SIZE)) {
        *error = "Cannot restore " + file_error_text(airfile);
        return false;
    }
    if (!cut(intfile, off_t(ints) * INT_RECORD_SIZE)) {
        *error = "Cannot restore " + file_error_text(intfile);
        return false;
    }
    const int fd = ::open(index.c_str(), O_RDWR | O_CLOEXEC);
    bool ok = fd >= 0;
    // Only the blocks that differ are written: a refused write-back leaves most of them
    // as they were, and a process at its file-size limit could not write them again.
    std::string on_disk(IX_BLOCK_SIZE, '\0');
    for (std::size_t at = JOURNAL_FIXED; ok && at < j.size(); at += JOURNAL_BLOCK) {
        const int32_t pos = get32(j, at);
        if (file_read_at(fd, pos, on_disk.data(), on_disk.size()) &&
            on_disk.compare(0, IX_BLOCK_SIZE, j, at + 4, IX_BLOCK_SIZE) == 0)
            continue;
        ok = file_write_at(fd, pos, j.data() + at + 4, IX_BLOCK_SIZE);
    }
    ok = ok && file_write_at(fd, 0, j.data() + 20, IX_HEADER_SIZE) &&
         ::ftruncate(fd, length) == 0 && ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
    if (!ok) {
        *error = "Cannot restore " + file_error_text(index);
        return false;
    }
    if (::unlink(path.c_str()) != 0 || !dir_sync(file_dir(path))) {
        *error = "Cannot remove " + file_error_text(path);
        return false;
    }
    return true;
}

// Thrown by write_failed while write failures are returned, once the undo is done; the
// changing call that began it gives AP_WRITE_FAILED.
struct write_refused {};

// Closes the data files and the index without writing anything back.
void drop_files() {
    if (nav_db.index_open) ix_discard(&nav_db.index);
    nav_db.index_open = false;
    nav_db.air.reset();
    nav_db.inter.reset();
    nav_db.id1.clear();
    nav_db.id1_changed = false;
    nav_db.mode = AP_CLOSED;
}

// A write the disk refused (full, a file-size limit, an input/output error) would lose
// the user's change or leave the files disagreeing. The saved records rewritten since
// get their old images back, the data files are cut back to the records the index on
// disk knows, the index keeps its last flushed state, and the database is closed.
// Gives the report, which is also the last error: several lines for the programs that
// stop with it, one line for a caller that goes on.
std::string undo_unsaved(const std::string& reason) {
    std::string trouble;
    for (auto it = nav_db.rewrites.rbegin(); it != nav_db.rewrites.rend(); ++it) {
        std::FILE* f = it->in_int ? nav_db.inter.get() : nav_db.air.get();
        const std::string& path = it->in_int ? nav_db.intfile_path : nav_db.airfile_path;
        if (trouble.empty() &&
            (f == nullptr || !record_write(f, it->pos, it->bytes.size(), it->bytes.data())))
            trouble = "a rewritten record cannot be put back: " + file_error_text(path);
    }
    nav_db.rewrites.clear();
    drop_files();
    if (nav_db.journal_active) {
        std::string error;
        if (!journal_restore(changes_journal_path(nav_db.airfile_path), nav_db.airfile_path,
                             nav_db.intfile_path, nav_db.index_path, &error) &&
            trouble.empty())
            trouble = error + "; the next opening of the database tries again";
    }
    nav_db.journal_active = false;
    if (nav_db.return_failures)
        nav_db.last_error =
            "ERROR WHILE WRITING FILE " + reason + (trouble.empty() ? "" : "; " + trouble);
    else
        nav_db.last_error = "\n  ERROR WHILE WRITING FILE " + reason +
                            (trouble.empty() ? "\n  The changes not yet saved were undone.\n"
                                             : "\n  " + trouble + ".\n");
    return nav_db.last_error;
}

// Undoes the unsaved changes (undo_unsaved) and ends the program naming the file and the
// reason, or throws write_refused while write failures are returned.
[[noreturn]] void write_failed_because(const std::string& reason) {
    const std::string message = undo_unsaved(reason);
    if (nav_db.return_failures) throw write_refused{};
    sys_exit(1, message.c_str());
}

[[noreturn]] void write_failed(const std::string& path) {
    write_failed_because(file_error_text(path));
}

// Rewriting a saved record in place keeps its old image first, for the undo; records
// past the saved counts are cut back instead.
void write_record(std::FILE* f, const std::string& path, int32_t pos, std::size_t size,
                  const uint8_t* buf) {
    journal_begin();
    const bool in_int = f == nav_db.inter.get();
    if (pos < (in_int ? nav_db.int_saved : nav_db.nav_saved)) {
        rewrite_image old{in_int, pos, std::vector<uint8_t>(size)};
        if (!record_read(f, pos, size, old.bytes.data())) write_failed(path);
        nav_db.rewrites.push_back(std::move(old));
    }
    if (!record_write(f, pos, size, buf)) write_failed(path);
}

// Fills the pre-filter table from airfile.id1, in blocks. Entries the file
// lacks (a short or damaged file) are made from the records themselves and
// the table is marked changed, so that closing repairs the file.
void load_id1(std::FILE* f) {
    nav_db.id1.clear();
    try {
        nav_db.id1.reserve(static_cast<std::size_t>(nav_db.nav_count) + AP_ADD_LIMIT);
    } catch (const std::bad_alloc&) {
        exit_run_restore_hooks();
        std::fputs("\n\nCannot get memory for ap_open_id1\n\n\a\a", stdout);
        std::fflush(stdout);
        std::abort();
    }
    std::vector<uint8_t> block(ID1_BLOCK_ENTRIES * ID1_ENTRY_SIZE);
    std::size_t want = static_cast<std::size_t>(nav_db.nav_count);
    while (nav_db.id1.size() < want) {
        std::size_t n = std::min(want - nav_db.id1.size(), ID1_BLOCK_ENTRIES);
        std::size_t got = std::fread(block.data(), ID1_ENTRY_SIZE, n, f);
        for (std::size_t i = 0; i < got; ++i)
            nav_db.id1.push_back(id1_entry_decode(block.data() + i * ID1_ENTRY_SIZE));
        if (got < n) break;
    }
    uint8_t buf[NAV_RECORD_SIZE];
    while (nav_db.id1.size() < want) {
        int32_t pos = static_cast<int32_t>(nav_db.id1.size());
        nav_record r = nav_record_blank();
        if (record_read(nav_db.air.get(), pos, NAV_RECORD_SIZE, buf)) r = nav_record_decode(buf);
        nav_db.id1.push_back(id1_entry_of(r));
        nav_db.id1_changed = true;
    }
}

// The pre-filter table as the bytes of airfile.id1.
std::string id1_bytes() {
    const std::size_t total =
        std::min(nav_db.id1.size(), static_cast<std::size_t>(nav_db.nav_count));
    std::string bytes(total * ID1_ENTRY_SIZE, '\0');
    for (std::size_t i = 0; i < total; ++i)
        id1_entry_encode(nav_db.id1[i],
                         reinterpret_cast<uint8_t*>(bytes.data()) + i * ID1_ENTRY_SIZE);
    return bytes;
}

// Puts the positions back to "nothing read yet".
void clear_positions(int32_t next) {
    nav_db.cur_nav = -1;
    nav_db.cur_int = -1;
    nav_db.next_nav = next;
    nav_db.next_int = next;
}

// Closes whatever is open without writing anything back; a failed open ends
// here.
int open_failed(int result, std::string message) {
    drop_files();
    nav_db.last_error = std::move(message);
    return result;
}

int32_t total_records() {
    return nav_db.nav_count + nav_db.int_count;
}

// The record numbers the index names, for the check before an addition.
void find_named_records() {
    nav_db.nav_named = 0;
    nav_db.int_named = 0;
    ix_each_recno(
        &nav_db.index,
        [](int32_t recno, void*) {
            if (recno < 0) return;
            if (ap_recno_is_int(recno))
                nav_db.int_named = std::max(nav_db.int_named, recno - INT_RECNO_BASE + 1);
            else
                nav_db.nav_named = std::max(nav_db.nav_named, recno + 1);
        },
        nullptr);
}

// An addition to this file would take a record number the index already names; false
// with the report set.
// A database opened for reading only: the message, and true.
bool refused_read_only() {
    if (!nav_db.read_only) return false;
    nav_db.last_error = AP_READ_ONLY_MESSAGE;
    return true;
}

bool append_refused(bool to_air) {
    const bool cut =
        to_air ? nav_db.nav_count < nav_db.nav_named : nav_db.int_count < nav_db.int_named;
    if (!cut) return false;
    // Short enough for the planner's message box.
    const std::string& path = to_air ? nav_db.airfile_path : nav_db.intfile_path;
    nav_db.last_error =
        path.substr(path.find_last_of('/') + 1) + " is cut short behind its index: run navindex";
    return true;
}

std::string full_message() {
    return "Database full: " + std::to_string(AP_MAX_RECORDS) +
           " records in all; the record was not added";
}

// The pre-filter table to a new airfile.id1 renamed into place, when it changed; false
// with *error when that failed (the old file then stays).
bool save_id1(std::string* error) {
    if (!nav_db.id1_changed) return true;
    if (!file_replace(nav_db.id1_path, id1_bytes(), error)) return false;
    nav_db.id1_changed = false;
    return true;
}

// Writes the index back under the journal, and with `prefilter` the pre-filter table
// after it, before the journal goes: a refusal of either undoes every unsaved change and
// stops.
void save_changes(bool prefilter) {
    std::string error;
    if (!nav_db.journal_active) {
        if (ix_write_back(&nav_db.index, false) != 1) write_failed(nav_db.index_path);
        if (prefilter && !save_id1(&error)) write_failed_because(error);
        return;
    }
    std::vector<int32_t> blocks;
    const int32_t length = ix_pending_overwrites(&nav_db.index, &blocks);
    std::string bytes;
    const std::string path = changes_journal_path(nav_db.airfile_path);
    if (!journal_bytes(blocks, length, &bytes)) write_failed(nav_db.index_path);
    if (!file_replace(path, bytes, &error)) write_failed(path);
    kill_point("index-save");
    if (ix_write_back(&nav_db.index, true) != 1) write_failed(nav_db.index_path);
    if (prefilter && !save_id1(&error)) write_failed_because(error);
    if (::unlink(path.c_str()) != 0 || !dir_sync(file_dir(path))) write_failed(path);
    nav_db.journal_active = false;
    nav_db.rewrites.clear();
    nav_db.nav_saved = nav_db.nav_count;
    nav_db.int_saved = nav_db.int_count;
}

// Runs a call that may write. While write failures are returned, a refused write ends
// it with AP_WRITE_FAILED once the unsaved changes are undone (the database is then
// closed, ap_last_error() says why); otherwise the refusal ends the program before.
template <typename Call>
int returning_failures(Call call) {
    if (!nav_db.return_failures) return call();
    struct index_setting {
        bool was = ix_throw_write_errors(true);
        ~index_setting() { ix_throw_write_errors(was); }
    } throwing;
    try {
        return call();
    } catch (const write_refused&) {
        return AP_WRITE_FAILED;
    } catch (const ix_write_error& e) {
        undo_unsaved(nav_db.index_path + " - Record Number " + std::to_string(e.position));
        return AP_WRITE_FAILED;
    }
}

int open_dir(const std::string& dir, int mode);
void close_database();
int add_record(const nav_record& rec, bool flush);

}  // namespace

std::string ap_journal_path(const std::string& dir) {
    return build_path(as_directory(dir), "", AP_JOURNAL_NAME);
}

bool ap_journal_refusal(const std::string& dir, std::string* message) {
    const std::string path = file_resolve(ap_journal_path(dir));
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) return false;
    const std::string shown = dir.empty() ? "." : as_directory(dir);
    *message = path +
               ": an interrupted navimport left this database half replaced; run "
               "\"navimport --out " +
               shown + "\" to roll the replacement back";
    return true;
}

bool ap_read_only() {
    return nav_db.mode != AP_CLOSED && nav_db.read_only;
}

int ap_open(int mode) {
    return ap_open_dir(nav_files_dir(), mode);
}

int ap_open_dir(const std::string& dir, int mode) {
    ap_close();
    return open_dir(dir, mode);
}

namespace {

// ap_open_dir; closing what is open may fail (write_failed).
int open_dir(const std::string& dir, int mode) {
    close_database();
    // A directory named without its trailing '/' is the same directory.
    const std::string nav_files = as_directory(dir);
    nav_db.nav_files = nav_files;
    // Each path names the file that exists under it in any case of letters,
    // as DOS names did.
    nav_db.airfile_path = file_resolve(build_path(nav_files, "", "airfile.dat"));
    nav_db.intfile_path = file_resolve(build_path(nav_files, "", "intfile.dat"));
    nav_db.index_path = file_resolve(build_path("", nav_db.airfile_path, ".ixx"));
    nav_db.id1_path = file_resolve(build_path("", nav_db.airfile_path, ".id1"));
    nav_db.id1_changed = false;
    nav_db.mode = mode;
    if (mode == AP_MODE_PATHS) return AP_OPEN_OK;

    std::string journal;
    if (ap_journal_refusal(nav_files, &journal)) return open_failed(AP_OPEN_JOURNAL, journal);
    // A run stopped with unsaved changes: back to the last saved state first.
    const std::string changes = changes_journal_path(nav_db.airfile_path);
    struct stat jst;
    if (::lstat(changes.c_str(), &jst) == 0 &&
        !journal_restore(changes, nav_db.airfile_path, nav_db.intfile_path, nav_db.index_path,
                         &journal))
        return open_failed(AP_OPEN_JOURNAL, journal);
    nav_db.journal_active = false;
    nav_db.rewrites.clear();
    // A database installed for all users is read by each without the right to change it:
    // it opens for reading, and every write is refused.
    const auto writable = [](const std::string& path) {
        return ::access(path.c_str(), W_OK) == 0 || (errno != EACCES && errno != EROFS);
    };
    nav_db.read_only =
        !writable(nav_db.airfile_path) || !writable(nav_db.intfile_path) ||
        (mode == AP_MODE_FULL && (!writable(nav_db.index_path) || !writable(nav_db.id1_path) ||
                                  !writable(file_dir(nav_db.airfile_path))));
    const char* data_mode = nav_db.read_only ? "rb" : "r+b";
    nav_db.air.reset(file_open(nav_db.airfile_path.c_str(), data_mode));
    if (!nav_db.air) return open_failed(AP_OPEN_NO_DATA, open_failure(nav_db.airfile_path));
    nav_db.inter.reset(file_open(nav_db.intfile_path.c_str(), data_mode));
    if (!nav_db.inter) return open_failed(AP_OPEN_NO_DATA, open_failure(nav_db.intfile_path));
    nav_db.nav_count = record_count(nav_db.air.get(), NAV_RECORD_SIZE);
    nav_db.int_count = record_count(nav_db.inter.get(), INT_RECORD_SIZE);
    nav_db.nav_saved = nav_db.nav_count;
    nav_db.int_saved = nav_db.int_count;

    if (mode == AP_MODE_FULL) {
        nav_db.index = ix_desc{};
        if (!(nav_db.read_only ? ix_open_read_only(nav_db.index_path.c_str(), &nav_db.index, 0)
                               : ix_open(nav_db.index_path.c_str(), &nav_db.index, 0)))
            return open_failed(AP_OPEN_NO_INDEX, open_failure(nav_db.index_path));
        nav_db.index_open = true;
        find_named_records();
        file_ptr id1(file_open(nav_db.id1_path.c_str(), "rb"));
        if (!id1) return open_failed(AP_OPEN_NO_INDEX, open_failure(nav_db.id1_path));
        nav_db.additions = 0;
        load_id1(id1.get());
    }

    clear_positions(0);
    return AP_OPEN_OK;
}

// ap_close; a refused write undoes (write_failed).
void close_database() {
    if (nav_db.mode == AP_CLOSED) return;
    if (nav_db.read_only) {
        // Nothing was changed, and nothing could be written: the pre-filter entries an
        // opening made are made again at the next.
    } else if (nav_db.mode == AP_MODE_FULL && nav_db.index_open && nav_db.return_failures) {
        // A caller that goes on wants the whole change or nothing: the pre-filter file
        // is written under the journal too.
        save_changes(true);
    } else if (nav_db.mode == AP_MODE_FULL && nav_db.index_open) {
        save_changes(false);
        // The pre-filter table goes to a new file renamed into place. Should that fail,
        // the records and the index are saved all the same, and the next opening makes
        // the missing entries from the records again.
        std::string error;
        if (!save_id1(&error)) {
            ix_close(&nav_db.index);
            nav_db.index_open = false;
            const std::string message = "\n  ERROR WHILE WRITING FILE " + error +
                                        "\n  The records are saved; the pre-filter file is "
                                        "made again at the next opening.\n";
            nav_db.last_error = message;
            drop_files();
            sys_exit(1, message.c_str());
        }
    }
    if (nav_db.mode == AP_MODE_FULL && nav_db.index_open) {
        ix_close(&nav_db.index);
        nav_db.index_open = false;
    }
    nav_db.id1_changed = false;
    nav_db.air.reset();
    nav_db.inter.reset();
    nav_db.id1 = {};
    clear_positions(-1);
    nav_db.nav_count = 0;
    nav_db.int_count = 0;
    nav_db.airfile_path.clear();
    nav_db.intfile_path.clear();
    nav_db.index_path.clear();
    nav_db.id1_path.clear();
    nav_db.mode = AP_CLOSED;
}

}  // namespace

void ap_close() {
    returning_failures([] {
        close_database();
        return 0;
    });
}

void ap_return_write_failures(bool on) {
    nav_db.return_failures = on;
}

void ap_reset() {
    ap_close();
    nav_db = nav_db_state{};
}

int ap_find(nav_record& rec, const char ident[IDENT_LEN]) {
    if (nav_db.mode != AP_MODE_FULL) return AP_NO_INDEX;
    ix_entry e{};
    ap_key(e.key, ident);
    if (!ix_find(&e, &nav_db.index)) return AP_NOT_FOUND;
    if (ap_read_recno(rec, e.recno) != 0) return AP_NOT_FOUND;
    return rec.status == 'd' ? AP_DELETED : AP_FOUND;
}

std::vector<int32_t> ap_find_all(const char ident[IDENT_LEN]) {
    std::vector<int32_t> recnos;
    if (nav_db.mode != AP_MODE_FULL) return recnos;
    char key[IDENT_LEN + 1];
    ap_key(key, ident);
    const std::size_t n = std::strlen(key);
    if (n == 0) return recnos;
    ix_entry entry;
    ix_position_before(key, int(n), &entry, &nav_db.index);
    while (ix_next(&entry, &nav_db.index) == 1) {
        const int cmp = std::strcmp(entry.key, key);
        if (cmp < 0) continue;
        if (cmp > 0) break;
        recnos.push_back(entry.recno);
    }
    return recnos;
}

int ap_read_recno(nav_record& rec, int32_t recno) {
    if (!data_open() || recno < 0) return 1;
    if (ap_recno_is_int(recno)) {
        int32_t p = recno - INT_RECNO_BASE;
        uint8_t buf[INT_RECORD_SIZE];
        if (p >= nav_db.int_count || !record_read(nav_db.inter.get(), p, INT_RECORD_SIZE, buf))
            return 1;
        ap_int_to_nav(rec, int_record_decode(buf));
        nav_db.cur_int = p;
        nav_db.next_int = p + 1;
        nav_db.last_int = true;
        return 0;
    }
    uint8_t buf[NAV_RECORD_SIZE];
    if (recno >= nav_db.nav_count || !record_read(nav_db.air.get(), recno, NAV_RECORD_SIZE, buf))
        return 1;
    rec = nav_record_decode(buf);
    nav_db.cur_nav = recno;
    nav_db.next_nav = recno + 1;
    nav_db.last_int = false;
    return 0;
}

int ap_read_ptr(nav_record& rec, int16_t ptr) {
    if (ptr < 0) return 1;
    if (ap_ptr_is_int(ptr, nav_db.nav_count)) {
        if (ap_seek_int(INT_PTR_BASE - ptr) != 0) return 1;
        return ap_next_int(rec) == AP_NEXT_OK ? 0 : 1;
    }
    if (ap_seek_nav(ptr) != 0) return 1;
    return ap_next_nav(rec) == AP_NEXT_OK ? 0 : 1;
}

int ap_seek_nav(int32_t n) {
    if (!data_open() || n < 0 || n > nav_db.nav_count) return 1;
    nav_db.next_nav = n;
    nav_db.cur_nav = -1;
    return 0;
}

int ap_seek_int(int32_t n) {
    if (!data_open() || n < 0 || n > nav_db.int_count) return 1;
    nav_db.next_int = n;
    nav_db.cur_int = -1;
    return 0;
}

int ap_next_nav(nav_record& rec) {
    if (!data_open() || nav_db.next_nav < 0) return AP_NEXT_UNPOSITIONED;
    if (nav_db.next_nav >= nav_db.nav_count) return AP_NEXT_END;
    uint8_t buf[NAV_RECORD_SIZE];
    if (!record_read(nav_db.air.get(), nav_db.next_nav, NAV_RECORD_SIZE, buf)) return AP_NEXT_END;
    rec = nav_record_decode(buf);
    nav_db.cur_nav = nav_db.next_nav++;
    nav_db.last_int = false;
    return AP_NEXT_OK;
}

int ap_next_int(nav_record& rec) {
    if (!data_open() || nav_db.next_int < 0) return AP_NEXT_UNPOSITIONED;
    if (nav_db.next_int >= nav_db.int_count) return AP_NEXT_END;
    uint8_t buf[INT_RECORD_SIZE];
    if (!record_read(nav_db.inter.get(), nav_db.next_int, INT_RECORD_SIZE, buf)) return AP_NEXT_END;
    ap_int_to_nav(rec, int_record_decode(buf));
    nav_db.cur_int = nav_db.next_int++;
    nav_db.last_int = true;
    return AP_NEXT_OK;
}

int ap_add(const nav_record& rec, bool flush) {
    return returning_failures([&] { return add_record(rec, flush); });
}

namespace {

int add_record(const nav_record& rec, bool flush) {
    if (nav_db.mode != AP_MODE_FULL) return AP_ADD_READ_ONLY;
    if (refused_read_only()) return AP_ADD_READ_ONLY;
    if (total_records() >= AP_MAX_RECORDS) {
        nav_db.last_error = full_message();
        return AP_ADD_FULL;
    }
    const bool to_air = ap_class_in_airfile(rec.fac[0]);
    if (append_refused(to_air)) return AP_ADD_DAMAGED;
    const int32_t recno = to_air ? nav_db.nav_count : ap_int_recno(nav_db.int_count);
    // The key goes into the index image first: a damaged index ends the program here,
    // before anything of this record is on disk.
    ix_entry e{};
    e.child = -1;
    e.recno = recno;
    ap_key(e.key, rec.ident);
    // A damaged index whose keys are out of order would take the record where no look-up
    // finds it.
    if (const int32_t bad = ix_check_order(e.key, &nav_db.index); bad >= 0) {
        nav_db.last_error = nav_db.index_path + ": the index is damaged (keys out of order in " +
                            (bad == 0 ? std::string("the root block")
                                      : "the block at byte " + std::to_string(bad)) +
                            "); nothing added; rebuild it with navindex";
        return AP_ADD_DAMAGED;
    }
    ix_add(&e, &nav_db.index);

    if (to_air) {
        uint8_t buf[NAV_RECORD_SIZE];
        nav_record_encode(rec, buf);
        write_record(nav_db.air.get(), nav_db.airfile_path, nav_db.nav_count, NAV_RECORD_SIZE, buf);
        nav_db.id1.resize(static_cast<std::size_t>(nav_db.nav_count));
        nav_db.id1.push_back(id1_entry_of(rec));
        ++nav_db.nav_count;
        nav_db.id1_changed = true;
        nav_db.cur_nav = -1;
    } else {
        int_record small;
        ap_nav_to_int(small, rec);
        uint8_t buf[INT_RECORD_SIZE];
        int_record_encode(small, buf);
        write_record(nav_db.inter.get(), nav_db.intfile_path, nav_db.int_count, INT_RECORD_SIZE,
                     buf);
        ++nav_db.int_count;
        nav_db.cur_int = -1;
    }
    kill_point("ap-add");
    if (flush) save_changes(true);

    // Closing writes the index and the pre-filter table back; reopening gives
    // the table fresh room.
    if (++nav_db.additions >= AP_ADD_LIMIT) {
        const std::string dir = nav_db.nav_files;
        open_dir(dir, nav_db.mode);
    }
    return AP_ADD_OK;
}

int update_record(const nav_record& rec, bool flush);

}  // namespace

int ap_update(const nav_record& rec, bool flush) {
    return returning_failures([&] { return update_record(rec, flush); });
}

namespace {

int update_record(const nav_record& rec, bool flush) {
    if (nav_db.mode != AP_MODE_FULL) return AP_ADD_READ_ONLY;
    if (refused_read_only()) return AP_ADD_READ_ONLY;
    bool to_air = ap_class_in_airfile(rec.fac[0]);
    if (to_air && !nav_db.last_int) {
        if (nav_db.cur_nav < 0) return 1;
        uint8_t buf[NAV_RECORD_SIZE];
        nav_record_encode(rec, buf);
        write_record(nav_db.air.get(), nav_db.airfile_path, nav_db.cur_nav, NAV_RECORD_SIZE, buf);
        nav_db.id1[static_cast<std::size_t>(nav_db.cur_nav)] = id1_entry_of(rec);
        nav_db.id1_changed = true;
        if (flush) save_changes(true);
        return 0;
    }
    if (!to_air && nav_db.last_int) {
        if (nav_db.cur_int < 0) return 1;
        int_record small;
        ap_nav_to_int(small, rec);
        uint8_t buf[INT_RECORD_SIZE];
        int_record_encode(small, buf);
        write_record(nav_db.inter.get(), nav_db.intfile_path, nav_db.cur_int, INT_RECORD_SIZE, buf);
        if (flush) save_changes(true);
        return 0;
    }

    // The record moves to the other file: mark the old one, drop its index
    // entry, append the new one.
    std::FILE* old_file = nav_db.last_int ? nav_db.inter.get() : nav_db.air.get();
    const std::string& old_path = nav_db.last_int ? nav_db.intfile_path : nav_db.airfile_path;
    int32_t old_pos = nav_db.last_int ? nav_db.cur_int : nav_db.cur_nav;
    std::size_t old_size = nav_db.last_int ? INT_RECORD_SIZE : NAV_RECORD_SIZE;
    if (old_pos < 0) return 1;
    if (total_records() >= AP_MAX_RECORDS) {
        nav_db.last_error = full_message();
        return AP_ADD_FULL;
    }
    if (append_refused(to_air)) return AP_ADD_DAMAGED;
    uint8_t old[NAV_RECORD_SIZE];
    if (!record_read(old_file, old_pos, old_size, old)) return 1;
    old[0] = 'd';  // status is byte 0 of both layouts
    write_record(old_file, old_path, old_pos, old_size, old);

    // Only the old record's own entry goes: in an index built with equal keys
    // the entry found first may belong to another record of that identifier.
    int32_t old_recno = nav_db.last_int ? ap_int_recno(old_pos) : old_pos;
    ix_entry e{};
    char ident[IDENT_LEN];
    std::memcpy(ident, old + 1, IDENT_LEN);
    ap_key(e.key, ident);
    if (ix_find(&e, &nav_db.index) && e.recno == old_recno) ix_delete(&e, &nav_db.index);
    return add_record(rec, flush);
}

}  // namespace

char* ap_key(char key[IDENT_LEN + 1], const char ident[IDENT_LEN]) {
    std::size_t n = 0;
    while (n < IDENT_LEN && ident[n] != ' ' && ident[n] != '\0') {
        key[n] = ident[n];
        ++n;
    }
    key[n] = '\0';
    return key;
}

int ap_mode() {
    return nav_db.mode;
}
int32_t ap_nav_count() {
    return nav_db.nav_count;
}
int32_t ap_int_count() {
    return nav_db.int_count;
}
ix_desc* ap_index() {
    return nav_db.index_open ? &nav_db.index : nullptr;
}
std::span<const id1_entry> ap_id1() {
    return nav_db.id1;
}
bool ap_last_was_int() {
    return nav_db.last_int;
}
int16_t ap_current_ptr() {
    if (nav_db.last_int) return nav_db.cur_int >= 0 ? ap_int_ptr(nav_db.cur_int) : int16_t(-1);
    return nav_db.cur_nav >= 0 ? ap_nav_ptr(nav_db.cur_nav) : int16_t(-1);
}
ap_positions ap_save_positions() {
    return {nav_db.cur_nav, nav_db.next_nav, nav_db.cur_int, nav_db.next_int, nav_db.last_int};
}
void ap_restore_positions(const ap_positions& saved) {
    nav_db.cur_nav = saved.cur_nav;
    nav_db.next_nav = saved.next_nav;
    nav_db.cur_int = saved.cur_int;
    nav_db.next_int = saved.next_int;
    nav_db.last_int = saved.last_int;
}
const std::string& ap_airfile_path() {
    return nav_db.airfile_path;
}
const std::string& ap_intfile_path() {
    return nav_db.intfile_path;
}
const std::string& ap_index_path() {
    return nav_db.index_path;
}
const std::string& ap_id1_path() {
    return nav_db.id1_path;
}
const std::string& ap_last_error() {
    return nav_db.last_error;
}
