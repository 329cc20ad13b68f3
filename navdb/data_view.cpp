// The data files mapped read-only; see data_view.h.
#include "navdb/data_view.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "navdb/navdb.h"

namespace {

// One mapped file and what it was when mapped.
struct mapped_file {
    const uint8_t* bytes = nullptr;
    std::size_t length = 0;
    std::string path;
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = -1;
    timespec mtime{};

    void unmap() {
        if (bytes) munmap(const_cast<uint8_t*>(bytes), length);
        bytes = nullptr;
        length = 0;
        // No regular file has size -1, so same_as fails after this and the next refresh maps the
        // file afresh.
        size = -1;
    }

    bool same_as(const std::string& p, const struct stat& st) const {
        return p == path && st.st_dev == dev && st.st_ino == ino && st.st_size == size &&
               st.st_mtim.tv_sec == mtime.tv_sec && st.st_mtim.tv_nsec == mtime.tv_nsec;
    }

    // Maps `p` when it is not what is mapped; on any failure nothing is mapped and the
    // reads go to the file.
    void refresh(const std::string& p) {
        struct stat st;
        if (p.empty() || stat(p.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
            unmap();
            path.clear();
            return;
        }
        if (same_as(p, st)) return;
        unmap();
        path = p;
        dev = st.st_dev;
        ino = st.st_ino;
        size = st.st_size;
        mtime = st.st_mtim;
        // The identity is recorded before mapping is tried, so an empty file, or one that open or
        // mmap refuses, is not tried again until it changes; meanwhile record gives null for it.
        if (st.st_size <= 0) return;
        const int fd = open(p.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return;
        void* m = mmap(nullptr, std::size_t(st.st_size), PROT_READ, MAP_SHARED, fd, 0);
        // The mapping outlives the descriptor, so nothing needs to stay open.
        close(fd);
        if (m == MAP_FAILED) return;
        bytes = static_cast<const uint8_t*>(m);
        length = std::size_t(st.st_size);
    }

    // The record at `pos` of `record_size` bytes, or null when it is not mapped.
    const uint8_t* record(int32_t pos, std::size_t record_size) const {
        if (!bytes || pos < 0) return nullptr;
        // Widening pos first keeps the + 1 from overflowing int32_t. With 100-byte records, pos 2
        // gives end 300 and a start at byte 200; a length of 299 gives null, so a record cut short
        // is never decoded.
        const std::size_t end = (std::size_t(pos) + 1) * record_size;
        return end <= length ? bytes + end - record_size : nullptr;
    }
};

struct view_state {
    mapped_file air, inter;
    bool use = true;
};
view_state view;

bool data_open() {
    return ap_mode() == AP_MODE_DATA || ap_mode() == AP_MODE_FULL;
}

int read_nav(nav_record& rec, int32_t pos) {
    // The limit is the database's count, not the mapped length, so bytes mapped beyond the count
    // are not taken for records.
    if (pos < 0 || pos >= ap_nav_count()) return 1;
    const uint8_t* p = view.use ? view.air.record(pos, NAV_RECORD_SIZE) : nullptr;
    if (!p) return ap_read_recno(rec, pos);
    rec = nav_record_decode(p);
    return 0;
}

int read_int(nav_record& rec, int32_t pos) {
    if (pos < 0 || pos >= ap_int_count()) return 1;
    const uint8_t* p = view.use ? view.inter.record(pos, INT_RECORD_SIZE) : nullptr;
    // Here pos counts within the intersection file, while ap_read_recno takes a record number,
    // hence the conversion.
    if (!p) return ap_read_recno(rec, ap_int_recno(pos));
    ap_int_to_nav(rec, int_record_decode(p));
    return 0;
}

}  // namespace

void ap_view_refresh() {
    if (!data_open() || !view.use) {
        ap_view_reset();
        return;
    }
    view.air.refresh(ap_airfile_path());
    view.inter.refresh(ap_intfile_path());
}

int ap_view_read_ptr(nav_record& rec, int16_t ptr) {
    if (!view.use) return ap_read_ptr(rec, ptr);
    if (!data_open() || ptr < 0) return 1;
    const int32_t nav_count = ap_nav_count();
    // Intersection pointers count downwards: INT_PTR_BASE is position 0 and INT_PTR_BASE - 1 is
    // position 1.
    if (ap_ptr_is_int(ptr, nav_count)) return read_int(rec, INT_PTR_BASE - ptr);
    return read_nav(rec, ptr);
}

int ap_view_read_recno(nav_record& rec, int32_t recno) {
    if (!view.use) return ap_read_recno(rec, recno);
    if (!data_open() || recno < 0) return 1;
    // Record numbers count upwards instead, so INT_RECNO_BASE + 1 is position 1.
    if (ap_recno_is_int(recno)) return read_int(rec, recno - INT_RECNO_BASE);
    return read_nav(rec, recno);
}

void ap_view_use(bool on) {
    // Switching on maps nothing by itself: until the next ap_view_refresh, records still come
    // through ap_read_recno.
    view.use = on;
    if (!on) ap_view_reset();
}

void ap_view_reset() {
    view.air.unmap();
    view.air.path.clear();
    view.inter.unmap();
    view.inter.path.clear();
}
