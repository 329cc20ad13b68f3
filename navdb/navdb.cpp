// The open navigation database: opening and closing in the three modes, lookup, reads
// by record number and pointer, sequential access, appending and rewriting. The journal
// of unsaved changes is changes_journal.cpp, the pre-filter table prefilter.cpp.
//
// All state lives in `nav_db`. The data files are buffered streams opened for reading
// and writing; every read and write goes to its record by position, so the stream
// position never carries meaning between calls. The positions that matter are the
// record positions kept here: current (the record the last read left behind, -1 when
// none) and next (where the sequential read continues).
//
// Failures. A refused write, damage the index reports and a failed allocation are met
// deep in a call; there the unsaved changes are undone (for a call that changes the
// database), the report recorded and db_failure thrown, which `guarded` at the public
// entry turns into the returned code. Nothing thrown leaves the library.
#include "navdb/navdb.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "navdb/changes_journal.h"
#include "navdb/index.h"
#include "navdb/path.h"
#include "navdb/prefilter.h"
#include "platform/files.h"

namespace {

struct nav_db_state {
    int mode = AP_CLOSED;
    file_ptr air;    // airfile.dat
    file_ptr inter;  // intfile.dat
    int32_t nav_count = 0;
    int32_t int_count = 0;
    // One past the highest record number of each file that the index names, as found at
    // opening. Above the counts, the data file was cut short behind its index: records
    // appended there would answer for the identifiers those entries name.
    int32_t nav_named = 0;
    int32_t int_named = 0;
    ix_desc index;
    bool index_open = false;
    bool read_only = false;   // the pilot cannot write the files or their directory
    prefilter_table id1;      // one entry per airfile.dat record
    changes_journal journal;  // the saved state and the way back to it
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
    std::string last_report;
    void (*on_failure)(int code) = nullptr;
};

nav_db_state nav_db;

// Thrown once a failure is recorded (and, in a change, the unsaved changes undone); the
// public call that met it gives `code`.
struct db_failure {
    int code;
};

bool data_open() {
    return nav_db.mode == AP_MODE_DATA || nav_db.mode == AP_MODE_FULL;
}

std::string open_failure(const std::string& path) {
    return "Cannot open " + file_error_text(path);
}

// Records the last error: `line` for a caller that goes on, `report` (the line when
// empty) for a program that stops with it.
void set_error(std::string line, std::string report = {}) {
    nav_db.last_report = report.empty() ? line : std::move(report);
    nav_db.last_error = std::move(line);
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

// Closes the data files and the index without writing anything back.
void drop_files() {
    if (nav_db.index_open) ix_discard(&nav_db.index);
    nav_db.index_open = false;
    nav_db.air.reset();
    nav_db.inter.reset();
    nav_db.id1 = {};
    nav_db.mode = AP_CLOSED;
}

// A change that cannot be finished (a refused write, damage met half-way, no memory)
// would lose the user's change or leave the files disagreeing. The saved records
// rewritten since get their old images back, the data files are cut back to the
// records the index on disk knows, the index keeps its last flushed state, and the
// database is closed. Gives "" or the trouble met on the way.
std::string undo_unsaved() {
    const cj_files files{nav_db.airfile_path, nav_db.intfile_path, nav_db.index_path};
    return cj_rollback(
        nav_db.journal, files,
        [](const cj_old_record& old, std::string* trouble) {
            std::FILE* f = old.in_int ? nav_db.inter.get() : nav_db.air.get();
            if (f != nullptr && record_write(f, old.pos, old.bytes.size(), old.bytes.data()))
                return true;
            *trouble = "a rewritten record cannot be put back: " +
                       file_error_text(old.in_int ? nav_db.intfile_path : nav_db.airfile_path);
            return false;
        },
        [] { drop_files(); });
}

// A write the disk refused: undoes the unsaved changes and gives AP_WRITE_FAILED, with
// the one-line report for a caller that goes on and the longer one for a program that
// stops.
[[noreturn]] void write_failed_because(const std::string& reason) {
    const std::string trouble = undo_unsaved();
    set_error("ERROR WHILE WRITING FILE " + reason + (trouble.empty() ? "" : "; " + trouble),
              "\n  ERROR WHILE WRITING FILE " + reason +
                  (trouble.empty() ? "\n  The changes not yet saved were undone.\n"
                                   : "\n  " + trouble + ".\n"));
    throw db_failure{AP_WRITE_FAILED};
}

[[noreturn]] void write_failed(const std::string& path) {
    write_failed_because(file_error_text(path));
}

// A failure the index reported (`code` < 0): in a change (`changing`), the unsaved
// changes are undone; the program that stops prints the index's own report.
[[noreturn]] void index_failed(int code, bool changing) {
    const std::string report = ix_last_error();
    const std::string index_path = nav_db.index_path;
    const std::string trouble = changing ? undo_unsaved() : "";
    const std::string more = trouble.empty() ? "" : "; " + trouble;
    if (code == IX_NO_MEMORY) {
        set_error(report + more, "\n\n" + report + "\n\n\a\a");
        throw db_failure{AP_NO_MEMORY};
    }
    std::string line = report;
    // The writing report names the index for a caller that goes on.
    const std::string writing = "ERROR WHILE WRITING FILE";
    if (code == IX_WRITE_FAILED && line.compare(0, writing.size(), writing) == 0)
        line = writing + " " + index_path + line.substr(writing.size());
    set_error(line + more, "\n  " + report + "\n");
    throw db_failure{code == IX_WRITE_FAILED ? AP_WRITE_FAILED : AP_DAMAGED};
}

// Gives an index call's result, or ends the database call on its failure.
int ix_checked(int result, bool changing) {
    if (result < 0 && result != IX_END) index_failed(result, changing);
    return result;
}

// An allocation failed: the unsaved changes are undone.
int memory_failed(const char* what) {
    const std::string trouble = undo_unsaved();
    const std::string line = std::string("Cannot get memory for ") + what;
    set_error(line + (trouble.empty() ? "" : "; " + trouble), "\n\n" + line + "\n\n\a\a");
    return AP_NO_MEMORY;
}

// Runs the body of a public call: a failure thrown inside becomes its returned code,
// and damage or a failed allocation is told to the failure handler.
template <typename Call>
int guarded(Call call) {
    int result;
    try {
        result = call();
    } catch (const db_failure& f) {
        result = f.code;
    } catch (const std::bad_alloc&) {
        result = memory_failed("the database");
    }
    if ((result == AP_DAMAGED || result == AP_NO_MEMORY) && nav_db.on_failure != nullptr)
        nav_db.on_failure(result);
    return result;
}

// Puts the journal on disk before the first unsaved change.
void journal_begin() {
    if (nav_db.journal.state != cj_state::clean) return;
    std::vector<int32_t> none;
    const int32_t length = ix_checked(ix_pending_overwrites(&nav_db.index, &none), true);
    std::string reason;
    if (!cj_begin(nav_db.journal, nav_db.index.handle, length, &reason))
        write_failed_because(reason);
}

// Rewriting a saved record in place keeps its old image first, for the undo; records
// past the saved counts are cut back instead.
void write_record(std::FILE* f, const std::string& path, int32_t pos, std::size_t size,
                  const uint8_t* buf) {
    journal_begin();
    const bool in_int = f == nav_db.inter.get();
    if (pos < (in_int ? nav_db.journal.int_saved : nav_db.journal.nav_saved)) {
        cj_old_record old{in_int, pos, std::vector<uint8_t>(size)};
        if (!record_read(f, pos, size, old.bytes.data())) write_failed(path);
        cj_keep_old(nav_db.journal, std::move(old));
    }
    if (!record_write(f, pos, size, buf)) write_failed(path);
}

// Puts the positions back to "nothing read yet".
void clear_positions(int32_t next) {
    nav_db.cur_nav = -1;
    nav_db.cur_int = -1;
    nav_db.next_nav = next;
    nav_db.next_int = next;
}

// Closes whatever is open without writing anything back; a failed open ends here.
int open_failed(int result, std::string line, std::string report = {}) {
    drop_files();
    set_error(std::move(line), std::move(report));
    return result;
}

int32_t total_records() {
    return nav_db.nav_count + nav_db.int_count;
}

// The record numbers the index names, for the check before an addition.
int find_named_records() {
    nav_db.nav_named = 0;
    nav_db.int_named = 0;
    return ix_each_recno(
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
bool append_refused(bool to_air) {
    const bool cut =
        to_air ? nav_db.nav_count < nav_db.nav_named : nav_db.int_count < nav_db.int_named;
    if (!cut) return false;
    // Short enough for the planner's message box.
    const std::string& path = to_air ? nav_db.airfile_path : nav_db.intfile_path;
    set_error(path.substr(path.find_last_of('/') + 1) +
              " is cut short behind its index: run navindex");
    return true;
}

std::string full_message() {
    return "Database full: " + std::to_string(AP_MAX_RECORDS) +
           " records in all; the record was not added";
}

// Writes the index back, and the pre-filter table after it: under the journal when
// there are unsaved changes, which goes once both are on the disk. A refusal of either
// undoes every unsaved change (write_failed).
void save_changes() {
    std::string reason;
    const std::size_t id1_count = static_cast<std::size_t>(nav_db.nav_count);
    auto write_index = [](bool durable) {
        const int r = ix_write_back(&nav_db.index, durable);
        if (r == IX_WRITE_FAILED) write_failed(nav_db.index_path);
        ix_checked(r, true);
    };
    if (nav_db.journal.state == cj_state::clean) {
        write_index(false);
        if (!pf_save(nav_db.id1, nav_db.id1_path, id1_count, &reason)) write_failed_because(reason);
        return;
    }
    std::vector<int32_t> blocks;
    const int32_t length = ix_checked(ix_pending_overwrites(&nav_db.index, &blocks), true);
    if (!cj_prepare(nav_db.journal, nav_db.index.handle, blocks, length, &reason))
        write_failed_because(reason);
    kill_point("index-save");
    write_index(true);
    if (!pf_save(nav_db.id1, nav_db.id1_path, id1_count, &reason)) write_failed_because(reason);
    if (!cj_commit(nav_db.journal, nav_db.nav_count, nav_db.int_count, &reason))
        write_failed_because(reason);
}

// ap_open_dir, once what was open is closed.
int open_dir(const std::string& dir, int mode) {
    // A directory named without its trailing '/' is the same directory.
    const std::string nav_files = as_directory(dir);
    nav_db.nav_files = nav_files;
    // Each path names the file that exists under it in any case of letters, as DOS
    // names did.
    nav_db.airfile_path = file_resolve(build_path(nav_files, "", "airfile.dat"));
    nav_db.intfile_path = file_resolve(build_path(nav_files, "", "intfile.dat"));
    nav_db.index_path = file_resolve(build_path("", nav_db.airfile_path, ".ixx"));
    nav_db.id1_path = file_resolve(build_path("", nav_db.airfile_path, ".id1"));
    nav_db.mode = mode;
    if (mode == AP_MODE_PATHS) return AP_OPEN_OK;

    std::string journal;
    if (ap_journal_refusal(nav_files, &journal)) return open_failed(AP_OPEN_JOURNAL, journal);
    // A run stopped with unsaved changes: back to the last saved state first.
    const std::string changes = cj_path(nav_db.airfile_path);
    struct stat jst;
    if (::lstat(changes.c_str(), &jst) == 0 &&
        !cj_recover(changes, {nav_db.airfile_path, nav_db.intfile_path, nav_db.index_path},
                    &journal))
        return open_failed(AP_OPEN_JOURNAL, journal);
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
    cj_start(nav_db.journal, nav_db.airfile_path, nav_db.index_path, nav_db.nav_count,
             nav_db.int_count);

    if (mode == AP_MODE_FULL) {
        nav_db.index = ix_desc{};
        const int opened = nav_db.read_only
                               ? ix_open_read_only(nav_db.index_path.c_str(), &nav_db.index, 0)
                               : ix_open(nav_db.index_path.c_str(), &nav_db.index, 0);
        if (opened == 0) return open_failed(AP_OPEN_NO_INDEX, open_failure(nav_db.index_path));
        if (opened < 0) {
            drop_files();
            index_failed(opened, false);
        }
        nav_db.index_open = true;
        if (find_named_records() < 0) {
            drop_files();
            index_failed(IX_NO_MEMORY, false);
        }
        file_ptr id1(file_open(nav_db.id1_path.c_str(), "rb"));
        if (!id1) return open_failed(AP_OPEN_NO_INDEX, open_failure(nav_db.id1_path));
        nav_db.additions = 0;
        const auto from_record = [](int32_t pos) {
            uint8_t buf[NAV_RECORD_SIZE];
            nav_record r = nav_record_blank();
            if (record_read(nav_db.air.get(), pos, NAV_RECORD_SIZE, buf))
                r = nav_record_decode(buf);
            return id1_entry_of(r);
        };
        if (!pf_load(nav_db.id1, id1.get(), static_cast<std::size_t>(nav_db.nav_count),
                     AP_ADD_LIMIT, from_record))
            return open_failed(AP_NO_MEMORY, "Cannot get memory for ap_open_id1",
                               "\n\nCannot get memory for ap_open_id1\n\n\a\a");
    }

    clear_positions(0);
    return AP_OPEN_OK;
}

// ap_close: writes back what changed and closes (a refusal undoes, write_failed).
void close_database() {
    if (nav_db.mode == AP_CLOSED) return;
    if (nav_db.mode == AP_MODE_FULL && nav_db.index_open && nav_db.read_only) {
        // Nothing was changed, and nothing could be written: the pre-filter entries an
        // opening made are made again at the next.
        ix_discard(&nav_db.index);
        nav_db.index_open = false;
    } else if (nav_db.mode == AP_MODE_FULL && nav_db.index_open) {
        // The pre-filter file is written under the journal too: the whole change or
        // nothing.
        save_changes();
        const int closed = ix_close(&nav_db.index);
        nav_db.index_open = false;
        if (closed == IX_WRITE_FAILED) write_failed(nav_db.index_path);
        ix_checked(closed, true);
    }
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

// A database opened for reading only: the message, and true.
bool refused_read_only() {
    if (!nav_db.read_only) return false;
    set_error(AP_READ_ONLY_MESSAGE);
    return true;
}

int add_record(const nav_record& rec, bool flush) {
    if (nav_db.mode != AP_MODE_FULL) return AP_ADD_READ_ONLY;
    if (refused_read_only()) return AP_ADD_READ_ONLY;
    if (total_records() >= AP_MAX_RECORDS) {
        set_error(full_message());
        return AP_ADD_FULL;
    }
    const bool to_air = ap_class_in_airfile(rec.fac[0]);
    if (append_refused(to_air)) return AP_ADD_DAMAGED;
    const int32_t recno = to_air ? nav_db.nav_count : ap_int_recno(nav_db.int_count);
    // The key goes into the index image first: a damaged index stops the addition here,
    // before anything of this record is on disk.
    ix_entry e{};
    e.child = -1;
    e.recno = recno;
    ap_key(e.key, rec.ident);
    // A damaged index whose keys are out of order would take the record where no look-up
    // finds it.
    const int32_t bad = ix_check_order(e.key, &nav_db.index);
    if (bad < -1) ix_checked(bad, false);  // the walk itself failed
    if (bad >= 0) {
        set_error(nav_db.index_path + ": the index is damaged (keys out of order in " +
                  (bad == 0 ? std::string("the root block")
                            : "the block at byte " + std::to_string(bad)) +
                  "); nothing added; rebuild it with navindex");
        return AP_ADD_DAMAGED;
    }
    ix_checked(ix_add(&e, &nav_db.index), true);

    if (to_air) {
        uint8_t buf[NAV_RECORD_SIZE];
        nav_record_encode(rec, buf);
        write_record(nav_db.air.get(), nav_db.airfile_path, nav_db.nav_count, NAV_RECORD_SIZE, buf);
        nav_db.id1.entries.resize(static_cast<std::size_t>(nav_db.nav_count));
        nav_db.id1.entries.push_back(id1_entry_of(rec));
        ++nav_db.nav_count;
        nav_db.id1.changed = true;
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
    if (flush) save_changes();

    // Closing writes the index and the pre-filter table back; reopening gives the table
    // fresh room. A reopening that fails leaves the addition on disk and the database
    // closed; only damage and a failed allocation are the addition's failure.
    if (++nav_db.additions >= AP_ADD_LIMIT) {
        const std::string dir = nav_db.nav_files;
        const int mode = nav_db.mode;
        close_database();
        const int reopened = open_dir(dir, mode);
        if (reopened == AP_DAMAGED || reopened == AP_NO_MEMORY) throw db_failure{reopened};
    }
    return AP_ADD_OK;
}

int update_record(const nav_record& rec, bool flush) {
    if (nav_db.mode != AP_MODE_FULL) return AP_ADD_READ_ONLY;
    if (refused_read_only()) return AP_ADD_READ_ONLY;
    bool to_air = ap_class_in_airfile(rec.fac[0]);
    if (to_air && !nav_db.last_int) {
        if (nav_db.cur_nav < 0) return 1;
        uint8_t buf[NAV_RECORD_SIZE];
        nav_record_encode(rec, buf);
        write_record(nav_db.air.get(), nav_db.airfile_path, nav_db.cur_nav, NAV_RECORD_SIZE, buf);
        nav_db.id1.entries[static_cast<std::size_t>(nav_db.cur_nav)] = id1_entry_of(rec);
        nav_db.id1.changed = true;
        if (flush) save_changes();
        return 0;
    }
    if (!to_air && nav_db.last_int) {
        if (nav_db.cur_int < 0) return 1;
        int_record small;
        ap_nav_to_int(small, rec);
        uint8_t buf[INT_RECORD_SIZE];
        int_record_encode(small, buf);
        write_record(nav_db.inter.get(), nav_db.intfile_path, nav_db.cur_int, INT_RECORD_SIZE, buf);
        if (flush) save_changes();
        return 0;
    }

    // The record moves to the other file: mark the old one, drop its index entry,
    // append the new one.
    std::FILE* old_file = nav_db.last_int ? nav_db.inter.get() : nav_db.air.get();
    const std::string& old_path = nav_db.last_int ? nav_db.intfile_path : nav_db.airfile_path;
    int32_t old_pos = nav_db.last_int ? nav_db.cur_int : nav_db.cur_nav;
    std::size_t old_size = nav_db.last_int ? INT_RECORD_SIZE : NAV_RECORD_SIZE;
    if (old_pos < 0) return 1;
    if (total_records() >= AP_MAX_RECORDS) {
        set_error(full_message());
        return AP_ADD_FULL;
    }
    if (append_refused(to_air)) return AP_ADD_DAMAGED;
    uint8_t old[NAV_RECORD_SIZE];
    if (!record_read(old_file, old_pos, old_size, old)) return 1;
    old[0] = 'd';  // status is byte 0 of both layouts
    write_record(old_file, old_path, old_pos, old_size, old);

    // Only the old record's own entry goes: in an index built with equal keys the entry
    // found first may belong to another record of that identifier.
    int32_t old_recno = nav_db.last_int ? ap_int_recno(old_pos) : old_pos;
    ix_entry e{};
    char ident[IDENT_LEN];
    std::memcpy(ident, old + 1, IDENT_LEN);
    ap_key(e.key, ident);
    if (ix_checked(ix_find(&e, &nav_db.index), true) == 1 && e.recno == old_recno)
        ix_checked(ix_delete(&e, &nav_db.index), true);
    return add_record(rec, flush);
}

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

int ap_open(int mode) {
    return ap_open_dir(nav_files_dir(), mode);
}

int ap_open_dir(const std::string& dir, int mode) {
    return guarded([&] {
        close_database();
        return open_dir(dir, mode);
    });
}

int ap_close() {
    return guarded([] {
        close_database();
        return 0;
    });
}

void ap_on_failure(void (*handler)(int code)) {
    nav_db.on_failure = handler;
}

void ap_reset() {
    ap_close();
    nav_db = nav_db_state{};
}

int ap_find(nav_record& rec, const char ident[IDENT_LEN]) {
    if (nav_db.mode != AP_MODE_FULL) return AP_NO_INDEX;
    return guarded([&] {
        ix_entry e{};
        ap_key(e.key, ident);
        if (ix_checked(ix_find(&e, &nav_db.index), false) != 1) return AP_NOT_FOUND;
        if (ap_read_recno(rec, e.recno) != 0) return AP_NOT_FOUND;
        return rec.status == 'd' ? AP_DELETED : AP_FOUND;
    });
}

std::vector<int32_t> ap_find_all(const char ident[IDENT_LEN]) {
    std::vector<int32_t> recnos;
    if (nav_db.mode != AP_MODE_FULL) return recnos;
    char key[IDENT_LEN + 1];
    ap_key(key, ident);
    const std::size_t n = std::strlen(key);
    if (n == 0) return recnos;
    const int result = guarded([&] {
        ix_entry entry;
        ix_checked(ix_position_before(key, int(n), &entry, &nav_db.index), false);
        while (ix_checked(ix_next(&entry, &nav_db.index), false) == 1) {
            const int cmp = std::strcmp(entry.key, key);
            if (cmp < 0) continue;
            if (cmp > 0) break;
            recnos.push_back(entry.recno);
        }
        return 0;
    });
    if (result != 0) recnos.clear();
    return recnos;
}

int ap_index_failed(int code) {
    return guarded([&] {
        index_failed(code, false);
        return 0;
    });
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
    return guarded([&] { return add_record(rec, flush); });
}

int ap_update(const nav_record& rec, bool flush) {
    return guarded([&] { return update_record(rec, flush); });
}

char* ap_key(char key[IDENT_LEN + 1], const char ident[IDENT_LEN]) {
    std::size_t n = 0;
    while (n < IDENT_LEN && ident[n] != ' ' && ident[n] != '\0') {
        key[n] = ident[n];
        ++n;
    }
    key[n] = '\0';
    return key;
}

bool ap_read_only() {
    return nav_db.mode != AP_CLOSED && nav_db.read_only;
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
    return nav_db.id1.entries;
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
const std::string& ap_last_report() {
    return nav_db.last_report;
}
