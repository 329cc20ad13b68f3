// The journal of unsaved changes: airfile.jnl beside the data files, which puts the
// database back as it was last saved when a change cannot be finished (a refused write,
// damage met half-way) or the program stops in the middle (killed, power lost).
//
// States and the transition functions between them:
//
//     clean ──cj_begin──▶ open ──cj_prepare──▶ committing ──cj_commit──▶ clean
//                          │                       │
//                          └───────cj_rollback─────┴───────────────────▶ clean
//
//   clean       the files on disk are the saved state and no journal file exists.
//   open        the journal file holds the record counts and the index length the
//               saved files agree with, and the saved index header. Records are being
//               appended and rewritten; a saved record rewritten in place has its old
//               image kept in memory first (cj_keep_old). The index is not yet written.
//   committing  the journal file also holds the old image of every index block the
//               write-back overwrites; the index and the pre-filter file are being
//               written, and cj_commit removes the journal once they are on the disk.
//
// A journal file found at opening means a run stopped in open or committing:
// cj_recover puts the files back (the data files cut to the saved counts, the index its
// old blocks, header and length) and removes it, before anything else is read.
//
// Journal file layout:
//   OFFSET  SIZE  FIELD
//        0     8  "ZELMJNL1"
//        8     4  int32 navigation record count
//       12     4  int32 intersection record count
//       16     4  int32 index file length
//       20  1030  index header
//     1050  1028  per saved block: int32 position and its 1024 bytes, to the end
//
// Errors: every transition gives false with a reason naming the file and the system's
// text; the state is then as the transition found it, except for cj_rollback, which
// always ends clean (what it could not put back, the next cj_recover tries again).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class cj_state { clean, open, committing };

// The old image of a saved record rewritten in place.
struct cj_old_record {
    bool in_int;  // intfile.dat, else airfile.dat
    int32_t pos;
    std::vector<uint8_t> bytes;
};

// The files a journal restores.
struct cj_files {
    std::string airfile, intfile, index;
};

struct changes_journal {
    cj_state state = cj_state::clean;
    std::string path;        // airfile.jnl
    std::string index_path;  // the index whose header and blocks it keeps
    // The record counts the index on disk agrees with: at opening and after each commit.
    int32_t nav_saved = 0;
    int32_t int_saved = 0;
    // The old images of saved records rewritten since cj_begin, in the order written.
    std::vector<cj_old_record> old_records;
};

// The journal's path beside airfile.dat.
std::string cj_path(const std::string& airfile_path);

// Starts a journal for the files as saved: clean, the paths and the counts set. Nothing
// is written.
void cj_start(changes_journal& j, const std::string& airfile_path, const std::string& index_path,
              int32_t nav_saved, int32_t int_saved);

// clean → open, before the first unsaved change: writes the journal with the saved
// counts, `index_length` and the header read from `index_fd`. True at once when open.
bool cj_begin(changes_journal& j, int index_fd, int32_t index_length, std::string* reason);

// Keeps the old image of a saved record before it is rewritten in place (open).
void cj_keep_old(changes_journal& j, cj_old_record old);

// open → committing, before the index write-back: rewrites the journal with the old
// images of `blocks` (the index blocks the write-back overwrites) read from `index_fd`.
bool cj_prepare(changes_journal& j, int index_fd, const std::vector<int32_t>& blocks,
                int32_t index_length, std::string* reason);

// committing → clean, once the index (and the pre-filter file) are on the disk: removes
// the journal; the counts given become the saved ones.
bool cj_commit(changes_journal& j, int32_t nav_count, int32_t int_count, std::string* reason);

// open or committing → clean: the rewritten records get their old images back through
// `put_back` (false when it could not), `close_files` closes what is open without
// writing, and the files are restored from the journal, which is then removed. Gives
// "" or the trouble met. In clean, only `close_files` runs.
template <typename PutBack, typename CloseFiles>
std::string cj_rollback(changes_journal& j, const cj_files& files, PutBack put_back,
                        CloseFiles close_files);

// Restores the files from the journal at `path` and removes it. False with *error when
// that cannot be done (the journal then stays).
bool cj_recover(const std::string& path, const cj_files& files, std::string* error);

template <typename PutBack, typename CloseFiles>
std::string cj_rollback(changes_journal& j, const cj_files& files, PutBack put_back,
                        CloseFiles close_files) {
    std::string trouble;
    for (auto it = j.old_records.rbegin(); it != j.old_records.rend(); ++it)
        if (trouble.empty() && !put_back(*it, &trouble)) break;
    j.old_records.clear();
    close_files();
    if (j.state != cj_state::clean) {
        std::string error;
        if (!cj_recover(j.path, files, &error) && trouble.empty())
            trouble = error + "; the next opening of the database tries again";
    }
    j.state = cj_state::clean;
    return trouble;
}
