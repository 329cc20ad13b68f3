// The nearest weather reporting station: the search square, ties, the product masks, and
// the short station name.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "navdb/index.h"
#include "navdb/navdb.h"
#include "navdb/path.h"
#include "planner/fixes/wx_station.h"
#include "tests/common/small_database.h"
#include "tests/common/temp_dir.h"

namespace {

// Writes small databases around a centre of 37 and 122 degrees and checks which station the
// nearest-weather search picks for a product mask. Each fixture test passes its records to open()
// and then asks nearest(), which searches from that centre. The short-name test needs no database.
constexpr int32_t DEG = 3600000;
constexpr int32_t HUNDREDTH = DEG / 100;
constexpr int32_t LAT = 37 * DEG, LON = 122 * DEG;

// Offsets are counted from the search centre, so 0, 0 lies exactly on it. The blank status marks a
// live record.
nav_record station(const char* ident, int32_t dlat, int32_t dlon, uint8_t wx, char status = ' ') {
    nav_record r = nav_record_blank();
    r.status = status;
    field_set(r.ident, ident);
    field_set(r.fac, "AAP");
    r.lat = LAT + dlat;
    r.lon = LON + dlon;
    r.wx = wx;
    return r;
}

class WxStationTest : public ::testing::Test {
  protected:
    void open(const std::vector<nav_record>& records) {
        ap_reset();
        test_common::open_written_database(dir.path(), records);
    }
    void TearDown() override {
        ap_reset();
        ix_pool_reset();
        unsetenv("NAV_FILES");
    }
    // The identifier found for the product, "" when none.
    std::string nearest(uint8_t mask) {
        nav_record r;
        if (!nearest_wx_station(r, LAT, LON, mask)) return "";
        // All five characters are copied, padding included, so a four-letter identifier compares
        // as "KLON " and a three-letter one as "KHI  ".
        return std::string(r.ident, 5);
    }
    test_common::temp_dir dir{"wx_station"};
};

TEST_F(WxStationTest, TheSquareIsTwoHundredHundredthsEachWay) {
    open({
        station("KFAR", 201 * HUNDREDTH, 0, WX_MASK_SA),  // just outside, due north
        station("KEDGE", 200 * HUNDREDTH, 0, WX_MASK_FT),
        station("KLON", 0, -200 * HUNDREDTH, WX_MASK_NO),
        station("KOUT", 0, 201 * HUNDREDTH, WX_MASK_NO),
    });
    EXPECT_EQ(nearest(WX_MASK_SA), "");
    // The limit itself is inside: 200 hundredths, two degrees, is found, while 201 gives no
    // station.
    EXPECT_EQ(nearest(WX_MASK_FT), "KEDGE");
    EXPECT_EQ(nearest(WX_MASK_NO), "KLON ");
}

TEST_F(WxStationTest, NearestWinsAndATieKeepsTheEarlierRecord) {
    // NONE and GONE sit on the centre and would win on distance, so TIE1 shows that both are
    // passed over.
    open({
        station("FAR", 100 * HUNDREDTH, 0, WX_MASK_SA),
        station("TIE1", 10 * HUNDREDTH, 5 * HUNDREDTH, WX_MASK_SA),
        station("TIE2", 10 * HUNDREDTH, 5 * HUNDREDTH, WX_MASK_SA),
        station("NONE", 0, 0, 0),  // no product at all
        station("GONE", 0, 0, WX_MASK_SA, 'd'),
    });
    EXPECT_EQ(nearest(WX_MASK_SA), "TIE1 ");
    EXPECT_EQ(nearest(WX_MASK_UA), "");
}

TEST_F(WxStationTest, FdhiAloneCountsForTheWindsAloftMask) {
    // The two stations have one bit each, so either bit alone must satisfy the mask.
    open({station("KHI", 50 * HUNDREDTH, 0, 0x20), station("KLO", 80 * HUNDREDTH, 0, 0x10)});
    EXPECT_EQ(nearest(WX_MASK_FD), "KHI  ");
    nav_record r;
    // A search that refuses the nearest takes the next one.
    ASSERT_TRUE(nearest_wx_station_if(r, LAT, LON, WX_MASK_FD,
                                      [](const nav_record& s) { return s.ident[1] == 'L'; }));
    EXPECT_EQ(std::string(r.ident, 5), "KLO  ");
}

// Four characters are kept: after a leading K the next four, otherwise the first four.
TEST(WxStationName, KIsDroppedOnlyInFront) {
    struct {
        const char* ident;
        const char* name;
    } cases[] = {
        {"KSFO ", "SFO "}, {"PANC ", "PANC"}, {"CYVR ", "CYVR"},
        {"ABC  ", "ABC "}, {"K    ", "    "},
    };
    for (const auto& c : cases) {
        char out[5];
        EXPECT_STREQ(wx_station_name(out, c.ident), c.name) << c.ident;
    }
}

}  // namespace
