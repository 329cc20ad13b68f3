// Far memory against a fixed budget. Each block carries its size in front of it so
// that freeing gives exactly that much back.
#include "platform/memory.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace {

uint32_t free_bytes = FAR_MEMORY_BUDGET;

// Room in front of each block for its size, keeping the block aligned for any type.
constexpr size_t HEADER = alignof(std::max_align_t);

}  // namespace

void* far_alloc(uint32_t size) {
    if (size > free_bytes) return nullptr;
    auto* raw = static_cast<unsigned char*>(std::calloc(1, HEADER + size));
    if (!raw) return nullptr;
    std::memcpy(raw, &size, sizeof size);
    free_bytes -= size;
    return raw + HEADER;
}

void far_free(void* block) {
    if (!block) return;
    auto* raw = static_cast<unsigned char*>(block) - HEADER;
    uint32_t size;
    std::memcpy(&size, raw, sizeof size);
    free_bytes += size;
    std::free(raw);
}

uint32_t far_free_bytes() {
    return free_bytes;
}

void far_set_free(uint32_t bytes) {
    free_bytes = bytes;
}
