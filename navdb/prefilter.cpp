// The pre-filter table: reading and writing airfile.id1.
#include "navdb/prefilter.h"

#include <algorithm>
#include <new>

#include "platform/files.h"

namespace {

// Entries are read in blocks of this many.
constexpr std::size_t ID1_BLOCK_ENTRIES = 4000;

}  // namespace

// A short file is no failure here: the table then holds fewer than count entries and the result is
// still true, so pf_load can make the rest from the records. False means that the table's memory
// could not be reserved, and the table is left empty.
bool pf_read(prefilter_table& t, std::FILE* f, std::size_t count, std::size_t spare) {
    t.entries.clear();
    t.changed = false;
    try {
        t.entries.reserve(count + spare);
    } catch (const std::bad_alloc&) {
        t.entries = {};
        return false;
    }
    std::vector<uint8_t> block(ID1_BLOCK_ENTRIES * ID1_ENTRY_SIZE);
    while (t.entries.size() < count) {
        // With 9000 entries wanted, the passes ask for 4000, 4000 and 1000, so nothing past count
        // is read.
        const std::size_t n = std::min(count - t.entries.size(), ID1_BLOCK_ENTRIES);
        const std::size_t got = std::fread(block.data(), ID1_ENTRY_SIZE, n, f);
        // fread counts whole entries, so a partial one at the end of the file is dropped.
        for (std::size_t i = 0; i < got; ++i)
            t.entries.push_back(id1_entry_decode(block.data() + i * ID1_ENTRY_SIZE));
        if (got < n) break;
    }
    return true;
}

std::string pf_bytes(const prefilter_table& t, std::size_t count) {
    const std::size_t total = std::min(t.entries.size(), count);
    std::string bytes(total * ID1_ENTRY_SIZE, '\0');
    for (std::size_t i = 0; i < total; ++i)
        id1_entry_encode(t.entries[i],
                         reinterpret_cast<uint8_t*>(bytes.data()) + i * ID1_ENTRY_SIZE);
    return bytes;
}

bool pf_save(prefilter_table& t, const std::string& path, std::size_t count, std::string* error) {
    if (!t.changed) return true;
    if (!file_replace(path, pf_bytes(t, count), error)) return false;
    // Cleared after the replacement succeeds, so a failed save is tried again by the next one.
    t.changed = false;
    return true;
}
