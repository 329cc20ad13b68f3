// Index files: a disk-resident B-tree of NUL-terminated string keys.
//
// An index file maps keys of at most 99 characters to 32-bit record numbers. It starts
// with a 1030-byte header (the root block, the free-list head and the level count) and
// continues with 1024-byte blocks; internal blocks hold keys and record numbers as well
// as child positions. The root lives in the caller's descriptor; every other block goes
// through one pool of 8 slots shared by all open indexes, with cyclic replacement and
// deferred write-back (a block made by a split, a block moved out of the root and a
// freed block are written back at once). Behind the pool each open index keeps an image
// of the blocks it has read or written, so that a block is read from the disk once; the
// disk is written at ix_flush and ix_close only, the blocks that lengthen the file first:
// when the disk refuses them (full, a file-size limit) the file is cut back and keeps the
// index as of the last flush. The bytes of the file after a flush or close are those the
// pool alone would have written. The layouts are in navdb/index_block.h.
//
// Results are small integers: 1 is success, 0 the ordinary failure of each call, and
// IX_END the end of a step-through. Every call leaves the descriptor positioned, and
// ix_next continues from there. A key is taken up to its NUL, at most 99 characters. One
// thread; an index file must not be open twice at the same time.
//
// Errors. Every call that reads or writes blocks can also give one of three negative
// codes, with ix_last_error() the report (the program that stops on it prints it as
// "\n  <report>\n"):
//   IX_DAMAGED       a damaged file: a block whose `used` exceeds its entry area, an entry
//                    running past its block, a block that names another position, a child
//                    outside the file or back on its own path, more than 8 levels, a
//                    header cut short, a free list that leads to a block not marked free
//                    (handing it out would overwrite live entries), or a block the disk
//                    cannot give; "ERROR WHILE READING FILE - Record Number <position>".
//   IX_WRITE_FAILED  the disk refused a block or the header, closing failed, or the tree
//                    would grow past 8 levels (number 0); "ERROR WHILE WRITING FILE -
//                    Record Number <position>". errno is the system's reason.
//   IX_NO_MEMORY     an allocation failed; "Cannot get memory for the index".
// Nothing is read or written outside the buffers. After an error from a call that
// changes the index (ix_add, ix_delete) the changes since the last flush are not to be
// trusted: the caller discards the index (ix_discard). After one from a finding or
// stepping call nothing has changed; the position is undefined until the next ix_find,
// ix_first or ix_last.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

inline constexpr int IX_END = -2;
inline constexpr int IX_DAMAGED = -3;
inline constexpr int IX_WRITE_FAILED = -4;
inline constexpr int IX_NO_MEMORY = -5;
inline constexpr int IX_MAX_LEVELS = 8;
inline constexpr int IX_MAX_KEY = 99;
inline constexpr int IX_BLOCK_SIZE = 1024;
inline constexpr int IX_HEADER_SIZE = 1030;

// The caller's entry buffer (108 bytes): the child position (-1 in a leaf), the record
// number and the key with its NUL.
struct ix_entry {
    int32_t child;
    int32_t recno;
    char key[IX_MAX_KEY + 1];
};
static_assert(sizeof(ix_entry) == 108);

// One level of the current path: the block's position and the entry offset within its
// entry area (-1 = before the first entry, `used` = after the last).
struct ix_path_level {
    int32_t pos;
    int16_t off;
};

// The descriptor of one open index, owned by the caller. The last three fields are the
// image of the file's 1030-byte header; `root_changed` marks it for the next flush.
// The most entries a block holds: each has at least 9 bytes of the 1,014 of its area.
inline constexpr int IX_MAX_ENTRIES = 112;

struct ix_desc {
    int handle = -1;
    int16_t root_changed = 0;
    int16_t level = 0;
    int16_t dups = 0;
    ix_path_level path[IX_MAX_LEVELS] = {};
    uint8_t root[IX_BLOCK_SIZE] = {};
    int32_t free_head = -1;
    int16_t levels = 1;
    // The offsets of the root's entries while known (root_entries >= 0), for the
    // search; the library forgets them whenever the root may change.
    int16_t root_entries = -1;
    int16_t root_offsets[IX_MAX_ENTRIES] = {};
};

// Creates (or truncates) the file as an empty index and opens it. dups != 0 allows
// equal keys. 1; 0 (errno set) when the file cannot be created; IX_NO_MEMORY.
int ix_create(const char* path, ix_desc* d, int dups);

// Opens an existing index. 1; 0 (errno set) when the file cannot be opened or is no
// regular file; IX_DAMAGED (the header cut short or not walkable, number 0, or the first
// path down), IX_NO_MEMORY. On an error nothing stays open.
int ix_open(const char* path, ix_desc* d, int dups);

// ix_open for an index that is only read: nothing may change it (a flush would fail).
int ix_open_read_only(const char* path, ix_desc* d, int dups);

// Writes every changed pool block of this index and the header (when changed): 1, or
// IX_WRITE_FAILED (errno set) when the disk refused a block or the header; the blocks
// that would have lengthened the file are then cut off again, so that the file keeps
// the index as of the last flush. IX_NO_MEMORY.
int ix_flush(ix_desc* d);

// ix_flush that with `durable` also waits until the disk has everything (fsync).
int ix_write_back(ix_desc* d, bool durable);

// Flushes, empties this index's pool slots and closes the file, which is closed
// whatever the result: 1, or ix_flush's errors, or IX_WRITE_FAILED (number 0) when
// closing failed.
int ix_close(ix_desc* d);

// What the next write-back will overwrite in the file: the positions of the blocks
// already on disk that it rewrites (the header aside, which it rewrites when changed),
// in file order; gives the file's length on disk, or IX_WRITE_FAILED or IX_NO_MEMORY. A
// caller that must be able to undo the write-back saves those blocks first.
int32_t ix_pending_overwrites(ix_desc* d, std::vector<int32_t>* positions);

// Calls visit(recno, context) for every entry of the root and of every block of the file
// not marked free, as the file holds them, in file order; blocks that cannot be walked
// are passed over (the tree's own reads report them). Reads past the pool, so that what
// the pool holds, and so the bytes it later writes, stay as they are. For a file just
// opened. 1, or IX_NO_MEMORY.
int ix_each_recno(const ix_desc* d, void (*visit)(int32_t recno, void* context), void* context);

// Closes without writing anything: the changes since the last flush are dropped.
void ix_discard(ix_desc* d);

// Walks the blocks an addition of `key` passes on its way down and checks that their
// keys are in order, each block's within the bounds its parent sets. -1 when they are;
// else the position of the first block out of order (0 for the root), which the caller
// reports as damage instead of adding to a tree that no longer finds its keys.
int32_t ix_check_order(const char* key, ix_desc* d);

// Looks the key up. 1 = found, the whole entry (child, recno, key) is filled in and the
// position is on it; 0 = not found, positioned so that ix_next gives the next greater
// key. Without duplicates the equal key met first on the way down is taken; with
// duplicates, the first of the equal keys in key order. IX_DAMAGED or IX_NO_MEMORY.
int ix_find(ix_entry* e, ix_desc* d);

// 1 = the key with that record number is found (the entry is filled in); 0 otherwise.
// Without duplicates this is ix_find: the record number is not compared. IX_DAMAGED or
// IX_NO_MEMORY.
int ix_find_exact(ix_entry* e, ix_desc* d);

// Positions just before the first key that is >= the first `length` (1 or more)
// characters of `key`, so that ix_next gives every key from there on, a few smaller ones
// first, which the caller passes over. Finding `key` itself is not enough: in an index
// built with equal keys (an airport and a VOR of one identifier) but opened without
// duplicates, the find stops at the equal key highest in the tree, and equal keys in the
// subtree to its left would be skipped. Finding a slightly smaller key instead (the last
// character one lower) leaves the position before all of them. `e` is scratch. 1, or
// IX_DAMAGED or IX_NO_MEMORY.
int ix_position_before(const char* key, int length, ix_entry* e, ix_desc* d);

// Inserts key and record number. 1 = inserted (with duplicates, before every equal key
// already present); 0 = the key exists and duplicates are not allowed; IX_DAMAGED,
// IX_WRITE_FAILED (the tree would pass 8 levels, or the file 2 GB) or IX_NO_MEMORY.
int ix_add(const ix_entry* e, ix_desc* d);

// Deletes the entry found by ix_find_exact. 1 = deleted; 0 = not found; IX_DAMAGED or
// IX_NO_MEMORY.
int ix_delete(const ix_entry* e, ix_desc* d);

// Steps to the next entry. 1 = it is in *e; IX_END = no further key (and the position
// stays after the last key); IX_DAMAGED or IX_NO_MEMORY.
int ix_next(ix_entry* e, ix_desc* d);

// Positions before the first key / after the last key. 1, or IX_DAMAGED or IX_NO_MEMORY.
int ix_first(ix_desc* d);
int ix_last(ix_desc* d);

// The report of the last call that gave IX_DAMAGED, IX_WRITE_FAILED or IX_NO_MEMORY, in
// one line.
const std::string& ix_last_error();

// Empties the shared pool, so that a test starts from a known state. Only while no
// index is open.
void ix_pool_reset();
