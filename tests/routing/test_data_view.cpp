// The routers and the name search read the data files from memory: the view answers as
// the database's own reads do, also after fix maintenance rewrites a record, adds one,
// or the files are replaced underneath.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "navdb/data_view.h"
#include "navdb/navdb.h"
#include "navdb/path.h"
#include "navdb/record.h"
#include "tests/common/small_database.h"
#include "tests/common/temp_dir.h"

namespace {

nav_record fix(const char* ident, const char* fac, int32_t lat) {
    nav_record r = nav_record_blank();
    field_set(r.ident, ident);
    std::memcpy(r.fac, fac, 3);
    field_set(r.name, std::string(ident) + " TEST");
    r.lat = lat;
    r.lon = 2 * lat;
    return r;
}

class DataView : public ::testing::Test {
  protected:
    void SetUp() override {
        ap_reset();
        ap_view_reset();
        ap_view_use(true);
    }
    void TearDown() override {
        ap_view_reset();
        ap_reset();
    }

    // Every record pointer and record number, through the view and through the
    // database's reads: the same record or the same refusal.
    static void expect_same_answers() {
        const int32_t navs = ap_nav_count(), ints = ap_int_count();
        std::vector<int16_t> ptrs = {-1, int16_t(navs), int16_t(INT_PTR_BASE - ints)};
        for (int32_t i = 0; i < navs; ++i) ptrs.push_back(ap_nav_ptr(i));
        for (int32_t i = 0; i < ints; ++i) ptrs.push_back(ap_int_ptr(i));
        for (int16_t ptr : ptrs) {
            nav_record a{}, b{};
            const int ra = ap_view_read_ptr(a, ptr), rb = ap_read_ptr(b, ptr);
            EXPECT_EQ(ra, rb) << "pointer " << ptr;
            if (ra == 0 && rb == 0) {
                EXPECT_EQ(test_common::encode_nav(a), test_common::encode_nav(b)) << ptr;
            }
        }
        for (int32_t recno : {int32_t(-1), navs, ap_int_recno(ints), int32_t(0), ap_int_recno(0)}) {
            nav_record a{}, b{};
            EXPECT_EQ(ap_view_read_recno(a, recno), ap_read_recno(b, recno)) << recno;
        }
    }

    test_common::temp_dir tmp_{"data_view"};
};

TEST_F(DataView, AnswersAsTheDatabaseThroughChangesUnderneath) {
    const std::vector<nav_record> navs = {fix("AAA", "VDH", 100), fix("BBB", "N  ", 200)};
    const std::vector<nav_record> ints = {fix("CCCCC", "W  ", 300)};
    ASSERT_NO_FATAL_FAILURE(test_common::open_written_database(tmp_.path(), navs, ints));
    ap_view_refresh();
    expect_same_answers();

    // A record rewritten in place is seen at once, without a refresh.
    nav_record rec{};
    ASSERT_EQ(ap_read_ptr(rec, 0), 0);
    field_set(rec.name, "RENAMED");
    ASSERT_EQ(ap_update(rec, true), 0);
    nav_record seen{};
    ASSERT_EQ(ap_view_read_ptr(seen, 0), 0);
    EXPECT_EQ(std::string(seen.name, 7), "RENAMED");

    // A record added since the refresh is read all the same, before and after one.
    ASSERT_EQ(ap_add(fix("DDD", "VDL", 400), true), AP_ADD_OK);
    ASSERT_EQ(ap_add(fix("EEEEE", "W  ", 500), true), AP_ADD_OK);
    expect_same_answers();
    ap_view_refresh();
    expect_same_answers();

    // The files replaced by others of the same size: the view follows after a refresh.
    ap_close();
    std::vector<nav_record> other = navs;
    field_set(other[1].name, "OTHER");
    ASSERT_NO_FATAL_FAILURE(test_common::open_written_database(tmp_.path(), other, ints));
    ap_view_refresh();
    expect_same_answers();
    ASSERT_EQ(ap_view_read_ptr(seen, 1), 0);
    EXPECT_EQ(std::string(seen.name, 5), "OTHER");

    // Without the view, and with the database closed.
    ap_view_use(false);
    expect_same_answers();
    ap_view_use(true);
    ap_close();
    EXPECT_EQ(ap_view_read_ptr(seen, 0), 1);
    EXPECT_EQ(ap_view_read_recno(seen, 0), 1);
}

}  // namespace
