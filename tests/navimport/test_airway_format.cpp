// The airway file codec: node byte layout, the files' round trip, and the consistency
// check on damaged tables.
#include <gtest/gtest.h>

#include <cstring>

#include "navimport_fixture.h"

namespace {

// Covers the airway tables from single nodes up to whole files. The node tests compare packed
// bytes with literals and decode them again. The file tests start from small_files, a consistent
// set of two airways, which is written and read back, damaged on disk, or damaged in memory before
// awy_check. That set must itself pass the check, or the damage cases would prove nothing.
TEST(AirwayFormat, HeaderNodeBytes) {
    awy_node h = awy_header_node("V25");
    uint8_t b[AWY_NODE_SIZE];
    awy_node_encode(h, b);
    const uint8_t want[AWY_NODE_SIZE] = {0x04, 'V', '2', '5', ' ', ' ', ' ', 0, 0, 0, 0};
    EXPECT_EQ(0, std::memcmp(b, want, AWY_NODE_SIZE));
    awy_node back = awy_node_decode(b);
    EXPECT_TRUE(back.is_header());
    EXPECT_EQ("V25", awy_node_name(back));
    // Names are padded with blanks to six characters and cut off beyond that.
    EXPECT_EQ("J1    ", awy_pad_name("J1"));
    EXPECT_EQ("ABCDEF", awy_pad_name("ABCDEFG"));
}

TEST(AirwayFormat, FixNodeBytes) {
    awy_node n;
    n.flags = AWY_FLAG_LAST;
    n.next = 0x1234;
    n.ptr = -2;
    n.position = 3;
    n.mea_fwd = 45;
    n.mea_rev = 60;
    n.maa = 180;
    n.length = 1000;
    n.gap = true;
    uint8_t b[AWY_NODE_SIZE];
    awy_node_encode(n, b);
    // flags; next (LE); record pointer (LE); 48-bit field, bit 0 = bit 0 of byte 5.
    const uint8_t want[AWY_NODE_SIZE] = {0x02, 0x34, 0x12, 0xFE, 0xFF, 0x03,
                                         0x5A, 0xF0, 0xA0, 0x85, 0x7E};
    EXPECT_EQ(0, std::memcmp(b, want, AWY_NODE_SIZE));
    awy_node d = awy_node_decode(b);
    EXPECT_EQ(0x1234, d.next);
    EXPECT_EQ(-2, d.ptr);
    EXPECT_EQ(3, d.position);
    EXPECT_EQ(45, d.mea_fwd);
    EXPECT_EQ(60, d.mea_rev);
    EXPECT_EQ(180, d.maa);
    EXPECT_EQ(1000, d.length);
    EXPECT_TRUE(d.gap);
    EXPECT_FALSE(d.bit47);
    EXPECT_TRUE(d.is_last());
}

TEST(AirwayFormat, FieldsAtTheirWidthsDoNotSpill) {
    // The flags stay zero so that the node decodes as a fix and not as a header, whose name would
    // occupy these bytes. With all bits set, each number reaches its limit, 511 for 9 bits and
    // 1023 for 10.
    uint8_t all[AWY_NODE_SIZE] = {0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    awy_node d = awy_node_decode(all);
    EXPECT_EQ(AWY_POSITION_MAX, d.position);
    EXPECT_EQ(AWY_ALT_MAX, d.mea_fwd);
    EXPECT_EQ(AWY_ALT_MAX, d.mea_rev);
    EXPECT_EQ(AWY_ALT_MAX, d.maa);
    EXPECT_EQ(AWY_LENGTH_MAX, d.length);
    EXPECT_TRUE(d.gap);
    EXPECT_TRUE(d.bit47);
    uint8_t again[AWY_NODE_SIZE];
    awy_node_encode(d, again);
    EXPECT_EQ(0, std::memcmp(all, again, AWY_NODE_SIZE));
}

// Two airways: J1 (pointers 1, 2, 1) and V5 (pointer 2 with a gap, then 3).
awy_files small_files() {
    awy_files f;
    // Node 0 is a filler, so the first airway starts at index 1.
    f.nodes.push_back(awy_node{});
    auto fix = [&](int16_t ptr, uint16_t pos) {
        awy_node n;
        n.ptr = ptr;
        n.position = pos;
        return n;
    };
    f.nodes.push_back(awy_header_node("J1"));  // 1
    f.nodes.push_back(fix(1, 1));              // 2
    f.nodes.push_back(fix(2, 2));              // 3
    f.nodes.push_back(fix(1, 3));              // 4
    f.nodes.back().flags = AWY_FLAG_LAST;
    f.nodes.push_back(awy_header_node("V5"));  // 5
    f.nodes.push_back(fix(2, 1));              // 6
    // The gap lies after this node, between it and node 7; positions keep counting across it.
    f.nodes.back().gap = true;
    f.nodes.push_back(fix(3, 2));  // 7
    f.nodes.back().flags = AWY_FLAG_LAST;
    // Header indexes, in the order of the airway names.
    f.names = {1, 5};
    // Each record pointer has an entry with the first node that uses it, or -1 for none; next then
    // links the further nodes. Pointer 1 is used by nodes 2 and 4, pointer 2 by nodes 3 and 6,
    // which lie in different airways.
    f.pts.assign(AWY_PTS_ENTRIES, -1);
    f.pts[1] = 2;
    f.nodes[2].next = 4;
    f.pts[2] = 3;
    f.nodes[3].next = 6;
    f.pts[3] = 7;
    return f;
}

TEST(AirwayFormat, FilesRoundTripAndCheckClean) {
    temp_dir dir;
    awy_files f = small_files();
    std::string error;
    ASSERT_TRUE(awy_write_files(dir.path(), f, &error)) << error;
    EXPECT_EQ(8u * AWY_NODE_SIZE, fs::file_size(dir.file(AWY_NOD_FILE)));
    EXPECT_EQ(static_cast<uintmax_t>(AWY_PTS_SIZE), fs::file_size(dir.file(AWY_PTS_FILE)));
    // Two header indexes of two bytes each.
    EXPECT_EQ(4u, fs::file_size(dir.file(AWY_NAM_FILE)));
    awy_files back;
    ASSERT_TRUE(awy_read_files(dir.path(), &back, &error)) << error;
    EXPECT_EQ(f.names, back.names);
    EXPECT_EQ(f.pts, back.pts);
    ASSERT_EQ(f.nodes.size(), back.nodes.size());
    // The counts are 4 navigation records and 1 intersection, so pointers 1 to 3 name existing
    // records.
    EXPECT_TRUE(awy_check(back, 4, 1).empty());

    std::FILE* nod = std::fopen(dir.file(AWY_NOD_FILE).c_str(), "rb");
    ASSERT_NE(nullptr, nod);
    awy_node n;
    EXPECT_TRUE(awy_node_read(nod, 6, &n));
    EXPECT_TRUE(n.gap);
    // Eight nodes have indexes 0 to 7, so index 8 is just past the end.
    EXPECT_FALSE(awy_node_read(nod, 8, &n));
    std::fclose(nod);
}

TEST(AirwayFormat, DamagedFilesAreReported) {
    temp_dir dir;
    std::string error;
    awy_files back;
    EXPECT_FALSE(awy_read_files(dir.path(), &back, &error));
    EXPECT_NE(std::string::npos, error.find(AWY_NOD_FILE));
    awy_files f = small_files();
    ASSERT_TRUE(awy_write_files(dir.path(), f, &error));
    // A node takes 11 bytes, so 12 leave a remainder.
    write_text(dir.file(AWY_NOD_FILE), std::string(12, '\0'));
    EXPECT_FALSE(awy_read_files(dir.path(), &back, &error));
    EXPECT_NE(std::string::npos, error.find("whole number of nodes"));
    // Restores the node file, so that the next failure comes from the shortened index alone.
    ASSERT_TRUE(awy_write_files(dir.path(), f, &error));
    write_text(dir.file(AWY_PTS_FILE), std::string(100, '\0'));
    EXPECT_FALSE(awy_read_files(dir.path(), &back, &error));
    EXPECT_NE(std::string::npos, error.find("expected 46000"));
}

// Each damage of a consistent table is found.
TEST(AirwayFormat, CheckFindsEachInconsistency) {
    struct damage {
        const char* what;
        void (*apply)(awy_files&);
        const char* message;  // part of the first problem reported
    };
    // Each case breaks one link of the sample. Without its last flag, J1 runs on into the header
    // at node 5; next = 3 leads from a node of pointer 1 to one of pointer 2; next = 2 on node 4
    // closes the loop 2, 4, 2.
    const damage cases[] = {
        {"position", [](awy_files& f) { f.nodes[3].position = 5; }, "position 5, expected 2"},
        {"last flag", [](awy_files& f) { f.nodes[4].flags = 0; }, "header inside airway"},
        {"name order",
         [](awy_files& f) {
             f.names = {5, 1};
         },
         "out of order"},
        {"name not header", [](awy_files& f) { f.names[1] = 6; }, "is not a header"},
        {"chain pointer", [](awy_files& f) { f.nodes[2].next = 3; }, "of pointer 2"},
        {"chain loop", [](awy_files& f) { f.nodes[4].next = 2; }, "reached twice"},
        {"off chain", [](awy_files& f) { f.pts[3] = -1; }, "node 7: on no fix-to-airway chain"},
        {"record pointer", [](awy_files& f) { f.nodes[7].ptr = 99; }, "names no record"},
        {"pts size", [](awy_files& f) { f.pts.resize(10); }, "fix-to-airway index has 10"},
    };
    for (const damage& d : cases) {
        // A fresh copy for each case keeps damage from adding up.
        awy_files f = small_files();
        d.apply(f);
        auto problems = awy_check(f, 4, 1);
        // Must stop the test here, since front() below needs a problem to exist.
        ASSERT_FALSE(problems.empty()) << d.what;
        bool found = false;
        // All problems are searched, because one damage can break several rules: redirecting node
        // 2 to node 3 also cuts node 4 off its chain.
        for (const auto& p : problems) found |= p.find(d.message) != std::string::npos;
        EXPECT_TRUE(found) << d.what << ": " << problems.front();
    }
}

}  // namespace
