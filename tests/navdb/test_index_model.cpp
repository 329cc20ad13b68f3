// Index files against a model: long random sequences of add, delete, find, find_exact
// and next on an index with duplicates (modelled by a std::multimap, new equal keys in
// front) and one without (a std::map), both open at once so that they share the pool,
// with flushes, disk checks and close/reopen in between.
#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <random>
#include <string>

#include "navdb/index.h"
#include "test_index_util.h"

namespace {

using ixtest::entry;

// Keys from a small space, so that adds hit existing keys and deletes find them: short
// keys over "ABCD" and, for a part of them, the same key padded to a length of 20 to 99
// that it always has, so that blocks hold few or many entries.
struct key_source {
    std::mt19937 rng;
    explicit key_source(uint32_t seed) : rng(seed) {}
    int pick(int n) { return static_cast<int>(rng() % static_cast<uint32_t>(n)); }
    std::string next() {
        std::string k;
        int len = 1 + pick(5);
        for (int i = 0; i < len; ++i) k += "ABCD"[pick(4)];
        if (pick(3) == 0) k += std::string(std::hash<std::string>{}(k) % 80 + 20 - k.size(), '#');
        return k;
    }
};

template <class Model>
ixtest::pairs contents(const Model& m) {
    return {m.begin(), m.end()};
}

// One index under test and its model.
template <class Model>
struct subject {
    std::string path;
    int dups;
    ix_desc d;
    Model model;
    int32_t next_recno = 0;

    void check_steps(typename Model::const_iterator it) {
        ix_entry e;
        for (int k = 0; k < 4; ++k, ++it) {
            if (it == model.end()) {
                ASSERT_EQ(ix_next(&e, &d), IX_END);
                ASSERT_EQ(ix_next(&e, &d), IX_END);
                return;
            }
            ASSERT_EQ(ix_next(&e, &d), 1);
            ASSERT_EQ(std::string(e.key), it->first);
            ASSERT_EQ(e.recno, it->second);
        }
    }

    void add(const std::string& key) {
        int32_t recno = next_recno++;
        ix_entry e = entry(key, recno);
        bool present = model.count(key) != 0;
        int32_t free_before = d.free_head;
        off_t size_before = ixtest::file_size(path);
        int r = ix_add(&e, &d);
        if (dups || !present) {
            ASSERT_EQ(r, 1) << key;
            model.emplace_hint(model.lower_bound(key), key, recno);
        } else {
            ASSERT_EQ(r, 0) << key;
        }
        // The file grows only once the free list is used up.
        if (free_before != -1 && ixtest::file_size(path) > size_before) {
            ASSERT_EQ(d.free_head, -1);
        }
    }

    void remove(const std::string& key, std::mt19937& rng) {
        auto [lo, hi] = model.equal_range(key);
        auto n = std::distance(lo, hi);
        int32_t recno = -1;
        if (n > 0) {
            std::advance(lo, rng() % n);
            recno = lo->second;
        }
        // Without duplicates the record number is not compared.
        if (!dups && rng() % 4 == 0) recno = -7;
        ix_entry e = entry(key, recno);
        int r = ix_delete(&e, &d);
        ASSERT_EQ(r, n > 0 ? 1 : 0) << key;
        if (n > 0) model.erase(lo);
    }

    void find(const std::string& key) {
        ix_entry e = entry(key, 0);
        int r = ix_find(&e, &d);
        auto it = model.lower_bound(key);
        if (it != model.end() && it->first == key) {
            ASSERT_EQ(r, 1) << key;
            ASSERT_EQ(e.recno, it->second) << key;
            ASSERT_EQ(std::string(e.key), key);
            check_steps(std::next(it));
        } else {
            ASSERT_EQ(r, 0) << key;
            check_steps(it);
        }
    }

    void find_exact(const std::string& key, std::mt19937& rng) {
        auto [lo, hi] = model.equal_range(key);
        auto n = std::distance(lo, hi);
        int32_t recno = static_cast<int32_t>(rng() % (next_recno + 1));
        if (n > 0 && rng() % 2) {
            std::advance(lo, rng() % n);
            recno = lo->second;
        }
        ix_entry e = entry(key, recno);
        int r = ix_find_exact(&e, &d);
        if (!dups) {
            ASSERT_EQ(r, n > 0 ? 1 : 0) << key;
            if (n > 0) {
                ASSERT_EQ(e.recno, model.find(key)->second);
            }
            return;
        }
        auto it = model.lower_bound(key);
        while (it != hi && it->second != recno) ++it;
        ASSERT_EQ(r, it != hi ? 1 : 0) << key << " " << recno;
        if (it != hi) check_steps(std::next(it));
    }

    void check_all() {
        ix_flush(&d);
        ixtest::disk_index disk = ixtest::read_disk(path);
        ASSERT_EQ(disk.entries, contents(model));
        ASSERT_EQ(disk.levels, d.levels);
        ASSERT_EQ(disk.free_head, d.free_head);
        ASSERT_EQ(ixtest::step_all(&d), contents(model));
    }
};

struct model_case {
    uint32_t seed;
    int ops;
};

class IndexModel : public ::testing::TestWithParam<model_case> {};

TEST_P(IndexModel, RandomSequencesMatchTheModel) {
    ix_pool_reset();
    ixtest::temp_dir dir;
    const model_case c = GetParam();
    key_source keys(c.seed);
    std::mt19937 rng(c.seed * 7919u + 1);
    subject<std::multimap<std::string, int32_t>> multi{dir.file("dups.ixx"), 1, {}, {}};
    subject<std::map<std::string, int32_t>> single{dir.file("single.ixx"), 0, {}, {}};
    ASSERT_EQ(ix_create(multi.path.c_str(), &multi.d, 1), 1);
    ASSERT_EQ(ix_create(single.path.c_str(), &single.d, 0), 1);
    int max_levels = 0;
    for (int op = 0; op < c.ops; ++op) {
        // Growing, shrinking and growing again, so that blocks are freed and reused.
        int phase = op * 3 / c.ops;
        int add_percent = phase == 1 ? 30 : 62;
        int roll = static_cast<int>(rng() % 100);
        std::string key = keys.next();
        if (roll < add_percent) {
            multi.add(key);
            single.add(key);
        } else if (roll < add_percent + 25) {
            multi.remove(key, rng);
            single.remove(key, rng);
        } else if (roll < add_percent + 31) {
            multi.find(key);
            single.find(key);
        } else {
            multi.find_exact(key, rng);
            single.find_exact(key, rng);
        }
        if (::testing::Test::HasFatalFailure()) FAIL() << "seed " << c.seed << " op " << op;
        max_levels = std::max<int>(max_levels, multi.d.levels);
        if (op % 997 == 0) {
            multi.check_all();
            single.check_all();
        }
        if (op % 2503 == 0) {
            ix_close(&multi.d);
            ix_close(&single.d);
            ASSERT_EQ(ix_open(multi.path.c_str(), &multi.d, 1), 1);
            ASSERT_EQ(ix_open(single.path.c_str(), &single.d, 0), 1);
        }
        if (::testing::Test::HasFatalFailure()) FAIL() << "seed " << c.seed << " op " << op;
    }
    EXPECT_GE(max_levels, 3);
    multi.check_all();
    single.check_all();

    // Down to nothing: an empty root of one level, every other block free.
    while (!multi.model.empty()) {
        auto it = multi.model.begin();
        std::advance(it, rng() % multi.model.size());
        ix_entry e = entry(it->first, it->second);
        ASSERT_EQ(ix_delete(&e, &multi.d), 1);
        multi.model.erase(it);
    }
    multi.check_all();
    EXPECT_EQ(multi.d.levels, 1);
    EXPECT_EQ(ixb_used(multi.d.root), 0);
    ix_close(&multi.d);
    ix_close(&single.d);
}

INSTANTIATE_TEST_SUITE_P(Seeds, IndexModel,
                         ::testing::Values(model_case{1, 30000}, model_case{2, 30000},
                                           model_case{3, 30000}, model_case{20261222, 60000}),
                         [](const ::testing::TestParamInfo<model_case>& test_info) {
                             return "seed" + std::to_string(test_info.param.seed);
                         });

}  // namespace
