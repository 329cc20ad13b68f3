// The open navigation database: airfile.dat, intfile.dat, the index
// airfile.ixx and the pre-filter table airfile.id1, one per process.
//
// Contract. ap_open composes the four paths in the NAV_FILES directory
// (nav_files_dir: with or without its trailing '/'; see build_path;
// a file that exists under another case of letters is taken) and opens the
// files for the mode asked:
//   -1  paths only, nothing opened;
//    0  the two data files (reads, sequential access; no index, no changes);
//    1  the data files, the index (duplicate keys not allowed) and the
//       pre-filter table in memory (everything, including ap_add/ap_update).
// ap_close writes back what changed (index, pre-filter table) and closes;
// it is harmless on a closed database. A failed ap_open leaves the database
// closed; ap_last_error() then names the file and the reason, and callers
// stop with that message. A directory holding navimport's journal (an
// interrupted replacement) is refused with a message that names the fix.
// Only regular files are opened: a directory or FIFO in a file's place is
// refused with its name.
//
// Every write is checked. Records go straight to the data files; the index and the
// pre-filter table reach their files at a flush (ap_add or ap_update with flush: record,
// index entry and pre-filter entry together) or at ap_close, the table through a new
// file renamed into place. Before the first unsaved change, airfile.jnl beside
// airfile.dat records the saved state (and, before each index write-back, the index
// blocks it overwrites); a program stopped with unsaved changes (killed, power lost)
// leaves it, and the next opening puts the database back as it was last saved before
// anything else.
//
// Errors. Besides the results of each call, every call that reads the index or writes
// can give one of three failures, with ap_last_error() the one-line report for a caller
// that goes on (the planner's message box) and ap_last_report() the text a program
// that stops with it writes on its standard output:
//   AP_WRITE_FAILED  the disk refused a write (full, a file-size limit, an input/output
//                    error). "ERROR WHILE WRITING FILE <file>: <reason>" (followed by
//                    "; " and the trouble when the undo itself failed, which the next
//                    opening tries again); the report adds "The changes not yet saved
//                    were undone." A refusal the index reports itself reads "ERROR WHILE
//                    WRITING FILE <index> - Record Number <n>", its report the index's.
//   AP_DAMAGED       the index is damaged: the index's "ERROR WHILE READING FILE -
//                    Record Number <n>" (report "\n  <that>\n").
//   AP_NO_MEMORY     an allocation failed: "Cannot get memory for ap_open_id1" (or for
//                    the database, or the index); report "\n\n<that>\n\n\a\a". A program
//                    that stops on it aborts.
// A call that changes the database (ap_add, ap_update, ap_close, and ap_open closing
// what was open) and fails so undoes every unsaved change first: the saved records
// rewritten since get their old images back, the data files are cut back to the records
// the index on disk knows, the index keeps its last flushed state, and the database is
// left closed, so that it is as it was last saved; the caller reopens (ap_open) to go
// on. So does a failed allocation in any call. A finding call that meets damage leaves
// the database open and unchanged.
// The library never ends the program: a program that cannot go on after damage or a
// failed allocation, wherever it is met, names its handler with ap_on_failure.
//
// Every read returns the record in navigation-record form and leaves behind
// the current and next positions of its file and which file it came from;
// ap_update rewrites that current record, ap_next_* continue from next.
// Counts are whole records: a trailing partial record of a data file is
// ignored (and overwritten by the next addition). A data file cut short behind
// its index (entries naming records past its end) still opens, and those
// entries find nothing; additions to that file are refused (AP_ADD_DAMAGED)
// until navindex has rebuilt the index, since the records appended would
// answer for the identifiers of the entries.
//
// A database whose files or directory the user may not write (installed for all users)
// opens for reading: ap_read_only() says so, and ap_add and ap_update refuse with
// AP_ADD_READ_ONLY and ap_last_error() AP_READ_ONLY_MESSAGE; closing writes nothing.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "navdb/record.h"

struct ix_desc;

// ap_open results.
inline constexpr int AP_OPEN_OK = 0;
inline constexpr int AP_OPEN_NO_INDEX = 1;  // index or pre-filter file
inline constexpr int AP_OPEN_NO_DATA = 2;   // airfile.dat or intfile.dat
inline constexpr int AP_OPEN_JOURNAL = 3;   // an interrupted replacement is pending

// The journal navimport keeps in a database directory while it replaces the files there;
// while it exists, the directory holds a mix of old and new files.
inline constexpr const char* AP_JOURNAL_NAME = "navimport.journal";

// ap_find results (also pick_record's).
inline constexpr int AP_FOUND = 0;
inline constexpr int AP_NOT_FOUND = 1;
inline constexpr int AP_DELETED = 2;
inline constexpr int AP_NO_INDEX = 3;  // not open in mode 1

// ap_add results.
inline constexpr int AP_ADD_OK = 0;
inline constexpr int AP_ADD_READ_ONLY = 2;  // not open in mode 1
inline constexpr int AP_ADD_FULL = 3;       // would exceed AP_MAX_RECORDS
// The data file is shorter than its index says (cut short behind it): the record would
// take a number an index entry already names. Nothing is changed; navindex mends it.
inline constexpr int AP_ADD_DAMAGED = 5;

// The failures any call may give (see Errors above); distinct from every other result.
inline constexpr int AP_WRITE_FAILED = 4;
inline constexpr int AP_DAMAGED = 6;
inline constexpr int AP_NO_MEMORY = 7;

// ap_next_* results.
inline constexpr int AP_NEXT_OK = 0;
inline constexpr int AP_NEXT_END = 1;
inline constexpr int AP_NEXT_UNPOSITIONED = 2;

// Open modes; AP_CLOSED is what ap_mode() gives when nothing is open.
inline constexpr int AP_MODE_PATHS = -1;
inline constexpr int AP_MODE_DATA = 0;
inline constexpr int AP_MODE_FULL = 1;
inline constexpr int AP_CLOSED = -2;

// Additions after which the database closes and reopens itself.
inline constexpr int AP_ADD_LIMIT = 100;

// Opens the database (see above). Gives AP_OPEN_OK, AP_OPEN_NO_INDEX, AP_OPEN_NO_DATA
// or AP_OPEN_JOURNAL (ap_last_error() naming the file), or AP_DAMAGED (the index header
// or its first path), AP_NO_MEMORY (the pre-filter table), or AP_WRITE_FAILED (closing
// the database open before, which is closed first).
int ap_open(int mode);
// ap_open on the database in `nav_files` (a directory, with or without its
// trailing '/', or "" for the current directory), whatever NAV_FILES says.
int ap_open_dir(const std::string& nav_files, int mode);
// Writes back what changed and closes: 0, or AP_WRITE_FAILED, AP_DAMAGED or
// AP_NO_MEMORY (everything unsaved undone); closed in every case. 0 when nothing is
// open.
int ap_close();

// The journal's path in a database directory (NAV_FILES form), and whether
// one is there: true with the refusal message naming the fix.
std::string ap_journal_path(const std::string& nav_files);
bool ap_journal_refusal(const std::string& nav_files, std::string* message);

// Rebuilds airfile.ixx and airfile.id1 of the database in `nav_files` from
// its two data files: every record gets an entry (equal keys allowed, the
// navigation records in file order, then the intersections), and the
// pre-filter file an entry per navigation record. Both files are written
// beside the old ones, flushed to the disk and renamed into place, so that an
// interrupted rebuild leaves the old pair. More records than the record
// pointers can address (AP_MAX_RECORDS) are refused. `progress`, when not
// null, hears each step with its count. Gives 0, or 1 with *error set (the
// old files then stay).
enum class ap_rebuild_step {
    counted,      // the navigation record count
    allocating,   // the pre-filter table
    creating,     // the new index
    reading_nav,  // the navigation records are being indexed
    nav_done,     // the count of navigation records read
    id1_written,  // the new pre-filter table is written
    reading_int,  // the intersection record count
    int_done,     // the count of intersection records read
};
using ap_rebuild_progress = void (*)(ap_rebuild_step step, int32_t count);
int ap_rebuild_index(const std::string& nav_files, ap_rebuild_progress progress,
                     std::string* error);

// Looks the identifier (5 characters) up in the index and reads the record
// into rec. AP_FOUND, AP_NOT_FOUND, AP_DELETED (rec holds the marked record)
// or AP_NO_INDEX; AP_DAMAGED or AP_NO_MEMORY. An index entry naming a record beyond the
// data files counts as not found.
int ap_find(nav_record& rec, const char ident[IDENT_LEN]);

// The record numbers of every index entry of the identifier (5 characters), in index
// order: identifiers repeat in a large database (an NDB and a VORTAC both "ERI"), and
// ap_find gives only one of them. Records marked for deletion are among them (read a
// record to tell). Empty when not open in mode 1 or the identifier is blank, and on
// damage or a failed allocation (reported as by ap_find: ap_last_error, the handler).
std::vector<int32_t> ap_find_all(const char ident[IDENT_LEN]);

// Reads the record with this record number; makes it current. 0, or 1 when
// there is no such record (nothing changed).
int ap_read_recno(nav_record& rec, int32_t recno);

// Reads the record with this record pointer (seek + next). 0, or 1 when the
// pointer names no record.
int ap_read_ptr(nav_record& rec, int16_t ptr);

// Position the sequential reads at record n: 0, or 1 when n exceeds the
// count (n equal to the count positions at the end).
int ap_seek_nav(int32_t n);
int ap_seek_int(int32_t n);
// Read the record at the next position: AP_NEXT_OK, AP_NEXT_END or
// AP_NEXT_UNPOSITIONED. Intersection records are widened.
int ap_next_nav(nav_record& rec);
int ap_next_int(nav_record& rec);

// Appends the record to the file its class letter calls for, updates the
// pre-filter table and indexes it (a key already present is not indexed a
// second time). flush: write data and index through at once. After
// AP_ADD_LIMIT additions the database is closed and reopened (should the
// reopen fail, the addition is on disk and the database is left closed, with
// ap_last_error() set).
// AP_ADD_OK, AP_ADD_READ_ONLY, AP_ADD_FULL or AP_ADD_DAMAGED (with
// ap_last_error() set); AP_WRITE_FAILED, AP_DAMAGED or AP_NO_MEMORY (undone).
int ap_add(const nav_record& rec, bool flush);

// Rewrites the current record with rec (same identifier). A change of class
// between the two files marks the old record "d", removes its index entry
// and adds rec to the other file. 0, or 1 when there is no current record of
// the kind needed, AP_ADD_READ_ONLY when not open in mode 1, AP_ADD_FULL
// when a move would exceed AP_MAX_RECORDS, or AP_ADD_DAMAGED when the file it
// moves to is shorter than the index says (nothing changed in these cases);
// AP_WRITE_FAILED, AP_DAMAGED or AP_NO_MEMORY (the change undone).
int ap_update(const nav_record& rec, bool flush);

// The index key of an identifier: its characters up to the first blank (or
// NUL), at most 5, then a NUL. Returns key.
char* ap_key(char key[IDENT_LEN + 1], const char ident[IDENT_LEN]);

inline constexpr char AP_READ_ONLY_MESSAGE[] = "Database is read-only: changes cannot be saved";

// What is open: the mode (AP_CLOSED when closed) and the record counts.
int ap_mode();
// True when the open database cannot be written (see above).
bool ap_read_only();
int32_t ap_nav_count();
int32_t ap_int_count();
// The index of a database open in mode 1, else nullptr. The pick list steps
// through it with ix_find / ix_next.
ix_desc* ap_index();
// The pre-filter table, one entry per navigation record (mode 1; empty
// otherwise); valid until the next ap_add, ap_open or ap_close.
std::span<const id1_entry> ap_id1();
// True when the last record read came from intfile.dat.
bool ap_last_was_int();
// The record pointer of the current record (the one the last read left current), or
// -1 when there is none.
int16_t ap_current_ptr();

// The current and next positions of both files, saved and put back by a dialog that
// looks records up while its caller works on a current record (ap_update).
struct ap_positions {
    int32_t cur_nav, next_nav, cur_int, next_int;
    bool last_int;
};
ap_positions ap_save_positions();
void ap_restore_positions(const ap_positions& saved);

// The composed paths of the open database (also in mode -1).
const std::string& ap_airfile_path();
const std::string& ap_intfile_path();
const std::string& ap_index_path();
const std::string& ap_id1_path();

// The message of the last failed ap_open, refused ap_add or failure, naming the file,
// in one line.
const std::string& ap_last_error();
// The same failure as a program that stops with it writes it on the standard output
// (see Errors above); the message itself for the ordinary refusals.
const std::string& ap_last_report();

// Names the function that hears every AP_DAMAGED and AP_NO_MEMORY, once the failure is
// recorded and before the call gives it; nullptr (the default) for none. A program that
// cannot go on after them ends there; the library itself never ends the program.
void ap_on_failure(void (*handler)(int code));

// For a caller that walks ap_index() itself: records the failure an ix_ call gave
// (`code` < 0, its report in ix_last_error()) as the database's, tells the handler, and
// gives AP_DAMAGED or AP_NO_MEMORY.
int ap_index_failed(int code);

// Closes (as ap_close) and forgets every state, the last error and the failure handler
// included; tests start from here.
void ap_reset();
