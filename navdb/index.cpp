// Index files: descent, stepping, insertion with splits, deletion with rebalancing and
// the free list, over the block pool of index_pool.cpp.
//
// Invariants:
//  - Level 0 of a path is always the root image in the descriptor; every other level is
//    a pool block, looked up by (file handle, position). Finding and stepping only read:
//    a block they bring into a slot stays where it lies in the file image, and the slot
//    reads through to it until it is to change.
//  - A block reference is used only until the next pool look-up, since that look-up may
//    evict it; the code reloads by position instead of holding references.
//  - A path offset is -1, an entry boundary, or `used` of its block.
//  - A block taken from the free list must be marked free (p0 -2) in the file.
//  - Damage, a refused write and a failed allocation are thrown (ixp::fail, bad_alloc)
//    where they are met and caught by `guarded` at every public entry below, which
//    records the report and gives the code; nothing thrown leaves the library.
#include "navdb/index.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "navdb/index_block.h"
#include "navdb/index_pool.h"
#include "platform/files.h"

namespace {

using namespace ixp;

// The report of the last failed call (ix_last_error).
std::string last_error;

// Records the report of a failure and gives its code; errno stays as the failure left it.
int record_failure(const ix_failure& f) {
    const int saved_errno = errno;
    char text[80];
    if (f.code == IX_NO_MEMORY)
        std::snprintf(text, sizeof text, "Cannot get memory for the index");
    else
        std::snprintf(
            text, sizeof text, "%s - Record Number %ld",
            f.code == IX_DAMAGED ? "ERROR WHILE READING FILE" : "ERROR WHILE WRITING FILE",
            f.position);
    try {
        last_error = text;
    } catch (const std::bad_alloc&) {
        last_error.clear();  // no memory even for the report: the code alone says it
    }
    errno = saved_errno;
    return f.code;
}

// Runs the body of a public call: a failure thrown inside becomes its returned code.
template <typename Call>
int guarded(Call call) {
    try {
        return call();
    } catch (const ix_failure& f) {
        return record_failure(f);
    } catch (const std::bad_alloc&) {
        return record_failure({IX_NO_MEMORY, 0});
    }
}

// The block of a path level, to change; level 0 is the root, whose entry offsets are
// then forgotten. Records the position in the path.
blk load_level(ix_desc* d, int level, int32_t pos) {
    d->path[level].pos = pos;
    if (level == 0) {
        d->root_entries = -1;
        return {d->root, -1};
    }
    return block_at(d->handle, pos);
}

blk load_current(ix_desc* d, int level) {
    return load_level(d, level, d->path[level].pos);
}

// The block of a path level, to read (see block_view). Records the position in the path.
block_view view_level(ix_desc* d, int level, int32_t pos) {
    d->path[level].pos = pos;
    if (level == 0) {
        if (d->root_entries < 0)
            d->root_entries = static_cast<int16_t>(entry_offsets(d->root, d->root_offsets));
        return {d->root, d->root_offsets, d->root_entries};
    }
    return view_at(d->handle, pos);
}

block_view view_current(ix_desc* d, int level) {
    return view_level(d, level, d->path[level].pos);
}

void mark_changed(ix_desc* d, blk b) {
    if (b.slot < 0) {
        d->root_changed = 1;
        d->root_entries = -1;
    } else
        pool.slots[b.slot].changed = 1;
}

// A position for a new block: the head of the free list, else the end of the file.
int32_t take_position(ix_desc* d) {
    file_image& img = image_of(d->handle);
    if (d->free_head == -1) {
        if (img.end < IX_HEADER_SIZE || img.end > INT32_MAX - IX_BLOCK_SIZE)
            fail(IX_WRITE_FAILED, static_cast<long>(img.end));
        return static_cast<int32_t>(img.end);
    }
    int32_t pos = d->free_head;
    // The free list must lead to free blocks: one in the header, past the end, in use
    // in the pool or not marked free in the file is damage, and handing it out would
    // overwrite live entries.
    if (pos < IX_HEADER_SIZE || off_t(pos) + IX_BLOCK_SIZE > img.end ||
        slot_find(d->handle, pos) >= 0)
        fail(IX_DAMAGED, pos);
    const uint8_t* free_bytes = block_fetch(d->handle, pos)->bytes;
    if (ixb_p0(free_bytes) != -2) fail(IX_DAMAGED, pos);
    d->free_head = ixb_position(free_bytes);
    d->root_changed = 1;
    return pos;
}

// Puts a pool block on the free list: stored at once, then out of the pool.
void free_block(ix_desc* d, blk b) {
    int32_t pos = ixb_position(b.b);
    ixb_set_position(b.b, d->free_head);
    ixb_set_p0(b.b, -2);
    block_store(d->handle, pos, b.b);
    slot_drop(b.slot);
    d->free_head = pos;
    d->root_changed = 1;
}

bool write_header(const ix_desc* d) {
    uint8_t hdr[IX_HEADER_SIZE];
    ixb_encode_header(*d, hdr);
    return file_write_at(d->handle, 0, hdr, sizeof hdr);
}

// Writes every changed block (write_blocks), then the header when changed; `durable`
// also waits for the disk. False with errno set.
bool write_back(ix_desc* d, bool durable) {
    if (!write_blocks(d->handle)) return false;
    if (d->root_changed) {
        if (!write_header(d)) return false;
        d->root_changed = 0;
    }
    if (durable && fsync(d->handle) != 0) return false;
    return true;
}

// --- entries ---

int key_length(const char* key) {
    return static_cast<int>(strnlen(key, IX_MAX_KEY));
}

// A caller's entry with its key cut to at most 99 characters and terminated.
ix_entry bounded(const ix_entry* e) {
    ix_entry out;
    out.child = e->child;
    out.recno = e->recno;
    int n = key_length(e->key);
    std::memcpy(out.key, e->key, static_cast<size_t>(n));
    out.key[n] = '\0';
    return out;
}

int entry_size(const ix_entry& e) {
    return IX_ENTRY_FIXED + key_length(e.key);
}

void entry_copy_out(const uint8_t* b, int off, ix_entry* e) {
    e->child = ixb_child(b, off);
    e->recno = ixb_recno(b, off);
    std::memcpy(e->key, ixb_key(b, off), std::strlen(ixb_key(b, off)) + 1);
}

void insert_entry(uint8_t* b, int off, const ix_entry& e) {
    int used = ixb_used(b);
    int size = entry_size(e);
    uint8_t* area = ixb_area(b);
    std::memmove(area + off + size, area + off, static_cast<size_t>(used - off));
    le::put_i32(area + off, e.child);
    le::put_i32(area + off + 4, e.recno);
    std::memcpy(area + off + 8, e.key, static_cast<size_t>(size - 8));
    ixb_set_used(b, used + size);
}

void remove_entry(uint8_t* b, int off) {
    int used = ixb_used(b);
    int size = ixb_entry_size(b, off);
    uint8_t* area = ixb_area(b);
    std::memmove(area + off, area + off + size, static_cast<size_t>(used - off - size));
    ixb_set_used(b, used - size);
}

// The offset of the entry before `off`; -1 when `off` is the first.
int prev_offset(const uint8_t* b, int off) {
    int prev = -1;
    for (int o = 0; o < off; o += ixb_entry_size(b, o)) prev = o;
    return prev;
}

int last_offset(const uint8_t* b) {
    return prev_offset(b, ixb_used(b));
}

// The child to descend into from a path offset: p0 before the first entry, none after
// the last.
int32_t child_at(const uint8_t* b, int off) {
    if (off < 0) return ixb_p0(b);
    if (off >= ixb_used(b)) return -1;
    return ixb_child(b, off);
}

// --- descent ---

// Compares `key` with the key of the entry at `off` as strcmp does, and gives the
// entry's size in the same pass over its bytes.
inline int compare_entry(const char* key, const uint8_t* b, int off, int* size) {
    const auto* k = reinterpret_cast<const unsigned char*>(key);
    const unsigned char* e = ixb_area(b) + off + 8;
    int i = 0;
    while (k[i] == e[i]) {
        if (e[i] == 0) {
            *size = IX_ENTRY_FIXED + i;
            return 0;
        }
        ++i;
    }
    const int c = k[i] < e[i] ? -1 : 1;
    while (e[i] != 0) ++i;
    *size = IX_ENTRY_FIXED + i;
    return c;
}

// Compares `key` with the key of the entry at `off` as strcmp does; inline, since the
// keys are short and a search makes several comparisons a level.
inline int compare_key(const char* key, const uint8_t* b, int off) {
    const auto* k = reinterpret_cast<const unsigned char*>(key);
    const unsigned char* e = ixb_area(b) + off + 8;
    int i = 0;
    while (k[i] == e[i] && e[i] != 0) ++i;
    return k[i] < e[i] ? -1 : (k[i] > e[i] ? 1 : 0);
}

// Whether `pos` is one of the blocks on the path below the root, down to `level`.
bool on_path(const ix_desc* d, int level, int32_t pos) {
    for (int i = 1; i <= level; ++i)
        if (d->path[i].pos == pos) return true;
    return false;
}

// A child below the eighth level, or one already on the path (a cycle), is damage. A
// path of distinct blocks keeps every path offset on an entry boundary.
void check_child(const ix_desc* d, int level, int32_t child) {
    if (level + 1 >= IX_MAX_LEVELS || on_path(d, level, child)) fail(IX_DAMAGED, child);
}

// From the current level down through `child` and then p0 pointers to a leaf, with
// offset -1 at each level.
void descend_left(ix_desc* d, int32_t child) {
    while (child != -1) {
        check_child(d, d->level, child);
        ++d->level;
        block_view b = view_level(d, d->level, child);
        d->path[d->level].off = -1;
        child = ixb_p0(b.b);
    }
}

// Positions the path for `key`. Without duplicates a search to find stops at the first
// level holding the key; otherwise the descent goes to a leaf. With duplicates it keeps
// to the left of equal keys, so that an insertion lands before all of them. Gives
// whether an equal key was met.
int descend(ix_desc* d, const char* key, bool for_insert) {
    int level = 0;
    int32_t pos = 0;
    int found = 0;
    for (;;) {
        block_view b = view_level(d, level, pos);
        int smaller = -1, equal = -1;
        if (b.offsets != nullptr) {
            // The first entry whose key is not below `key`, by halving.
            int lo = 0, hi = b.entries;
            while (lo < hi) {
                const int mid = (lo + hi) / 2;
                if (compare_key(key, b.b, b.offsets[mid]) > 0)
                    lo = mid + 1;
                else
                    hi = mid;
            }
            if (lo > 0) smaller = b.offsets[lo - 1];
            if (lo < b.entries && compare_key(key, b.b, b.offsets[lo]) == 0) equal = b.offsets[lo];
        } else {
            const int used = ixb_used(b.b);
            int off = 0;
            while (off < used) {
                int size;
                int c = compare_entry(key, b.b, off, &size);
                if (c <= 0) {
                    if (c == 0) equal = off;
                    break;
                }
                smaller = off;
                off += size;
            }
        }
        if (equal >= 0) found = 1;
        int stored = (equal >= 0 && !d->dups) ? equal : smaller;
        d->path[level].off = static_cast<int16_t>(stored);
        d->level = static_cast<int16_t>(level);
        if (equal >= 0 && !d->dups && !for_insert) return 1;
        int32_t child = stored < 0 ? ixb_p0(b.b) : ixb_child(b.b, stored);
        if (child == -1) return found;
        check_child(d, level, child);
        ++level;
        pos = child;
    }
}

// Steps to the next entry (ix_next).
int next(ix_entry* e, ix_desc* d);

// Positions after the last key (ix_last).
void last(ix_desc* d) {
    int level = 0;
    int32_t pos = 0;
    for (;;) {
        block_view b = view_level(d, level, pos);
        d->level = static_cast<int16_t>(level);
        int used = ixb_used(b.b);
        int32_t child = -1;
        if (used > 0) {
            int lo = last_offset(b.b);
            child = ixb_child(b.b, lo);
            d->path[level].off = static_cast<int16_t>(lo);
        }
        if (child == -1) {
            d->path[level].off = static_cast<int16_t>(used);
            return;
        }
        check_child(d, level, child);
        ++level;
        pos = child;
    }
}

int next(ix_entry* e, ix_desc* d) {
    block_view b = view_current(d, d->level);
    descend_left(d, child_at(b.b, d->path[d->level].off));
    for (;;) {
        const int level = d->level;
        b = view_current(d, level);
        int used = ixb_used(b.b);
        int off = d->path[level].off;
        if (off < 0)
            off = 0;
        else if (off < used)
            off += ixb_entry_size(b.b, off);
        else
            off = used;
        d->path[level].off = static_cast<int16_t>(off);
        if (off < used) {
            entry_copy_out(b.b, off, e);
            return 1;
        }
        if (level == 0) {
            last(d);
            return IX_END;
        }
        d->level = static_cast<int16_t>(level - 1);
    }
}

// --- insertion ---

// Makes a new root above the old one, whose image has just split and whose right half
// `up` names: the old root moves to a block of its own, written at once.
void split_root(ix_desc* d, const ix_entry& up, int leaf_level) {
    if (leaf_level + 1 >= IX_MAX_LEVELS) fail(IX_WRITE_FAILED, 0);
    for (int i = IX_MAX_LEVELS - 1; i > 0; --i) d->path[i] = d->path[i - 1];
    int s = slot_take(d->handle, true);
    uint8_t* nb = pool.slots[s].block;
    std::memcpy(nb, d->root, IX_BLOCK_SIZE);
    int32_t pos = take_position(d);
    ixb_set_position(nb, pos);
    pool.slots[s].pos = pos;
    slot_write(s);
    d->path[1].pos = pos;
    d->root_entries = -1;
    ixb_set_p0(d->root, pos);
    ixb_set_used(d->root, 0);
    insert_entry(d->root, 0, up);
    d->path[0] = {0, 0};
    ++d->levels;
    d->root_changed = 1;
}

// Inserts `e` right after the path entry at `level`, splitting full blocks on the way
// up. `leaf_level` is the depth of the path. Gives whether any block split.
bool insert_up(ix_desc* d, int level, ix_entry e, int leaf_level) {
    bool split = false;
    for (;;) {
        blk b = load_current(d, level);
        int po = d->path[level].off;
        int at = po < 0 ? 0 : po + ixb_entry_size(b.b, po);
        mark_changed(d, b);
        int used = ixb_used(b.b);
        if (used + entry_size(e) <= IX_AREA_SIZE) {
            insert_entry(b.b, at, e);
            return split;
        }
        split = true;
        // The entry that moves up is the last one starting before the middle.
        int middle = used / 2 + 4;
        int m = 0;
        for (int o = 0; o < used && o < middle; o += ixb_entry_size(b.b, o)) m = o;
        ix_entry up;
        if (at == m) {
            up = e;
        } else {
            entry_copy_out(b.b, m, &up);
            remove_entry(b.b, m);
        }
        int s = slot_take(d->handle, true);  // never b's slot: b is the current one
        uint8_t* nb = pool.slots[s].block;
        int moved = ixb_used(b.b) - m;
        std::memcpy(ixb_area(nb), ixb_area(b.b) + m, static_cast<size_t>(moved));
        int32_t pos = take_position(d);
        ixb_set_position(nb, pos);
        pool.slots[s].pos = pos;
        ixb_set_used(nb, moved);
        ixb_set_p0(nb, up.child);
        ixb_set_used(b.b, m);
        up.child = pos;
        if (at < m)
            insert_entry(b.b, at, e);
        else if (at > m)
            insert_entry(nb, at - m - entry_size(up), e);
        slot_write(s);
        if (level == 0) {
            split_root(d, up, leaf_level);
            return true;
        }
        e = up;
        --level;
    }
}

// Replaces the path entry at `level` by `e`, which keeps the old entry's child, with
// splits as in inserting. Gives whether any block split; if none, the path offset stays
// on the replacement.
bool replace(ix_desc* d, int level, ix_entry e, int leaf_level) {
    blk b = load_current(d, level);
    int off = d->path[level].off;
    e.child = ixb_child(b.b, off);
    int prev = prev_offset(b.b, off);
    remove_entry(b.b, off);
    mark_changed(d, b);
    d->path[level].off = static_cast<int16_t>(prev);
    bool split = insert_up(d, level, e, leaf_level);
    if (!split) d->path[level].off = static_cast<int16_t>(off);
    return split;
}

// --- deletion ---

// Whether the separator comes down into the underfull block (u bytes used): only when
// the two blocks then merge, or when the block with it stays smaller than its sibling.
bool may_rebalance(int u, int sep_size, int sibling_used) {
    return u + sep_size < IX_AREA_SIZE &&
           (u + sibling_used + sep_size < IX_AREA_SIZE || u + sep_size < sibling_used);
}

// Appends the entries of the block at `from` to the block at `to`, and frees `from`.
void merge_into(ix_desc* d, int32_t to, int32_t from) {
    uint8_t moved[IX_AREA_SIZE];
    blk f = block_at(d->handle, from);
    const int n = ixb_used(f.b);
    std::memcpy(moved, ixb_area(f.b), static_cast<size_t>(n));
    blk t = block_at(d->handle, to);
    const int used = ixb_used(t.b);
    std::memcpy(ixb_area(t.b) + used, moved, static_cast<size_t>(n));
    ixb_set_used(t.b, used + n);
    mark_changed(d, t);
    free_block(d, block_at(d->handle, from));
}

// Evens out the underfull block at `level` with a sibling through their separator in
// the parent. Gives true when the two merged; the parent's path offset then names the
// separator, which is to be removed.
bool rebalance(ix_desc* d, int level, int leaf_level) {
    const int pl = level - 1;
    const int32_t upos = d->path[level].pos;
    blk p = load_current(d, pl);
    const int po = d->path[pl].off;
    const int next = po < 0 ? 0 : po + ixb_entry_size(p.b, po);
    ix_entry sep;
    if (next < ixb_used(p.b)) {
        // The sibling to the right, through the separator after the path entry.
        entry_copy_out(p.b, next, &sep);
        const int ssize = entry_size(sep);
        const int32_t rpos = sep.child;
        if (on_path(d, leaf_level, rpos)) fail(IX_DAMAGED, rpos);
        blk r = block_at(d->handle, rpos);
        const int rused = ixb_used(r.b);
        const int32_t rp0 = ixb_p0(r.b);
        blk u = block_at(d->handle, upos);
        int uused = ixb_used(u.b);
        if (!may_rebalance(uused, ssize, rused)) return false;
        sep.child = rp0;
        insert_entry(u.b, uused, sep);
        mark_changed(d, u);
        uused += ssize;
        if (uused + rused < IX_AREA_SIZE) {
            merge_into(d, upos, rpos);
            d->path[pl].off = static_cast<int16_t>(next);
            return true;
        }
        r = block_at(d->handle, rpos);
        ix_entry first;
        entry_copy_out(r.b, 0, &first);
        remove_entry(r.b, 0);
        ixb_set_p0(r.b, first.child);
        mark_changed(d, r);
        d->path[pl].off = static_cast<int16_t>(next);
        replace(d, pl, first, leaf_level);
        return false;
    }
    // The last child: the sibling to the left, through the path entry.
    if (po < 0) return false;
    entry_copy_out(p.b, po, &sep);
    const int ssize = entry_size(sep);
    const int prev = prev_offset(p.b, po);
    const int32_t lpos = prev < 0 ? ixb_p0(p.b) : ixb_child(p.b, prev);
    if (on_path(d, leaf_level, lpos)) fail(IX_DAMAGED, lpos);
    blk l = block_at(d->handle, lpos);
    const int lused = ixb_used(l.b);
    blk u = block_at(d->handle, upos);
    int uused = ixb_used(u.b);
    if (!may_rebalance(uused, ssize, lused)) return false;
    sep.child = ixb_p0(u.b);
    insert_entry(u.b, 0, sep);
    mark_changed(d, u);
    uused += ssize;
    if (uused + lused < IX_AREA_SIZE) {
        merge_into(d, lpos, upos);
        d->path[pl].off = static_cast<int16_t>(po);
        return true;
    }
    l = block_at(d->handle, lpos);
    int lo = last_offset(l.b);
    ix_entry last;
    entry_copy_out(l.b, lo, &last);
    ixb_set_used(l.b, lo);
    mark_changed(d, l);
    u = block_at(d->handle, upos);
    ixb_set_p0(u.b, last.child);
    mark_changed(d, u);
    d->path[pl].off = static_cast<int16_t>(po);
    replace(d, pl, last, leaf_level);
    return false;
}

// An empty root with a child takes the child's place; the tree loses a level.
void collapse_root(ix_desc* d) {
    int32_t child = ixb_p0(d->root);
    if (child == -1) return;
    blk c = block_at(d->handle, child);
    std::memcpy(d->root, c.b, IX_BLOCK_SIZE);
    d->root_entries = -1;
    --d->levels;
    free_block(d, c);
    d->root_changed = 1;
}

// After a split while an internal entry was replaced by its successor, puts the path
// back on the successor's old copy: the first entry of the leaf at `leaf_pos`.
void relocate_successor(ix_desc* d, const ix_entry& succ, int32_t leaf_pos) {
    auto there = [&] { return d->path[d->level].pos == leaf_pos && d->path[d->level].off == 0; };
    if (!d->dups) {
        // The key is unique but for the two copies: the descent ends on the leaf's.
        descend(d, succ.key, true);
        if (!there()) fail(IX_DAMAGED, leaf_pos);
        return;
    }
    // Equal keys may stand on either side; step through them to the leaf.
    descend(d, succ.key, false);
    ix_entry e;
    do {
        if (next(&e, d) != 1 || std::strcmp(e.key, succ.key) != 0) fail(IX_DAMAGED, leaf_pos);
    } while (!there());
}

}  // namespace

int ix_create(const char* path, ix_desc* d, int dups) {
    int fd = open(path, O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return 0;
    *d = ix_desc{};
    d->handle = fd;
    d->dups = static_cast<int16_t>(dups != 0);
    d->root_changed = 0;
    d->free_head = -1;
    d->levels = 1;
    d->level = 0;
    d->path[0] = {0, -1};
    d->root_entries = -1;
    ixb_set_position(d->root, 0);
    ixb_set_used(d->root, 0);
    ixb_set_p0(d->root, -1);
    if (!write_header(d)) {
        const int e = errno;
        close(fd);
        *d = ix_desc{};
        errno = e;
        return 0;
    }
    const int result = guarded([&] {
        setup();
        forget(fd);
        image_of(fd).disk_end = image_of(fd).end = IX_HEADER_SIZE;
        return ix_first(d);
    });
    if (result != 1) ix_discard(d);
    return result;
}

namespace {

int open_index(const char* path, ix_desc* d, int dups, const char* mode) {
    // Only a regular file, never waiting at a FIFO.
    int fd = file_open_fd(path, mode);
    if (fd < 0) return 0;
    struct stat st;
    if (fstat(fd, &st) != 0) {
        const int e = errno;
        close(fd);
        errno = e;
        return 0;
    }
    *d = ix_desc{};
    d->handle = fd;
    d->root_changed = 0;
    d->dups = static_cast<int16_t>(dups != 0);
    uint8_t hdr[IX_HEADER_SIZE];
    bool whole = st.st_size >= IX_HEADER_SIZE && file_read_at(fd, 0, hdr, sizeof hdr);
    if (whole) ixb_decode_header(hdr, *d);
    if (!whole || !ixb_valid(d->root) || d->levels < 1 || d->levels > IX_MAX_LEVELS) {
        close(fd);
        d->handle = -1;
        return record_failure({IX_DAMAGED, 0});
    }
    const int result = guarded([&] {
        setup();
        forget(fd);
        image_of(fd).disk_end = image_of(fd).end = st.st_size;
        return ix_first(d);
    });
    if (result != 1) ix_discard(d);
    return result;
}

// The blocks an addition of `key` passes on its way down, checked for key order: -1 when
// in order, else the position of the first block out of order.
int32_t check_order(const char* key, ix_desc* d) {
    // The keys each block may hold lie between the parent's two entries around its child.
    std::string low, high;
    bool has_low = false, has_high = false;
    // Equal keys are in order either way: an index opened without duplicates may still
    // hold some (the database keeps every record of an identifier).
    const auto out_of_order = [](const char* a, const char* b) { return std::strcmp(a, b) > 0; };
    int level = 0;
    int32_t pos = 0;
    for (;;) {
        blk b = load_level(d, level, pos);
        const int used = ixb_used(b.b);
        const char* prev = has_low ? low.c_str() : nullptr;
        int off = 0, smaller = -1;
        std::string next_low = low, next_high = high;
        bool next_has_low = has_low, next_has_high = has_high, passed = false;
        while (off < used) {
            int size;
            const int c = compare_entry(key, b.b, off, &size);
            const char* k = reinterpret_cast<const char*>(ixb_area(b.b) + off + 8);
            if ((prev != nullptr && out_of_order(prev, k)) ||
                (has_high && out_of_order(k, high.c_str())))
                return pos;
            prev = k;
            if (!passed && c > 0) {
                smaller = off;
                next_low = k;
                next_has_low = true;
            } else if (!passed) {
                if (c == 0 && !d->dups) return -1;  // no insertion: the key is there
                passed = true;
                next_high = k;
                next_has_high = true;
            }
            off += size;
        }
        d->path[level].off = static_cast<int16_t>(smaller);
        d->level = static_cast<int16_t>(level);
        const int32_t child = smaller < 0 ? ixb_p0(b.b) : ixb_child(b.b, smaller);
        if (child == -1) return -1;
        check_child(d, level, child);
        low = std::move(next_low);
        high = std::move(next_high);
        has_low = next_has_low;
        has_high = next_has_high;
        ++level;
        pos = child;
    }
}

}  // namespace

int ix_open(const char* path, ix_desc* d, int dups) {
    return open_index(path, d, dups, "r+");
}

int ix_open_read_only(const char* path, ix_desc* d, int dups) {
    return open_index(path, d, dups, "r");
}

int32_t ix_check_order(const char* key, ix_desc* d) {
    return guarded([&] { return check_order(key, d); });
}

int ix_each_recno(const ix_desc* d, void (*visit)(int32_t recno, void* context), void* context) {
    return guarded([&] {
        auto walk = [&](const uint8_t* b) {
            if (!ixb_valid(b)) return;
            for (int off = 0; off < ixb_used(b); off += ixb_entry_size(b, off))
                visit(ixb_recno(b, off), context);
        };
        walk(d->root);
        struct stat st;
        if (fstat(d->handle, &st) != 0) return 1;
        // Straight from the file in runs of blocks: the pool and the images stay untouched.
        constexpr int RUN = 64;
        std::vector<uint8_t> run(std::size_t(RUN) * IX_BLOCK_SIZE);
        for (off_t at = IX_HEADER_SIZE; at + IX_BLOCK_SIZE <= st.st_size;) {
            const off_t blocks = std::min<off_t>(RUN, (st.st_size - at) / IX_BLOCK_SIZE);
            if (!file_read_at(d->handle, at, run.data(), std::size_t(blocks) * IX_BLOCK_SIZE))
                return 1;
            for (off_t i = 0; i < blocks; ++i) {
                const uint8_t* b = run.data() + i * IX_BLOCK_SIZE;
                if (ixb_p0(b) != -2) walk(b);  // a free block's entries are gone
            }
            at += blocks * IX_BLOCK_SIZE;
        }
        return 1;
    });
}

int32_t ix_pending_overwrites(ix_desc* d, std::vector<int32_t>* positions) {
    return guarded([&] {
        slots_to_image(d->handle);
        file_image& img = image_of(d->handle);
        positions->clear();
        img.each([&](int32_t pos, const image_block& held) {
            if (held.dirty && off_t(pos) + IX_BLOCK_SIZE <= img.disk_end) positions->push_back(pos);
        });
        std::sort(positions->begin(), positions->end());
        return static_cast<int>(std::min<off_t>(img.disk_end, INT32_MAX));
    });
}

int ix_write_back(ix_desc* d, bool durable) {
    return guarded([&] {
        if (write_back(d, durable)) return 1;
        return record_failure({IX_WRITE_FAILED, pool.failed_at});
    });
}

int ix_flush(ix_desc* d) {
    return ix_write_back(d, false);
}

int ix_close(ix_desc* d) {
    int result = ix_flush(d);
    forget(d->handle);
    const int fd = d->handle;
    d->handle = -1;
    if (close(fd) != 0 && result == 1) result = record_failure({IX_WRITE_FAILED, 0});
    return result;
}

void ix_discard(ix_desc* d) {
    if (d->handle < 0) return;
    forget(d->handle);
    close(d->handle);
    d->handle = -1;
}

namespace {

int find(ix_entry* e, ix_desc* d) {
    ix_entry want = bounded(e);
    if (!descend(d, want.key, false)) return 0;
    // With duplicates the descent stops before the first equal key; step onto it.
    if (d->dups) return next(e, d) == 1 ? 1 : 0;
    block_view b = view_current(d, d->level);
    entry_copy_out(b.b, d->path[d->level].off, e);
    return 1;
}

int find_exact(ix_entry* e, ix_desc* d) {
    ix_entry want = bounded(e);
    ix_entry got = want;
    if (!find(&got, d)) return 0;
    if (d->dups) {
        while (got.recno != want.recno)
            if (next(&got, d) != 1 || std::strcmp(got.key, want.key) != 0) return 0;
    }
    *e = got;
    return 1;
}

}  // namespace

int ix_find(ix_entry* e, ix_desc* d) {
    return guarded([&] { return find(e, d); });
}

int ix_position_before(const char* key, int length, ix_entry* e, ix_desc* d) {
    std::memset(e, 0, sizeof *e);
    std::memcpy(e->key, key, static_cast<size_t>(length));
    const auto last = static_cast<unsigned char>(key[length - 1]);
    e->key[length - 1] = last > 1 ? static_cast<char>(last - 1) : '\0';
    const int found = ix_find(e, d);
    return found < 0 ? found : 1;
}

int ix_find_exact(ix_entry* e, ix_desc* d) {
    return guarded([&] { return find_exact(e, d); });
}

int ix_add(const ix_entry* in, ix_desc* d) {
    return guarded([&] {
        ix_entry e = bounded(in);
        e.child = -1;
        int found = descend(d, e.key, true);
        if (found && !d->dups) return 0;
        if (insert_up(d, d->level, e, d->level)) descend(d, e.key, true);
        return 1;
    });
}

int ix_delete(const ix_entry* in, ix_desc* d) {
    return guarded([&] {
        ix_entry e = bounded(in);
        if (!find_exact(&e, d)) return 0;
        int level = d->level;
        blk b = load_current(d, level);
        int32_t child = ixb_child(b.b, d->path[level].off);
        if (child != -1) {
            // An internal entry gives way to its in-order successor, the first entry of
            // the leftmost leaf of its right subtree; that copy is then removed from the
            // leaf.
            descend_left(d, child);
            const int leaf = d->level;
            const int32_t leaf_pos = d->path[leaf].pos;
            blk lb = load_current(d, leaf);
            if (ixb_used(lb.b) == 0) fail(IX_DAMAGED, leaf_pos);
            ix_entry succ;
            entry_copy_out(lb.b, 0, &succ);
            d->path[leaf].off = 0;
            if (replace(d, level, succ, leaf))
                relocate_successor(d, succ, leaf_pos);
            else
                d->level = static_cast<int16_t>(leaf);
            level = d->level;
        }
        const int leaf_level = level;
        for (;;) {
            b = load_current(d, level);
            // Only a tree out of key order can leave the path off an entry here.
            if (d->path[level].off < 0 || d->path[level].off >= ixb_used(b.b))
                fail(IX_DAMAGED, d->path[level].pos);
            remove_entry(b.b, d->path[level].off);
            mark_changed(d, b);
            int used = ixb_used(b.b);
            if (level == 0) {
                if (used == 0) collapse_root(d);
                break;
            }
            if (used >= IX_UNDERFLOW || !rebalance(d, level, leaf_level)) break;
            --level;
        }
        descend(d, e.key, false);
        return 1;
    });
}

int ix_next(ix_entry* e, ix_desc* d) {
    return guarded([&] { return next(e, d); });
}

int ix_first(ix_desc* d) {
    return guarded([&] {
        d->level = 0;
        d->path[0] = {0, -1};
        descend_left(d, ixb_p0(d->root));
        return 1;
    });
}

int ix_last(ix_desc* d) {
    return guarded([&] {
        last(d);
        return 1;
    });
}

const std::string& ix_last_error() {
    return last_error;
}

void ix_pool_reset() {
    reset();
}
