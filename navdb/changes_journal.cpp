// The journal of unsaved changes: its file, written whole through file_replace at each
// transition that changes it, and the restore.
#include "navdb/changes_journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "navdb/index.h"
#include "navdb/path.h"
#include "navdb/record.h"
#include "platform/files.h"
#include "platform/le_bytes.h"

namespace {

// The array also holds a terminating zero, so both writer and reader pass the length 8 explicitly.
constexpr char JOURNAL_MAGIC[] = "ZELMJNL1";
// Fixed part: the magic at 0, three 32-bit values at 8, 12 and 16 (saved nav count, saved int
// count, index length), then the index header from byte 20.
constexpr std::size_t JOURNAL_FIXED = 20 + IX_HEADER_SIZE;
// One saved block is its 32-bit position in the index followed by the old image.
constexpr std::size_t JOURNAL_BLOCK = 4 + IX_BLOCK_SIZE;

void put32(std::string& out, int32_t v) {
    uint8_t bytes[4];
    le::put_i32(bytes, v);
    out.append(reinterpret_cast<const char*>(bytes), sizeof bytes);
}
// Does no bounds check: `at + 4` must lie within `in`, which cj_recover makes sure of by checking
// the journal's size first.
int32_t get32(const std::string& in, std::size_t at) {
    return le::get_i32(reinterpret_cast<const uint8_t*>(in.data() + at));
}

// The journal for the saved state, with the old images of `blocks` read from the index.
bool journal_bytes(const changes_journal& j, int index_fd, const std::vector<int32_t>& blocks,
                   int32_t index_length, std::string* out) {
    // The order of the fields must match the offsets cj_recover reads. Everything is gathered in a
    // local string, so a failed read leaves `*out` untouched.
    std::string bytes(JOURNAL_MAGIC, 8);
    put32(bytes, j.nav_saved);
    put32(bytes, j.int_saved);
    put32(bytes, index_length);
    std::string header(IX_HEADER_SIZE, '\0');
    if (!file_read_at(index_fd, 0, header.data(), header.size())) return false;
    bytes += header;
    std::string image(IX_BLOCK_SIZE, '\0');
    for (int32_t pos : blocks) {
        if (!file_read_at(index_fd, pos, image.data(), image.size())) return false;
        put32(bytes, pos);
        bytes += image;
    }
    *out = std::move(bytes);
    return true;
}

// Writes the journal file; false with the reason.
bool journal_write(const changes_journal& j, int index_fd, const std::vector<int32_t>& blocks,
                   int32_t index_length, const std::string& index_path, std::string* reason) {
    std::string bytes, error;
    if (!journal_bytes(j, index_fd, blocks, index_length, &bytes)) {
        *reason = file_error_text(index_path);
        return false;
    }
    if (!file_replace(j.path, bytes, &error)) {
        *reason = file_error_text(j.path);
        return false;
    }
    return true;
}

}  // namespace

std::string cj_path(const std::string& airfile_path) {
    return file_resolve(build_path("", airfile_path, ".jnl"));
}

void cj_start(changes_journal& j, const std::string& airfile_path, const std::string& index_path,
              int32_t nav_saved, int32_t int_saved) {
    j = changes_journal{};
    j.path = cj_path(airfile_path);
    j.index_path = index_path;
    j.nav_saved = nav_saved;
    j.int_saved = int_saved;
}

// Writes a journal without block images, and only on leaving the clean state; later calls return
// at once. After a failure the state is still clean, so the next call tries again.
bool cj_begin(changes_journal& j, int index_fd, int32_t index_length, std::string* reason) {
    if (j.state != cj_state::clean) return true;
    if (!journal_write(j, index_fd, {}, index_length, j.index_path, reason)) return false;
    j.state = cj_state::open;
    return true;
}

// These records stay in memory until cj_commit or cj_start drops them; the journal file does not
// carry them.
void cj_keep_old(changes_journal& j, cj_old_record old) {
    j.old_records.push_back(std::move(old));
}

// Replaces the journal with one that also holds the given blocks. Their images are read from the
// index itself, so this must run before those blocks are overwritten.
bool cj_prepare(changes_journal& j, int index_fd, const std::vector<int32_t>& blocks,
                int32_t index_length, std::string* reason) {
    if (!journal_write(j, index_fd, blocks, index_length, j.index_path, reason)) return false;
    j.state = cj_state::committing;
    return true;
}

// Removing the journal is what makes the new state the saved one, since nothing is left to restore
// from. The counts given here become the lengths the next journal records.
bool cj_commit(changes_journal& j, int32_t nav_count, int32_t int_count, std::string* reason) {
    if (::unlink(j.path.c_str()) != 0 || !dir_sync(file_dir(j.path))) {
        *reason = file_error_text(j.path);
        return false;
    }
    j.state = cj_state::clean;
    j.old_records.clear();
    j.nav_saved = nav_count;
    j.int_saved = int_count;
    return true;
}

// Cuts the two record files back, restores the index, and removes the journal last, so a restore
// that stops early can be run again from the same journal.
bool cj_recover(const std::string& path, const cj_files& files, std::string* error) {
    file_ptr f(file_open(path.c_str(), "rb"));
    std::string j;
    if (f) {
        char buf[8192];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f.get())) > 0) j.append(buf, n);
    }
    // fread returns 0 both at the end of the file and on an error; ferror tells them apart, so a
    // partly read journal is not used.
    if (!f || std::ferror(f.get())) {
        *error = "Cannot read " + file_error_text(path);
        return false;
    }
    f.reset();
    // No blocks at all is valid: that is the journal cj_begin writes.
    if (j.size() < JOURNAL_FIXED || j.compare(0, 8, JOURNAL_MAGIC, 8) != 0 ||
        (j.size() - JOURNAL_FIXED) % JOURNAL_BLOCK != 0) {
        *error = path +
                 ": a damaged journal of unsaved changes; the database cannot be put "
                 "back as it was saved (rebuild the index with navindex, then remove it)";
        return false;
    }
    const int32_t nav = get32(j, 8), ints = get32(j, 12), length = get32(j, 16);
    // Only ever shortens: truncate would pad a shorter file with zeros, so one already at or below
    // the size is left alone.
    auto cut = [&](const std::string& file, off_t size) {
        struct stat st;
        if (::stat(file.c_str(), &st) != 0 || st.st_size <= size) return true;
        return ::truncate(file.c_str(), size) == 0;
    };
    // Records are fixed in size, so a saved count of 100 keeps records 0 to 99 and drops those
    // appended later. The cast widens the count before multiplying.
    if (!cut(files.airfile, off_t(nav) * NAV_RECORD_SIZE)) {
        *error = "Cannot restore " + file_error_text(files.airfile);
        return false;
    }
    if (!cut(files.intfile, off_t(ints) * INT_RECORD_SIZE)) {
        *error = "Cannot restore " + file_error_text(files.intfile);
        return false;
    }
    const int fd = ::open(files.index.c_str(), O_RDWR | O_CLOEXEC);
    bool ok = fd >= 0;
    // Only the blocks that differ are written: a refused write-back leaves most of them
    // as they were, and a process at its file-size limit could not write them again.
    std::string on_disk(IX_BLOCK_SIZE, '\0');
    for (std::size_t at = JOURNAL_FIXED; ok && at < j.size(); at += JOURNAL_BLOCK) {
        const int32_t pos = get32(j, at);
        // A block that cannot be read counts as different and is written.
        if (file_read_at(fd, pos, on_disk.data(), on_disk.size()) &&
            on_disk.compare(0, IX_BLOCK_SIZE, j, at + 4, IX_BLOCK_SIZE) == 0)
            continue;
        ok = file_write_at(fd, pos, j.data() + at + 4, IX_BLOCK_SIZE);
    }
    // The fsync has to succeed before the journal is removed below, or a crash could lose both the
    // restored index and the means to restore it.
    ok = ok && file_write_at(fd, 0, j.data() + 20, IX_HEADER_SIZE) &&
         ::ftruncate(fd, length) == 0 && ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
    if (!ok) {
        *error = "Cannot restore " + file_error_text(files.index);
        return false;
    }
    if (::unlink(path.c_str()) != 0 || !dir_sync(file_dir(path))) {
        *error = "Cannot remove " + file_error_text(path);
        return false;
    }
    return true;
}
