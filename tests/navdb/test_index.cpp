// Index files: the byte layout of what is written, the cases a model test would not
// show (exact header, root split, order of duplicates), and damaged files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "navdb/index.h"
#include "navdb/index_block.h"
#include "test_index_util.h"
#include "tests/common/file_size_limit.h"

namespace {

using ixtest::entry;
using ixtest::file_bytes;
using ixtest::step_all;

// Each test gets its own fixture object and so a new directory, but the block pool is shared by
// the whole process. A test leaves `d` unset until `ix_create` or `ix_open` fills it.
class IndexFile : public ::testing::Test {
  protected:
    // The reset drops blocks an earlier test may have left in the pool, where a reused file handle
    // could match them.
    void SetUp() override { ix_pool_reset(); }
    // Adds key5(i) with record number i for i = from, from + step, ... below to.
    void add_keys(int from, int to, int step = 1);
    // `dir` must stay declared before `path`: members are initialised in declaration order, and
    // the initialiser of `path` calls `dir.file`.
    ixtest::temp_dir dir;
    std::string path = dir.file("airfile.ixx");
    ix_desc d;
};

// Five-character keys K0000, K0001, ...: 14-byte entries, 72 to a full block.
std::string key5(int i) {
    // The zero padding makes byte order the same as number order up to 9999. An entry takes 4
    // bytes of child, 4 of record number, 5 characters and a NUL, 14 in all; 72 of them take 1008
    // of the 1014 bytes behind a block's 10-byte head.
    char k[16];
    std::snprintf(k, sizeof k, "K%04d", i);
    return k;
}

void IndexFile::add_keys(int from, int to, int step) {
    for (int i = from; i < to; i += step) {
        ix_entry e = entry(key5(i), i);
        // A failing ASSERT returns from this helper only, so callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE to stop the test as well.
        ASSERT_EQ(ix_add(&e, &d), 1) << i;
    }
}

TEST(IndexLayout, EntryAndBlockOffsets) {
    uint8_t b[IX_BLOCK_SIZE] = {};
    // Every byte of the value differs, so a swapped byte order would show: the low byte 0x04 must
    // come first. Position takes bytes 0 to 3, used 4 and 5, p0 6 to 9.
    ixb_set_position(b, 0x01020304);
    ixb_set_used(b, 0x0506);
    ixb_set_p0(b, -2);
    EXPECT_EQ(b[0], 0x04);
    EXPECT_EQ(b[3], 0x01);
    EXPECT_EQ(b[4], 0x06);
    EXPECT_EQ(b[5], 0x05);
    EXPECT_EQ(b[6], 0xFE);
    EXPECT_EQ(b[9], 0xFF);
    EXPECT_EQ(ixb_area(b), b + 10);
    le::put_i32(b + 10, 2054);
    le::put_i32(b + 14, 1000007);
    // Four bytes are copied so that the NUL goes in too. The entry size counts it: 4 + 4 + 3 + 1 =
    // 12.
    std::memcpy(b + 18, "ABQ", 4);
    EXPECT_EQ(ixb_child(b, 0), 2054);
    EXPECT_EQ(ixb_recno(b, 0), 1000007);
    EXPECT_STREQ(ixb_key(b, 0), "ABQ");
    EXPECT_EQ(ixb_entry_size(b, 0), 12);
}

TEST_F(IndexFile, FreshFileIsAnEmptyHeader) {
    ASSERT_EQ(ix_create(path.c_str(), &d, 1), 1);
    ix_close(&d);
    std::vector<uint8_t> f = file_bytes(path);
    // The root block of 1024 bytes is followed by 6 header bytes: the free list head as 32 bits
    // (-1, no free block) and the level count as 16 bits (1).
    ASSERT_EQ(f.size(), 1030u);
    std::vector<uint8_t> head(f.begin(), f.begin() + 10);
    EXPECT_EQ(head, (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));
    std::vector<uint8_t> tail(f.begin() + 1024, f.end());
    EXPECT_EQ(tail, (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF, 1, 0}));
    ASSERT_EQ(ix_open(path.c_str(), &d, 0), 1);
    ix_entry e;
    // A newly opened index stands before its first entry, so with no entries the first step is
    // already the end.
    EXPECT_EQ(ix_next(&e, &d), IX_END);
    EXPECT_EQ(ix_find(&(e = entry("ABC", 0)), &d), 0);
    ix_close(&d);
}

// A file that can't be opened or made gives 0 to the caller, unlike a damaged one, which ends the
// program with a report.
TEST_F(IndexFile, OpenAndCreateFailuresAreResults) {
    EXPECT_EQ(ix_open(dir.file("missing.ixx").c_str(), &d, 0), 0);
    EXPECT_EQ(ix_create(dir.file("no/such/dir.ixx").c_str(), &d, 0), 0);
}

// 72 entries fill the root to 1008 bytes; the 73rd splits it at the entry starting at
// 504, the last one before 1008 / 2 + 4. The right half goes to the end of the file
// (1030), then the old root is copied out after it (2054).
TEST_F(IndexFile, RootSplitGrowsTheFileByTwoBlocks) {
    ASSERT_EQ(ix_create(path.c_str(), &d, 0), 1);
    ASSERT_NO_FATAL_FAILURE(add_keys(0, 72));
    ix_flush(&d);
    EXPECT_EQ(ixtest::file_size(path), 1030);
    EXPECT_EQ(ixb_used(d.root), 72 * 14);
    // K0072 is the greatest key so far and needs bytes 1008 to 1022, past the 1014 a block can
    // hold, so this add has to split the root.
    ix_entry e = entry(key5(72), 72);
    ASSERT_EQ(ix_add(&e, &d), 1);
    ix_close(&d);

    std::vector<uint8_t> f = file_bytes(path);
    ASSERT_EQ(f.size(), 1030u + 2 * 1024);
    const uint8_t* root = f.data();
    EXPECT_EQ(le::get_i16(f.data() + IX_HEADER_LEVELS_AT), 2);
    EXPECT_EQ(le::get_i32(f.data() + IX_HEADER_FREE_AT), -1);
    // Only the split entry K0036 stays in the root, which keeps its place at offset 0. Its p0
    // leads to the smaller keys and its child to the greater ones. No entry is copied: 36 left, 1
    // in the root and 36 right make 73.
    EXPECT_EQ(ixb_used(root), 14);
    EXPECT_EQ(ixb_p0(root), 2054);
    EXPECT_STREQ(ixb_key(root, 0), "K0036");
    EXPECT_EQ(ixb_recno(root, 0), 36);
    EXPECT_EQ(ixb_child(root, 0), 1030);
    const uint8_t* left = f.data() + 2054;
    EXPECT_EQ(ixb_position(left), 2054);
    EXPECT_EQ(ixb_used(left), 36 * 14);
    EXPECT_EQ(ixb_p0(left), -1);
    EXPECT_STREQ(ixb_key(left, 35 * 14), "K0035");
    const uint8_t* right = f.data() + 1030;
    EXPECT_EQ(ixb_position(right), 1030);
    EXPECT_EQ(ixb_used(right), 36 * 14);
    EXPECT_EQ(ixb_p0(right), -1);
    EXPECT_STREQ(ixb_key(right, 0), "K0037");
    EXPECT_STREQ(ixb_key(right, 35 * 14), "K0072");
}

TEST_F(IndexFile, DuplicateKeyRefusedWithoutDuplicates) {
    ASSERT_EQ(ix_create(path.c_str(), &d, 0), 1);
    ix_entry e = entry("BOS", 5);
    ASSERT_EQ(ix_add(&e, &d), 1);
    // The flush puts the first entry on disk before the bytes are taken. The flush after the
    // refused add would write out any block that add had changed.
    ix_flush(&d);
    std::vector<uint8_t> before = file_bytes(path);
    e = entry("BOS", 6);
    EXPECT_EQ(ix_add(&e, &d), 0);
    ix_flush(&d);
    EXPECT_EQ(file_bytes(path), before);
    EXPECT_EQ(step_all(&d), (ixtest::pairs{{"BOS", 5}}));
    ix_close(&d);
}

// Equal keys go in before every equal key already present: the last added comes first,
// also when the run of equal keys spans several blocks and levels.
TEST_F(IndexFile, DuplicatesComeBackInReverseOrderOfAddition) {
    ASSERT_EQ(ix_create(path.c_str(), &d, 1), 1);
    for (int r : {7, 8, 9}) {
        ix_entry e = entry("ABC", r);
        ASSERT_EQ(ix_add(&e, &d), 1);
    }
    EXPECT_EQ(step_all(&d), (ixtest::pairs{{"ABC", 9}, {"ABC", 8}, {"ABC", 7}}));
    ix_close(&d);

    // Creating over an existing path starts an empty index: none of the three ABC entries may turn
    // up in the list below.
    ASSERT_EQ(ix_create(path.c_str(), &d, 1), 1);
    ixtest::pairs want;
    for (int r = 0; r < 2000; ++r) {
        ix_entry e = entry("ZZZ", r);
        ASSERT_EQ(ix_add(&e, &d), 1);
        // Odd rounds add AAA and even rounds ZZZZ, so the long ZZZ run grows with neighbours on
        // both sides. ZZZ is a prefix of ZZZZ and must sort before it.
        e = entry(r % 2 ? "AAA" : "ZZZZ", 1000 + r);
        ASSERT_EQ(ix_add(&e, &d), 1);
    }
    for (int r = 1999; r >= 1; r -= 2) want.emplace_back("AAA", 1000 + r);
    for (int r = 1999; r >= 0; --r) want.emplace_back("ZZZ", r);
    for (int r = 1998; r >= 0; r -= 2) want.emplace_back("ZZZZ", 1000 + r);
    EXPECT_GE(d.levels, 3);
    EXPECT_EQ(step_all(&d), want);
    // `ix_find` looks at the key alone and stops at the first of the equal entries, the one added
    // last, whatever record number is passed in.
    ix_entry e = entry("ZZZ", 0);
    ASSERT_EQ(ix_find(&e, &d), 1);
    EXPECT_EQ(e.recno, 1999);
    // `ix_find_exact` also compares the record number and leaves the position on that entry, so
    // the next step gives the one added just before it, 122.
    e = entry("ZZZ", 123);
    ASSERT_EQ(ix_find_exact(&e, &d), 1);
    EXPECT_EQ(e.recno, 123);
    ASSERT_EQ(ix_next(&e, &d), 1);
    EXPECT_EQ(e.recno, 122);
    e = entry("ZZZ", 5000);
    EXPECT_EQ(ix_find_exact(&e, &d), 0);
    ix_close(&d);
}

TEST_F(IndexFile, NextAfterAMissingKeyAndAtTheEnd) {
    ASSERT_EQ(ix_create(path.c_str(), &d, 0), 1);
    ASSERT_NO_FATAL_FAILURE(add_keys(0, 300, 2));
    ASSERT_EQ(d.levels, 2);
    // A failed find leaves the position just before the next greater key. K0072, the entry at
    // index 36 of the first 73, went up into the root, so the search for K0073 starts at the front
    // of the leaf to its right. "A" sorts before every key here.
    struct {
        int missing;
        int next;  // -1 = the end
    } cases[] = {{-1, 0}, {35, 36}, {73, 74}, {297, 298}, {299, -1}};
    for (auto c : cases) {
        ix_entry e = entry(c.missing < 0 ? "A" : key5(c.missing), 0);
        EXPECT_EQ(ix_find(&e, &d), 0) << c.missing;
        if (c.next < 0) {
            EXPECT_EQ(ix_next(&e, &d), IX_END);
            // The second call checks that the end is a lasting state and that stepping on does not
            // wrap round to the first key.
            EXPECT_EQ(ix_next(&e, &d), IX_END);
        } else {
            ASSERT_EQ(ix_next(&e, &d), 1) << c.missing;
            EXPECT_EQ(e.key, key5(c.next));
        }
    }
    ix_last(&d);
    ix_entry e;
    EXPECT_EQ(ix_next(&e, &d), IX_END);
    ix_first(&d);
    ASSERT_EQ(ix_next(&e, &d), 1);
    EXPECT_STREQ(e.key, "K0000");
    ix_close(&d);
}

// The root of a two-level tree holds internal entries; deleting one puts its successor
// in its place, and the rest of the keys stay, once each, in order.
TEST_F(IndexFile, DeletingAnInternalEntryTakesItsSuccessor) {
    ASSERT_EQ(ix_create(path.c_str(), &d, 0), 1);
    ASSERT_NO_FATAL_FAILURE(add_keys(0, 150));
    ASSERT_EQ(d.levels, 2);
    // The key is copied into a string because `ixb_key` points into the root block, which the
    // delete changes.
    std::string internal = ixb_key(d.root, 0);
    ix_entry e = entry(internal, 0);
    ASSERT_EQ(ix_find(&e, &d), 1);
    // Entries in a leaf have no child, so a child other than -1 proves the find stopped at an
    // entry in the root.
    ASSERT_NE(e.child, -1);
    ASSERT_EQ(ix_delete(&e, &d), 1);
    ix_entry again = entry(internal, 0);
    EXPECT_EQ(ix_find(&again, &d), 0);
    ixtest::pairs want;
    for (int i = 0; i < 150; ++i)
        if (key5(i) != internal) want.emplace_back(key5(i), i);
    EXPECT_EQ(step_all(&d), want);
    ix_close(&d);
    // Stepping goes through the open index and its pool; this reads the closed file instead, so a
    // block changed in memory but not written would show.
    ixtest::disk_index disk = ixtest::read_disk(path);
    EXPECT_EQ(disk.entries, want);
}

// Emptying the tree collapses it to an empty root of one level; all its other blocks
// are free and the next insertions use them before the file grows.
TEST_F(IndexFile, DeletingEverythingFreesBlocksForReuse) {
    ASSERT_EQ(ix_create(path.c_str(), &d, 0), 1);
    ASSERT_NO_FATAL_FAILURE(add_keys(0, 5000));
    ASSERT_EQ(d.levels, 3);
    for (int i = 0; i < 5000; ++i) {
        // 7 and 5000 have no common factor, so each key is deleted exactly once but in scattered
        // order: 0, 7, 14, and K0005 only at i = 715, as 5005 % 5000 = 5.
        ix_entry e = entry(key5((i * 7) % 5000), 0);
        ASSERT_EQ(ix_delete(&e, &d), 1) << i;
    }
    EXPECT_EQ(d.levels, 1);
    EXPECT_EQ(ixb_used(d.root), 0);
    EXPECT_EQ(ixb_p0(d.root), -1);
    ix_close(&d);
    const off_t size = ixtest::file_size(path);
    ixtest::disk_index disk = ixtest::read_disk(path);
    EXPECT_TRUE(disk.entries.empty());
    // With the root and header making up the first 1030 bytes, every further 1024 bytes must be
    // one block on the free list.
    EXPECT_EQ(disk.free.size(), size_t(size - 1030) / 1024);

    ASSERT_EQ(ix_open(path.c_str(), &d, 0), 1);
    int i = 0;
    // The free list head comes from the reopened file. Adds go on until the list is used up, and
    // the file may not grow during any of them.
    for (; d.free_head != -1; ++i) {
        ix_entry e = entry(key5(i), i);
        ASSERT_EQ(ix_add(&e, &d), 1);
        ASSERT_EQ(ixtest::file_size(path), size) << i;
    }
    // A leaf holds at most 72 of these entries, so 100 more ascending keys force a split. With no
    // free block left, the new block has to extend the file.
    ASSERT_NO_FATAL_FAILURE(add_keys(i, i + 100));
    ix_flush(&d);
    EXPECT_GT(ixtest::file_size(path), size);
    ix_close(&d);
    EXPECT_EQ(ixtest::read_disk(path).entries.size(), size_t(i + 100));
}

// Two indexes open together share the pool without mixing up their blocks.
TEST_F(IndexFile, TwoOpenIndexesShareThePool) {
    std::string other = dir.file("other.ixx");
    ix_desc d2;
    ASSERT_EQ(ix_create(path.c_str(), &d, 0), 1);
    ASSERT_EQ(ix_create(other.c_str(), &d2, 1), 1);
    ixtest::pairs want1, want2;
    for (int i = 0; i < 1500; ++i) {
        // 37 and 1500 have no common factor, so the first index gets every key once. The second
        // gets each of 500 keys three times: K0003 with records 3, 503 and 1003, which come back
        // as 1003, 503, 3.
        ix_entry e = entry(key5((i * 37) % 1500), i);
        ASSERT_EQ(ix_add(&e, &d), 1);
        ix_entry e2 = entry(key5(i % 500), i);
        ASSERT_EQ(ix_add(&e2, &d2), 1);
    }
    for (int i = 0; i < 1500; ++i) want1.emplace_back(key5(i), 0);
    for (int i = 0; i < 1500; ++i) {
        ix_entry e = entry(key5(i), 0);
        ASSERT_EQ(ix_find(&e, &d), 1);
        want1[size_t(i)].second = e.recno;
    }
    for (int k = 0; k < 500; ++k)
        for (int i = 1500 - 500 + k; i >= 0; i -= 500) want2.emplace_back(key5(k), i);
    // The first index is closed while the second is still in use: closing may write and drop only
    // its own blocks, and the second must still step through all its entries.
    ix_close(&d);
    EXPECT_EQ(step_all(&d2), want2);
    ix_close(&d2);
    EXPECT_EQ(ixtest::read_disk(path).entries, want1);
    EXPECT_EQ(ixtest::read_disk(other).entries, want2);
}

// --- damaged files: IX_DAMAGED and the index report, never a stray access ---

// A two-level index of 73 keys as in the root split above: the root at 0 with K0036,
// the left leaf at 2054 and the right leaf at 1030.
std::vector<uint8_t> two_level_file(const std::string& path) {
    ix_pool_reset();
    ix_desc d;
    // An empty result means the file could not be made.
    if (ix_create(path.c_str(), &d, 0) != 1) return {};
    for (int i = 0; i < 73; ++i) {
        ix_entry e = entry(key5(i), i);
        ix_add(&e, &d);
    }
    ix_close(&d);
    return file_bytes(path);
}

// Opens the index, steps through all of it and finds a key: 1, or the first failure.
int open_and_walk(const std::string& path) {
    ix_pool_reset();
    ix_desc d;
    int r = ix_open(path.c_str(), &d, 0);
    if (r != 1) return r;
    ix_entry e;
    while ((r = ix_next(&e, &d)) == 1) {
    }
    ix_entry k = entry("K0040", 0);
    if (r == IX_END) r = ix_find(&k, &d);
    if (r < 0) {
        ix_discard(&d);
        return r;
    }
    return ix_close(&d);
}

// `apply` edits a copy of the good file's bytes, and `report` is the text the child must print.
// Its number is the byte offset of the block at fault or, for a bad link, the offset the link
// holds.
struct damage {
    const char* name;
    void (*apply)(std::vector<uint8_t>&);
    const char* report;
};

// The values sit close to the limits where they can: 1015 is one byte more than a block's area.
// With used at 500, 35 entries end at 490 and the next would end at 504.
const damage damages[] = {
    {"leaf used past its area",
     [](std::vector<uint8_t>& f) { ixb_set_used(f.data() + 1030, 1015); },
     "ERROR WHILE READING FILE - Record Number 1030"},
    {"negative used", [](std::vector<uint8_t>& f) { ixb_set_used(f.data() + 2054, -4); },
     "ERROR WHILE READING FILE - Record Number 2054"},
    {"root used past its area", [](std::vector<uint8_t>& f) { ixb_set_used(f.data(), 2000); },
     "ERROR WHILE READING FILE - Record Number 0"},
    {"entry runs past used", [](std::vector<uint8_t>& f) { ixb_set_used(f.data() + 1030, 500); },
     "ERROR WHILE READING FILE - Record Number 1030"},
    {"key without its NUL",
     [](std::vector<uint8_t>& f) {
         uint8_t* b = f.data() + 1030;
         // The last entry starts at 35 * 14 = 490 and its key 8 bytes on. Six X bytes cover K0072
         // and its NUL, so no NUL is left before used, at 504.
         std::memset(ixb_area(b) + 35 * 14 + 8, 'X', 6);
     },
     "ERROR WHILE READING FILE - Record Number 1030"},
    {"key longer than 99 characters",
     [](std::vector<uint8_t>& f) {
         uint8_t* b = f.data() + 1030;
         std::memset(ixb_area(b) + 8, 'X', 150);
         // The NUL at 158 and used at 159 make the entry well formed apart from its length, so
         // only the limit on key length can reject it.
         ixb_area(b)[158] = 0;
         ixb_set_used(b, 159);
     },
     "ERROR WHILE READING FILE - Record Number 1030"},
    {"child outside the file", [](std::vector<uint8_t>& f) { ixb_set_child(f.data(), 0, 999999); },
     "ERROR WHILE READING FILE - Record Number 999999"},
    {"child in the header", [](std::vector<uint8_t>& f) { ixb_set_p0(f.data(), 6); },
     "ERROR WHILE READING FILE - Record Number 6"},
    {"child that is not a block start",
     [](std::vector<uint8_t>& f) { ixb_set_child(f.data(), 0, 1031); },
     "ERROR WHILE READING FILE - Record Number 1031"},
    {"a leaf that loops to itself",
     [](std::vector<uint8_t>& f) { ixb_set_p0(f.data() + 2054, 2054); },
     "ERROR WHILE READING FILE - Record Number 2054"},
    {"a chain of more than 8 levels",
     [](std::vector<uint8_t>& f) {
         // The file is built anew as a root and nine blocks without entries, each leading to the
         // next by p0. The root is level 1 and the block at 1030 level 2, so the ninth level is
         // the block at 1030 + 7 * 1024 = 8198. The header says 8 levels, which is allowed.
         f.assign(1030 + 9 * 1024, 0);
         ixb_set_p0(f.data(), 1030);
         le::put_i32(f.data() + IX_HEADER_FREE_AT, -1);
         le::put_i16(f.data() + IX_HEADER_LEVELS_AT, 8);
         for (int i = 0; i < 9; ++i) {
             uint8_t* b = f.data() + 1030 + 1024 * i;
             ixb_set_position(b, 1030 + 1024 * i);
             ixb_set_p0(b, i < 8 ? 1030 + 1024 * (i + 1) : -1);
         }
     },
     "ERROR WHILE READING FILE - Record Number 8198"},
    {"level count above 8",
     [](std::vector<uint8_t>& f) { le::put_i16(f.data() + IX_HEADER_LEVELS_AT, 9); },
     "ERROR WHILE READING FILE - Record Number 0"},
    {"header cut short", [](std::vector<uint8_t>& f) { f.resize(700); },
     "ERROR WHILE READING FILE - Record Number 0"},
    {"last block cut short", [](std::vector<uint8_t>& f) { f.resize(f.size() - 10); },
     "ERROR WHILE READING FILE - Record Number 2054"},
};

TEST_F(IndexFile, DamagedFilesGetTheReport) {
    std::vector<uint8_t> good = two_level_file(path);
    ASSERT_EQ(good.size(), 3078u);
    EXPECT_EQ(open_and_walk(path), 1);
    for (const damage& c : damages) {
        std::vector<uint8_t> bad = good;
        c.apply(bad);
        ixtest::write_bytes(path, bad);
        EXPECT_EQ(open_and_walk(path), IX_DAMAGED) << c.name;
        EXPECT_EQ(ix_last_error(), c.report) << c.name;
    }
}

// A failed index discarded leaves no block of its own in the pool, so that a later index
// on the same file handle reads its own.
TEST_F(IndexFile, DiscardAfterDamageLeavesThePoolClean) {
    std::vector<uint8_t> f = two_level_file(path);
    ixb_set_used(f.data() + 1030, 1015);
    ixtest::write_bytes(path, f);
    ASSERT_EQ(ix_open(path.c_str(), &d, 0), 1);
    ix_entry e = entry("K0070", 0);
    EXPECT_EQ(ix_find(&e, &d), IX_DAMAGED);
    EXPECT_EQ(ix_last_error(), "ERROR WHILE READING FILE - Record Number 1030");
    ix_discard(&d);
    std::string other = dir.file("fresh.ixx");
    ASSERT_EQ(ix_create(other.c_str(), &d, 0), 1);
    ASSERT_NO_FATAL_FAILURE(add_keys(1000, 1200));
    for (int i = 1000; i < 1200; ++i) {
        ix_entry k = entry(key5(i), 0);
        ASSERT_EQ(ix_find(&k, &d), 1) << i;
        EXPECT_EQ(k.recno, i);
    }
    ix_close(&d);
    ixtest::pairs want;
    for (int i = 1000; i < 1200; ++i) want.emplace_back(key5(i), i);
    EXPECT_EQ(ixtest::read_disk(other).entries, want);
}

// A free list that leads outside the file is reported when a block is taken from it.
TEST_F(IndexFile, DamagedFreeListGetsTheReport) {
    std::vector<uint8_t> f = two_level_file(path);
    le::put_i32(f.data() + IX_HEADER_FREE_AT, 50000);
    ixtest::write_bytes(path, f);
    ix_pool_reset();
    ASSERT_EQ(ix_open(path.c_str(), &d, 0), 1);
    int result = 1;
    for (int i = 100; i < 200 && result == 1; ++i) {
        ix_entry e = entry(key5(i), i);
        result = ix_add(&e, &d);
    }
    EXPECT_EQ(result, IX_DAMAGED);
    EXPECT_EQ(ix_last_error(), "ERROR WHILE READING FILE - Record Number 50000");
    ix_discard(&d);
}

// A flush the disk refuses (a file-size limit) gives the writing report with the block's
// position and keeps the file as of the last flush; a close that fails so still closes.
TEST_F(IndexFile, RefusedWritesAreReturned) {
    ASSERT_EQ(two_level_file(path).size(), 3078u);
    ASSERT_EQ(ix_open(path.c_str(), &d, 0), 1);
    ASSERT_NO_FATAL_FAILURE(add_keys(100, 200));
    {
        test_common::file_size_limit full(3078 + 100);
        EXPECT_EQ(ix_flush(&d), IX_WRITE_FAILED);
        EXPECT_EQ(errno, EFBIG);
        EXPECT_EQ(ix_last_error(), "ERROR WHILE WRITING FILE - Record Number 3078");
        EXPECT_EQ(ix_close(&d), IX_WRITE_FAILED);
    }
    EXPECT_EQ(d.handle, -1);
    EXPECT_EQ(file_bytes(path).size(), 3078u);
}

}  // namespace

namespace {

// Random damage to a three-level file, then random operations: each run ends normally
// or with the index report (the child ends at the first failure), never on a signal.
TEST_F(IndexFile, RandomDamageEndsInTheReportOrNothing) {
    ASSERT_EQ(ix_create(path.c_str(), &d, 0), 1);
    std::mt19937 rng(99);
    for (int i = 0; i < 6000; ++i) {
        ix_entry e = entry(key5(int(rng() % 20000)), i);
        ix_add(&e, &d);
    }
    for (int i = 0; i < 2000; ++i) {
        ix_entry e = entry(key5(int(rng() % 20000)), 0);
        ix_delete(&e, &d);
    }
    ASSERT_EQ(d.levels, 3);
    ix_close(&d);
    const std::vector<uint8_t> good = file_bytes(path);
    int reported = 0;
    for (int run = 0; run < 150; ++run) {
        std::vector<uint8_t> bad = good;
        int flips = 1 + int(rng() % 40);
        for (int k = 0; k < flips; ++k) {
            size_t at = rng() % bad.size();
            // Mostly the fields that steer the walk: positions, used, p0 and entry heads.
            if (rng() % 2) {
                size_t block = rng() % ((bad.size() - IX_HEADER_SIZE) / IX_BLOCK_SIZE + 1);
                at = (block == 0 ? 0 : IX_HEADER_SIZE + (block - 1) * IX_BLOCK_SIZE) + rng() % 10;
            }
            bad[at] = uint8_t(rng());
        }
        ixtest::write_bytes(path, bad);
        uint32_t seed = static_cast<uint32_t>(rng());
        fflush(stdout);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            alarm(20);
            int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            ix_pool_reset();
            std::mt19937 ops(seed);
            ix_desc x;
            auto check = [&](int r) {
                if (r >= 0 || r == IX_END) return;
                if (ix_last_error().rfind("ERROR WHILE", 0) != 0) _exit(3);
                ix_discard(&x);
                _exit(1);
            };
            const int opened = ix_open(path.c_str(), &x, int(ops() % 2));
            if (opened == 0) _exit(2);
            check(opened);
            for (int i = 0; i < 400; ++i) {
                ix_entry e = entry(key5(int(ops() % 20000)), int(ops() % 50));
                switch (ops() % 5) {
                    case 0:
                        check(ix_add(&e, &x));
                        break;
                    case 1:
                        check(ix_delete(&e, &x));
                        break;
                    case 2:
                        check(ix_find_exact(&e, &x));
                        break;
                    default: {
                        check(ix_find(&e, &x));
                        int r = 1;
                        for (int k = 0; k < 30 && (r = ix_next(&e, &x)) == 1; ++k) {
                        }
                        check(r);
                    }
                }
            }
            check(ix_close(&x));
            _exit(0);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) <= 1)
            << "run " << run << " status " << status;
        reported += WIFEXITED(status) && WEXITSTATUS(status) == 1;
    }
    EXPECT_GT(reported, 30);
}

}  // namespace
