// The block pool shared by every open index and the file images behind it.
//
// Invariants:
//  - A slot answers to (handle, position) only while it holds that block; a freed block
//    leaves the pool at once, so a pool hit is always a live block.
//  - A slot that reads through (`lazy`) points at an image block of its own file, which
//    outlives it: forgetting a file first gives its slots their own copies.
//  - Every block read from a file passes ixb_valid and names its own position before it
//    is walked (checked_block).
//  - A dirty image block is one the disk lacks; the disk is written only by write_blocks.
#include "navdb/index_pool.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/files.h"

namespace ixp {

pool_state pool;

std::unique_ptr<image_block>& file_image::at(int32_t pos) {
    const int32_t rel = pos - IX_HEADER_SIZE;
    if (rel < 0 || rel % IX_BLOCK_SIZE != 0) return other[pos];
    const std::size_t k = static_cast<std::size_t>(rel / IX_BLOCK_SIZE);
    if (k >= aligned.size()) aligned.resize(k + 1);
    return aligned[k];
}

void setup() {
    if (pool.ready) return;
    for (slot& s : pool.slots) {
        s.changed = 0;
        s.handle = -1;
        s.pos = -1;
        s.lazy = nullptr;
        std::memset(s.block, 0, sizeof s.block);
        ixb_set_position(s.block, -1);
    }
    pool.current = 0;
    pool.ready = true;
}

void reset() {
    pool.ready = false;
    setup();
    pool.images.clear();
    pool.last_image = nullptr;
    pool.last_handle = -1;
}

void forget(int handle) {
    for (int s = 0; s < POOL_SLOTS; ++s)
        if (pool.slots[s].handle == handle) slot_drop(s);
    pool.images.erase(handle);
    pool.last_image = nullptr;
    pool.last_handle = -1;
}

image_block* block_fetch(int handle, int32_t pos) {
    if (pos < IX_HEADER_SIZE) fail(IX_DAMAGED, pos);
    file_image& img = image_of(handle);
    if (image_block* held = img.find(pos)) return held;
    auto fetched = std::make_unique<image_block>();
    if (!file_read_at(handle, pos, fetched->bytes, IX_BLOCK_SIZE)) fail(IX_DAMAGED, pos);
    fetched->dirty = false;
    fetched->checked = false;
    auto& place = img.at(pos);
    place = std::move(fetched);
    return place.get();
}

void block_store(int handle, int32_t pos, const uint8_t* bytes) {
    if (pos < IX_HEADER_SIZE) fail(IX_WRITE_FAILED, pos);
    file_image& img = image_of(handle);
    auto& stored = img.at(pos);
    if (!stored) stored = std::make_unique<image_block>();
    std::memcpy(stored->bytes, bytes, IX_BLOCK_SIZE);
    stored->dirty = true;
    stored->checked = false;
    img.end = std::max(img.end, off_t(pos) + IX_BLOCK_SIZE);
}

int entry_offsets(const uint8_t* b, int16_t* offsets) {
    int n = 0;
    for (int off = 0; off < ixb_used(b); off += ixb_entry_size(b, off))
        offsets[n++] = static_cast<int16_t>(off);
    return n;
}

const image_block* checked_block_fetched(int handle, int32_t pos) {
    image_block* image = block_fetch(handle, pos);
    if (!image->checked) {
        if (!ixb_valid(image->bytes) || ixb_position(image->bytes) != pos) fail(IX_DAMAGED, pos);
        image->entries = static_cast<int16_t>(entry_offsets(image->bytes, image->offsets));
        image->checked = true;
    }
    return image;
}

void slot_write(int s) {
    slot& written = pool.slots[s];
    block_store(written.handle, ixb_position(written.block), written.block);
    written.changed = 0;
}

void slots_to_image(int handle) {
    for (int s = 0; s < POOL_SLOTS; ++s)
        if (pool.slots[s].handle == handle && pool.slots[s].changed) slot_write(s);
}

void slot_drop(int s) {
    slot& dropped = pool.slots[s];
    slot_own(dropped);  // the image it reads through may go with its file
    dropped.changed = 0;
    dropped.handle = -1;
    dropped.pos = -1;
    ixb_set_position(dropped.block, -1);
}

blk block_at(int handle, int32_t pos) {
    int s = slot_find(handle, pos);
    if (s >= 0) {
        pool.current = s;
        return {slot_own(pool.slots[s]), s};
    }
    const image_block* image = checked_block(handle, pos);
    s = slot_take(handle, false);
    std::memcpy(pool.slots[s].block, image->bytes, IX_BLOCK_SIZE);
    pool.slots[s].pos = pos;
    return {pool.slots[s].block, s};
}

bool write_blocks(int handle) {
    slots_to_image(handle);
    file_image& img = image_of(handle);
    std::vector<int32_t> dirty;
    img.each([&](int32_t pos, const image_block& held) {
        if (held.dirty) dirty.push_back(pos);
    });
    std::sort(dirty.begin(), dirty.end());
    auto grows = [&](int32_t pos) { return off_t(pos) + IX_BLOCK_SIZE > img.disk_end; };
    for (int32_t pos : dirty) {
        if (!grows(pos)) continue;
        if (!file_write_at(handle, pos, img.find(pos)->bytes, IX_BLOCK_SIZE)) {
            pool.failed_at = pos;
            const int e = errno;
            if (ftruncate(handle, img.disk_end) != 0) {
                // Nothing more to save: the old length cannot be restored.
            }
            errno = e;
            return false;
        }
    }
    for (int32_t pos : dirty) {
        if (grows(pos)) continue;
        kill_point("index-overwrite");
        if (!file_write_at(handle, pos, img.find(pos)->bytes, IX_BLOCK_SIZE)) {
            pool.failed_at = pos;
            return false;
        }
    }
    for (int32_t pos : dirty) img.find(pos)->dirty = false;
    img.disk_end = std::max(img.disk_end, img.end);
    pool.failed_at = 0;
    return true;
}

}  // namespace ixp
