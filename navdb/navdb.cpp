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

namespace {

struct file_closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using file_ptr = std::unique_ptr<std::FILE, file_closer>;

// Pre-filter entries are read and written in blocks of this many.
constexpr std::size_t ID1_BLOCK_ENTRIES = 4000;

struct nav_db_state {
    int mode = AP_CLOSED;
    file_ptr air;    // airfile.dat
    file_ptr inter;  // intfile.dat
    int32_t nav_count = 0;
    int32_t int_count = 0;
    ix_desc index;
    bool index_open = false;
    std::vector<id1_entry> id1;  // one entry per airfile.dat record
    bool id1_changed = false;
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
    std::string last_error;
};

nav_db_state nav_db;

bool data_open() {
    return nav_db.mode == AP_MODE_DATA || nav_db.mode == AP_MODE_FULL;
}

std::string open_failure(const std::string& path) {
    return "Cannot open " + path + ": " + std::strerror(errno);
}

// Whole records in a stream: its size divided by the record size, so that a
// trailing partial record is never counted.
int32_t record_count(std::FILE* f, std::size_t record_size) {
    if (std::fseek(f, 0, SEEK_END) != 0) return 0;
    long size = std::ftell(f);
    std::rewind(f);
    if (size <= 0) return 0;
    return static_cast<int32_t>(static_cast<unsigned long>(size) / record_size);
}

bool read_at(std::FILE* f, int32_t pos, std::size_t size, uint8_t* buf) {
    long offset = static_cast<long>(pos) * static_cast<long>(size);
    return std::fseek(f, offset, SEEK_SET) == 0 && std::fread(buf, 1, size, f) == size;
}

// A data file that cannot be written loses the user's change: stop, naming
// the file and the record, rather than go on as if it had been stored.
[[noreturn]] void write_failed(const std::string& path, int32_t pos) {
    std::string message =
        "\n  ERROR WHILE WRITING FILE " + path + " - Record Number " + std::to_string(pos) + "\n";
    sys_exit(1, message.c_str());
}

void write_at(std::FILE* f, const std::string& path, int32_t pos, std::size_t size,
              const uint8_t* buf, bool flush) {
    long offset = static_cast<long>(pos) * static_cast<long>(size);
    if (std::fseek(f, offset, SEEK_SET) != 0 || std::fwrite(buf, 1, size, f) != size ||
        (flush && std::fflush(f) != 0))
        write_failed(path, pos);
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
        if (read_at(nav_db.air.get(), pos, NAV_RECORD_SIZE, buf)) r = nav_record_decode(buf);
        nav_db.id1.push_back(id1_entry_of(r));
        nav_db.id1_changed = true;
    }
}

// Writes the whole pre-filter table back to airfile.id1, in blocks.
void save_id1() {
    file_ptr f(file_open(nav_db.id1_path.c_str(), "r+b"));
    if (!f) f.reset(std::fopen(nav_db.id1_path.c_str(), "wb"));
    if (!f) return;
    std::vector<uint8_t> block(ID1_BLOCK_ENTRIES * ID1_ENTRY_SIZE);
    std::size_t done = 0;
    std::size_t total = std::min(nav_db.id1.size(), static_cast<std::size_t>(nav_db.nav_count));
    while (done < total) {
        std::size_t n = std::min(total - done, ID1_BLOCK_ENTRIES);
        for (std::size_t i = 0; i < n; ++i)
            id1_entry_encode(nav_db.id1[done + i], block.data() + i * ID1_ENTRY_SIZE);
        if (std::fwrite(block.data(), ID1_ENTRY_SIZE, n, f.get()) != n) break;
        done += n;
    }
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
    if (nav_db.index_open) ix_close(&nav_db.index);
    nav_db.index_open = false;
    nav_db.air.reset();
    nav_db.inter.reset();
    nav_db.id1.clear();
    nav_db.mode = AP_CLOSED;
    nav_db.last_error = std::move(message);
    return result;
}

int32_t total_records() {
    return nav_db.nav_count + nav_db.int_count;
}

std::string full_message() {
    return "Database full: " + std::to_string(AP_MAX_RECORDS) +
           " records in all; the record was not added";
}

}  // namespace

int ap_open(int mode) {
    ap_close();
    const char* env = std::getenv("NAV_FILES");
    const std::string nav_files = env ? env : "";
    // Each path names the file that exists under it in any case of letters,
    // as DOS names did.
    nav_db.airfile_path = file_resolve(build_path(nav_files, "", "airfile.dat"));
    nav_db.intfile_path = file_resolve(build_path(nav_files, "", "intfile.dat"));
    nav_db.index_path = file_resolve(build_path("", nav_db.airfile_path, ".ixx"));
    nav_db.id1_path = file_resolve(build_path("", nav_db.airfile_path, ".id1"));
    nav_db.id1_changed = false;
    nav_db.mode = mode;
    if (mode == AP_MODE_PATHS) return AP_OPEN_OK;

    nav_db.air.reset(file_open(nav_db.airfile_path.c_str(), "r+b"));
    if (!nav_db.air) return open_failed(AP_OPEN_NO_DATA, open_failure(nav_db.airfile_path));
    nav_db.inter.reset(file_open(nav_db.intfile_path.c_str(), "r+b"));
    if (!nav_db.inter) return open_failed(AP_OPEN_NO_DATA, open_failure(nav_db.intfile_path));
    nav_db.nav_count = record_count(nav_db.air.get(), NAV_RECORD_SIZE);

    if (mode == AP_MODE_FULL) {
        nav_db.index = ix_desc{};
        if (!ix_open(nav_db.index_path.c_str(), &nav_db.index, 0))
            return open_failed(AP_OPEN_NO_INDEX, open_failure(nav_db.index_path));
        nav_db.index_open = true;
        file_ptr id1(file_open(nav_db.id1_path.c_str(), "rb"));
        if (!id1) return open_failed(AP_OPEN_NO_INDEX, open_failure(nav_db.id1_path));
        nav_db.additions = 0;
        load_id1(id1.get());
    }

    nav_db.int_count = record_count(nav_db.inter.get(), INT_RECORD_SIZE);
    clear_positions(0);
    return AP_OPEN_OK;
}

void ap_close() {
    if (nav_db.mode == AP_CLOSED) return;
    nav_db.air.reset();
    nav_db.inter.reset();
    if (nav_db.mode == AP_MODE_FULL) {
        if (nav_db.index_open) ix_close(&nav_db.index);
        nav_db.index_open = false;
        if (nav_db.id1_changed) save_id1();
        nav_db.id1_changed = false;
    }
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

int ap_read_recno(nav_record& rec, int32_t recno) {
    if (!data_open() || recno < 0) return 1;
    if (ap_recno_is_int(recno)) {
        int32_t p = recno - INT_RECNO_BASE;
        uint8_t buf[INT_RECORD_SIZE];
        if (p >= nav_db.int_count || !read_at(nav_db.inter.get(), p, INT_RECORD_SIZE, buf))
            return 1;
        ap_int_to_nav(rec, int_record_decode(buf));
        nav_db.cur_int = p;
        nav_db.next_int = p + 1;
        nav_db.last_int = true;
        return 0;
    }
    uint8_t buf[NAV_RECORD_SIZE];
    if (recno >= nav_db.nav_count || !read_at(nav_db.air.get(), recno, NAV_RECORD_SIZE, buf))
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
    if (!read_at(nav_db.air.get(), nav_db.next_nav, NAV_RECORD_SIZE, buf)) return AP_NEXT_END;
    rec = nav_record_decode(buf);
    nav_db.cur_nav = nav_db.next_nav++;
    nav_db.last_int = false;
    return AP_NEXT_OK;
}

int ap_next_int(nav_record& rec) {
    if (!data_open() || nav_db.next_int < 0) return AP_NEXT_UNPOSITIONED;
    if (nav_db.next_int >= nav_db.int_count) return AP_NEXT_END;
    uint8_t buf[INT_RECORD_SIZE];
    if (!read_at(nav_db.inter.get(), nav_db.next_int, INT_RECORD_SIZE, buf)) return AP_NEXT_END;
    ap_int_to_nav(rec, int_record_decode(buf));
    nav_db.cur_int = nav_db.next_int++;
    nav_db.last_int = true;
    return AP_NEXT_OK;
}

int ap_add(const nav_record& rec, bool flush) {
    if (nav_db.mode != AP_MODE_FULL) return AP_ADD_READ_ONLY;
    if (total_records() >= AP_MAX_RECORDS) {
        nav_db.last_error = full_message();
        return AP_ADD_FULL;
    }
    int32_t recno;
    if (ap_class_in_airfile(rec.fac[0])) {
        uint8_t buf[NAV_RECORD_SIZE];
        nav_record_encode(rec, buf);
        write_at(nav_db.air.get(), nav_db.airfile_path, nav_db.nav_count, NAV_RECORD_SIZE, buf,
                 flush);
        recno = nav_db.nav_count;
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
        write_at(nav_db.inter.get(), nav_db.intfile_path, nav_db.int_count, INT_RECORD_SIZE, buf,
                 flush);
        recno = ap_int_recno(nav_db.int_count);
        ++nav_db.int_count;
        nav_db.cur_int = -1;
    }
    ix_entry e{};
    e.child = -1;
    e.recno = recno;
    ap_key(e.key, rec.ident);
    ix_add(&e, &nav_db.index);
    if (flush) ix_flush(&nav_db.index);

    // Closing writes the index and the pre-filter table back; reopening gives
    // the table fresh room.
    if (++nav_db.additions >= AP_ADD_LIMIT) ap_open(nav_db.mode);
    return AP_ADD_OK;
}

int ap_update(const nav_record& rec, bool flush) {
    if (nav_db.mode != AP_MODE_FULL) return AP_ADD_READ_ONLY;
    bool to_air = ap_class_in_airfile(rec.fac[0]);
    if (to_air && !nav_db.last_int) {
        if (nav_db.cur_nav < 0) return 1;
        uint8_t buf[NAV_RECORD_SIZE];
        nav_record_encode(rec, buf);
        write_at(nav_db.air.get(), nav_db.airfile_path, nav_db.cur_nav, NAV_RECORD_SIZE, buf,
                 flush);
        nav_db.id1[static_cast<std::size_t>(nav_db.cur_nav)] = id1_entry_of(rec);
        nav_db.id1_changed = true;
        return 0;
    }
    if (!to_air && nav_db.last_int) {
        if (nav_db.cur_int < 0) return 1;
        int_record small;
        ap_nav_to_int(small, rec);
        uint8_t buf[INT_RECORD_SIZE];
        int_record_encode(small, buf);
        write_at(nav_db.inter.get(), nav_db.intfile_path, nav_db.cur_int, INT_RECORD_SIZE, buf,
                 flush);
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
    uint8_t old[NAV_RECORD_SIZE];
    if (!read_at(old_file, old_pos, old_size, old)) return 1;
    old[0] = 'd';  // status is byte 0 of both layouts
    write_at(old_file, old_path, old_pos, old_size, old, flush);

    // Only the old record's own entry goes: in an index built with equal keys
    // the entry found first may belong to another record of that identifier.
    int32_t old_recno = nav_db.last_int ? ap_int_recno(old_pos) : old_pos;
    ix_entry e{};
    char ident[IDENT_LEN];
    std::memcpy(ident, old + 1, IDENT_LEN);
    ap_key(e.key, ident);
    if (ix_find(&e, &nav_db.index) && e.recno == old_recno) ix_delete(&e, &nav_db.index);
    return ap_add(rec, flush);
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
