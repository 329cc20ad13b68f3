// The bytes of an index file after each flush and close of a long mixed run (inserts
// with splits, deletes with merges and a collapsing root, reuse of freed blocks, equal
// keys), pinned by their hashes: the block image behind the pool must not change a byte
// of what reaches the file, the bytes left over in a block's unused area included.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "navdb/index.h"
#include "test_index_util.h"
#include "tests/navdb/navdb_fixture.h"

namespace {

uint64_t fnv1a(const std::vector<uint8_t>& bytes) {
    uint64_t h = 1469598103934665603ull;
    for (uint8_t c : bytes) h = (h ^ c) * 1099511628211ull;
    return h;
}

std::string key_of(uint32_t n) {
    static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string k;
    const int len = 1 + int(n % 7);
    for (int i = 0; i < len; ++i, n /= 36) k += digits[n % 36];
    return k;
}

// The hashes of the file at each checkpoint of the run.
std::vector<uint64_t> run_checkpoints(const std::string& path, int dups) {
    std::vector<uint64_t> out;
    std::mt19937 rng(20261224);
    std::vector<std::string> live;
    ix_desc d;
    if (ix_create(path.c_str(), &d, dups) != 1) return out;
    for (int round = 0; round < 6; ++round) {
        for (int i = 0; i < 3000; ++i) {
            const std::string k = key_of(static_cast<uint32_t>(rng()));
            ix_entry e = ixtest::entry(k, int32_t(rng() % 100000));
            if (ix_add(&e, &d) == 1) live.push_back(k);
        }
        ix_flush(&d);
        out.push_back(fnv1a(ixtest::file_bytes(path)));
        std::shuffle(live.begin(), live.end(), rng);
        const std::size_t keep = round % 2 == 0 ? live.size() / 3 : live.size() / 10;
        while (live.size() > keep) {
            ix_entry e = ixtest::entry(live.back(), 0);
            if (ix_find(&e, &d) == 1) ix_delete(&e, &d);
            live.pop_back();
        }
        ix_close(&d);
        out.push_back(fnv1a(ixtest::file_bytes(path)));
        if (ix_open(path.c_str(), &d, dups) != 1) return out;
    }
    ix_close(&d);
    out.push_back(fnv1a(ixtest::file_bytes(path)));
    return out;
}

}  // namespace

TEST(IndexBytes, FilesAfterFlushAndCloseAreThoseOfThePoolAlone) {
    const struct {
        int dups;
        std::vector<uint64_t> hashes;
    } cases[] = {
        {0,
         {6088340870434979071ull, 270227613525676985ull, 2971927060884900959ull,
          14312552349608641982ull, 7570054544496195394ull, 5074237235213178540ull,
          2866412316948922543ull, 11095335616378225403ull, 13993813582475677549ull,
          744911884728434816ull, 7081823615416230381ull, 17619192879725188490ull,
          17619192879725188490ull}},
        {1,
         {8788393956411961542ull, 11419229533726216513ull, 8301611989444065636ull,
          15243326978525336194ull, 3807492042501146321ull, 18275264913406057309ull,
          3166531047125832220ull, 911206809572142283ull, 13889749688089923442ull,
          7987097640977370779ull, 1446389828076063606ull, 3067770649686486504ull,
          3067770649686486504ull}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dups);
        ix_pool_reset();
        ixtest::temp_dir dir;
        const std::vector<uint64_t> got = run_checkpoints(dir.file("x.ixx"), c.dups);
        std::string shown;
        for (uint64_t h : got) shown += std::to_string(h) + "ull, ";
        EXPECT_EQ(got, c.hashes) << shown;
    }
}

// The database's own use of its index (the check at opening, lookups, additions that
// split blocks, the reopening after many additions) leaves the bytes the pool alone
// gives: a read at opening that went through the pool would change what lies in the
// unused areas of the blocks made later.
TEST(IndexBytes, DatabaseAdditionsWriteThePoolsBytes) {
    ap_reset();
    ix_pool_reset();
    test_common::temp_dir dir("navdb");
    std::vector<nav_record> navs = {navdb_test::version_record()}, ints;
    for (uint32_t n = 0; n < 600; ++n) {
        const std::string key = key_of(n * 2654435761u);
        (n % 3 ? navs : ints).push_back(navdb_test::make_record(key, n % 3 ? "A  " : "I  ", n, n));
    }
    ASSERT_NO_FATAL_FAILURE(test_common::write_database(dir.path(), navs, ints));
    ASSERT_EQ(ap_open_dir(dir.path(), AP_MODE_FULL), AP_OPEN_OK);
    nav_record found;
    for (uint32_t n = 0; n < 260; ++n) {
        const nav_record r =
            navdb_test::make_record("Q" + key_of(n * 40503u), n % 2 ? "A  " : "W  ", n, n);
        ap_find(found, r.ident);
        ASSERT_EQ(ap_add(r, n % 4 == 0), AP_ADD_OK);
    }
    ap_close();
    EXPECT_EQ(fnv1a(ixtest::file_bytes(dir.file("airfile.ixx"))), 15126787963646318640ull);
    ap_reset();
    ix_pool_reset();
}
