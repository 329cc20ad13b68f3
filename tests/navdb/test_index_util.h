// Helpers for the index tests: a private temporary directory, entries, and a reader that
// walks an index file on disk and checks its structure and free list.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "navdb/index.h"
#include "navdb/index_block.h"
#include "tests/common/temp_dir.h"

namespace ixtest {

using test_common::temp_dir;

inline ix_entry entry(const std::string& key, int32_t recno) {
    ix_entry e{};
    e.child = 0;
    e.recno = recno;
    std::strncpy(e.key, key.c_str(), sizeof e.key - 1);
    return e;
}

inline std::vector<uint8_t> file_bytes(const std::string& path) {
    const std::string bytes = test_common::read_file(path);
    return {bytes.begin(), bytes.end()};
}

inline void write_bytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    test_common::write_file(path, std::string(bytes.begin(), bytes.end()));
}

inline off_t file_size(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? st.st_size : -1;
}

using pairs = std::vector<std::pair<std::string, int32_t>>;

// Every entry by ix_first and ix_next, in order.
inline pairs step_all(ix_desc* d) {
    pairs out;
    ix_first(d);
    ix_entry e;
    while (ix_next(&e, d) == 1) out.emplace_back(e.key, e.recno);
    return out;
}

// An index file as it stands on disk, checked block by block.
struct disk_index {
    pairs entries;              // in tree order
    std::set<int32_t> tree;     // positions of the blocks under the root
    std::vector<int32_t> free;  // the free list, head first
    int levels = 0;
    int32_t free_head = 0;
};

inline void walk(const std::vector<uint8_t>& file, const uint8_t* b, int32_t pos, int depth,
                 disk_index& out) {
    ASSERT_TRUE(ixb_valid(b)) << "block " << pos;
    if (pos != 0) {
        ASSERT_EQ(ixb_position(b), pos);
        ASSERT_TRUE(out.tree.insert(pos).second) << "block " << pos << " is reached twice";
    }
    bool leaf = ixb_p0(b) == -1;
    if (leaf) {
        ASSERT_EQ(depth + 1, out.levels) << "leaf " << pos << " at the wrong depth";
    }
    auto child = [&](int32_t c) {
        ASSERT_GE(c, IX_HEADER_SIZE);
        ASSERT_EQ((c - IX_HEADER_SIZE) % IX_BLOCK_SIZE, 0);
        ASSERT_LE(c + IX_BLOCK_SIZE, static_cast<int64_t>(file.size()));
        walk(file, file.data() + c, c, depth + 1, out);
    };
    if (!leaf) child(ixb_p0(b));
    for (int off = 0; off < ixb_used(b); off += ixb_entry_size(b, off)) {
        out.entries.emplace_back(ixb_key(b, off), ixb_recno(b, off));
        if (leaf) {
            ASSERT_EQ(ixb_child(b, off), -1);
        } else {
            child(ixb_child(b, off));
        }
    }
}

// Reads the file and checks it: every block is either in the tree exactly once or on
// the free list exactly once, leaves all stand at the level count, and free blocks
// carry p0 = -2.
inline disk_index read_disk(const std::string& path) {
    disk_index out;
    std::vector<uint8_t> file = file_bytes(path);
    EXPECT_GE(file.size(), size_t(IX_HEADER_SIZE));
    if (file.size() < size_t(IX_HEADER_SIZE)) return out;
    EXPECT_EQ((file.size() - IX_HEADER_SIZE) % IX_BLOCK_SIZE, 0u);
    out.free_head = le::get_i32(file.data() + IX_HEADER_FREE_AT);
    out.levels = le::get_i16(file.data() + IX_HEADER_LEVELS_AT);
    walk(file, file.data(), 0, 0, out);
    std::set<int32_t> seen;
    for (int32_t h = out.free_head; h != -1; h = ixb_position(file.data() + h)) {
        EXPECT_GE(h, IX_HEADER_SIZE);
        EXPECT_EQ((h - IX_HEADER_SIZE) % IX_BLOCK_SIZE, 0);
        if (h < IX_HEADER_SIZE || h + IX_BLOCK_SIZE > static_cast<int64_t>(file.size())) break;
        EXPECT_TRUE(seen.insert(h).second) << "free block " << h << " listed twice";
        EXPECT_EQ(out.tree.count(h), 0u) << "block " << h << " is both free and in use";
        EXPECT_EQ(ixb_p0(file.data() + h), -2);
        if (seen.size() > file.size() / IX_BLOCK_SIZE) break;
        out.free.push_back(h);
    }
    size_t blocks = (file.size() - IX_HEADER_SIZE) / IX_BLOCK_SIZE;
    EXPECT_EQ(out.tree.size() + out.free.size(), blocks) << "blocks lost";
    return out;
}

}  // namespace ixtest
