// The block pool of the index library and the file images behind it; internal to the
// index (index.cpp and index_pool.cpp), never included above navdb/.
//
// Every block but a root goes through one pool of 8 slots shared by all open indexes,
// with cyclic replacement and deferred write-back. Behind the pool each open file has an
// image of every block read or written since opening: a pool write-back goes into the
// image, and the disk is written at a flush or close only (ixp::write_back), new blocks
// first, so that a write refused for lack of room leaves the file as it was at the last
// flush. The bytes on disk after a flush or close are exactly those the pool alone would
// have written.
//
// A block found damaged, a write the disk refused and a tree that cannot grow are thrown
// as ix_failure where they are met and caught at each public entry of the index, which
// turns them into its returned code and report; nothing thrown leaves the library.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "navdb/index.h"
#include "navdb/index_block.h"

// A failure deep in the index: IX_DAMAGED, IX_WRITE_FAILED or IX_NO_MEMORY, and the file
// position the report names.
struct ix_failure {
    int code;
    long position;
};

namespace ixp {

[[noreturn]] inline void fail(int code, long position) {
    throw ix_failure{code, position};
}

inline constexpr int POOL_SLOTS = 8;

// One block of a file image: its bytes and whether the disk still lacks them. A checked
// block also has the offsets of its entries, so that a search halves the entries instead
// of walking them.
struct image_block {
    uint8_t bytes[IX_BLOCK_SIZE];
    bool dirty;
    bool checked;  // passed ixb_valid as a block of its position
    int16_t entries;
    int16_t offsets[IX_MAX_ENTRIES];
};

// The image of one open index file: the blocks by position, the length of the file on
// disk and the length it will have once the dirty blocks are written.
struct file_image {
    // Blocks at the positions the library makes (1030 + k * 1024) by k; any other
    // position (a file of odd length) by position.
    std::vector<std::unique_ptr<image_block>> aligned;
    std::unordered_map<int32_t, std::unique_ptr<image_block>> other;
    off_t disk_end = 0;
    off_t end = 0;

    std::unique_ptr<image_block>& at(int32_t pos);
    image_block* find(int32_t pos) {
        const int32_t rel = pos - IX_HEADER_SIZE;
        if (rel < 0 || rel % IX_BLOCK_SIZE != 0) {
            auto it = other.find(pos);
            return it == other.end() ? nullptr : it->second.get();
        }
        const std::size_t k = static_cast<std::size_t>(rel / IX_BLOCK_SIZE);
        return k < aligned.size() ? aligned[k].get() : nullptr;
    }
    // Calls f(position, block) for every block held.
    template <typename F>
    void each(F f) {
        for (std::size_t k = 0; k < aligned.size(); ++k)
            if (aligned[k])
                f(static_cast<int32_t>(IX_HEADER_SIZE + k * IX_BLOCK_SIZE), *aligned[k]);
        for (auto& [pos, blk] : other) f(pos, *blk);
    }
};

// A pool slot. A block brought in only to be read is not copied: the slot reads through
// to the file image (`lazy`) until the block is to change or the slot's bytes are to be
// reused for a new block, and only then takes its own copy. The bytes a slot holds are
// the same either way, those left over in an unused area included.
struct slot {
    int16_t changed;
    int handle;
    int32_t pos;              // the position of the block it holds; -1 = none
    const image_block* lazy;  // while set, the slot's bytes are these, unchanged
    uint8_t block[IX_BLOCK_SIZE];
};

// The pool shared by every open index and the images behind it. `current` is the slot
// used last; the image looked up last is kept, since nearly every look-up is for the
// same file; `failed_at` is the position of the last block the disk refused.
struct pool_state {
    slot slots[POOL_SLOTS];
    int current = 0;
    bool ready = false;
    std::unordered_map<int, file_image> images;
    int last_handle = -1;
    file_image* last_image = nullptr;
    long failed_at = 0;
};
extern pool_state pool;

// A loaded block to change: its image and its slot (-1 = the root image of the
// descriptor). Valid until the next pool look-up, which may evict it.
struct blk {
    uint8_t* b;
    int slot;
};

// A block to read: the root, a slot's own copy, or the file image's bytes, which alone
// come with the offsets of their entries. Valid, like a pool block, until the next
// look-up.
struct block_view {
    const uint8_t* b;
    const int16_t* offsets;  // nullptr for a slot's own copy, which changes as it is written
    int entries;
};

inline file_image& image_of(int handle) {
    if (handle != pool.last_handle || pool.last_image == nullptr) {
        pool.last_image = &pool.images[handle];
        pool.last_handle = handle;
    }
    return *pool.last_image;
}

inline int slot_find(int handle, int32_t pos) {
    for (int s = 0; s < POOL_SLOTS; ++s)
        if (pool.slots[s].handle == handle && pool.slots[s].pos == pos) return s;
    return -1;
}

// Puts every slot in its empty state, once (again after reset()).
void setup();
// Empties the pool and forgets every image.
void reset();
// Forgets an index's pool slots and file image.
void forget(int handle);

// The block at `pos`: from the file image, else read from the disk into it (IX_DAMAGED
// when it cannot be read).
image_block* block_fetch(int handle, int32_t pos);
// Stores a block in the file image, to reach the disk at the next flush.
void block_store(int handle, int32_t pos, const uint8_t* bytes);
// The image block at `pos`, fetched when missing and checked once: a block that fails
// ixb_valid or claims another position is damage. Inline where the image has it checked,
// since a search of a large file meets that at every level.
const image_block* checked_block_fetched(int handle, int32_t pos);
inline const image_block* checked_block(int handle, int32_t pos) {
    if (pos >= IX_HEADER_SIZE) {
        const image_block* held = image_of(handle).find(pos);
        if (held != nullptr && held->checked) return held;
    }
    return checked_block_fetched(handle, pos);
}
// Writes the offsets of a walkable block's entries; gives their count.
int entry_offsets(const uint8_t* b, int16_t* offsets);

// Writes a changed slot back into its file image.
void slot_write(int s);
// Moves an index's changed pool blocks into its file image.
void slots_to_image(int handle);
// Empties a slot without writing it back.
void slot_drop(int s);

// The slot's own copy of its bytes, taken from the file image first where it still
// reads through.
inline uint8_t* slot_own(slot& slot) {
    if (slot.lazy != nullptr) {
        std::memcpy(slot.block, slot.lazy->bytes, IX_BLOCK_SIZE);
        slot.lazy = nullptr;
    }
    return slot.block;
}

// The slot after the current one, emptied for `handle`; it becomes current. Until its
// new block is in it, it answers to no position. For a new block the slot keeps its
// bytes (what the new block does not fill is left as it was); a block brought in
// replaces them all.
inline int slot_take(int handle, bool for_new_block) {
    const int s = (pool.current + 1) % POOL_SLOTS;
    slot& taken = pool.slots[s];
    if (taken.changed) slot_write(s);
    if (for_new_block) {
        ixb_set_position(slot_own(taken), -1);
    } else {
        taken.lazy = nullptr;
    }
    taken.pos = -1;
    taken.handle = handle;
    taken.changed = 0;
    pool.current = s;
    return s;
}

// The block at `pos` (never the root) to change, from the pool or fetched into it.
blk block_at(int handle, int32_t pos);

// The block at `pos` (never the root) to read, from the pool or brought into it without
// a copy.
inline block_view view_at(int handle, int32_t pos) {
    int s = slot_find(handle, pos);
    if (s < 0) {
        const image_block* image = checked_block(handle, pos);
        s = slot_take(handle, false);
        pool.slots[s].lazy = image;
        pool.slots[s].pos = pos;
        return {image->bytes, image->offsets, image->entries};
    }
    pool.current = s;
    const slot& hit = pool.slots[s];
    if (hit.lazy == nullptr) return {hit.block, nullptr, 0};
    return {hit.lazy->bytes, hit.lazy->offsets, hit.lazy->entries};
}

// Writes every changed block of the index to the disk: the blocks that lengthen the
// file first, in file order, so that running out of room stops before anything in use
// is overwritten (the file is then cut back to its old length); then the blocks in
// place. False with errno set and `failed_at` naming the block.
bool write_blocks(int handle);

}  // namespace ixp
