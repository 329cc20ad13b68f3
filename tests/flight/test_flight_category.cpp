// Flight categories of METARs at each boundary of ceiling and visibility, and the
// groups they are read from.
#include <gtest/gtest.h>

#include "planner/flight/flight_category.h"

namespace {

TEST(FlightCategory, CeilingAndVisibilityAtEachBoundary) {
    struct {
        const char* metar;
        wx_category expected;
    } cases[] = {
        // Ceiling: the lowest broken or overcast layer or vertical visibility.
        {"KSFO 021756Z 28012KT 10SM BKN031 15/09 A3001", WX_CAT_VFR},
        {"KSFO 021756Z 28012KT 10SM BKN030 15/09 A3001", WX_CAT_MVFR},  // 3,000: MVFR
        {"KSFO 021756Z 28012KT 10SM OVC010 15/09 A3001", WX_CAT_MVFR},  // 1,000: MVFR
        {"KSFO 021756Z 28012KT 10SM OVC009 15/09 A3001", WX_CAT_IFR},
        {"KSFO 021756Z 28012KT 10SM BKN005 15/09 A3001", WX_CAT_IFR},  // 500: IFR
        {"KSFO 021756Z 28012KT 10SM BKN004 15/09 A3001", WX_CAT_LIFR},
        {"KSFO 021756Z 00000KT 1/4SM FG VV001 09/09 A3001", WX_CAT_LIFR},
        {"KSFO 021756Z 28012KT 10SM FEW005 SCT008 15/09 A3001", WX_CAT_VFR},  // no ceiling
        {"KSFO 021756Z 28012KT 10SM SCT008 BKN025 OVC040 15/09 A3001", WX_CAT_MVFR},
        // Visibility, statute miles.
        {"KSFO 021756Z 28012KT 6SM CLR 15/09 A3001", WX_CAT_VFR},
        {"KSFO 021756Z 28012KT P6SM CLR 15/09 A3001", WX_CAT_VFR},
        {"KSFO 021756Z 28012KT 5SM HZ CLR 15/09 A3001", WX_CAT_MVFR},  // 5: MVFR
        {"KSFO 021756Z 28012KT 3SM BR CLR 15/09 A3001", WX_CAT_MVFR},  // 3: MVFR
        {"KSFO 021756Z 28012KT 2 3/4SM BR CLR 15/09 A3001", WX_CAT_IFR},
        {"KSFO 021756Z 28012KT 1SM BR CLR 15/09 A3001", WX_CAT_IFR},  // 1: IFR
        {"KSFO 021756Z 28012KT 1/2SM FG CLR 15/09 A3001", WX_CAT_LIFR},
        {"KSFO 021756Z 28012KT M1/4SM FG CLR 15/09 A3001", WX_CAT_LIFR},
        // The worse of the two decides.
        {"KSFO 021756Z 28012KT 2SM BR BKN050 15/09 A3001", WX_CAT_IFR},
        {"KSFO 021756Z 28012KT 10SM OVC003 15/09 A3001", WX_CAT_LIFR},
        // Metres, CAVOK, remarks and trends not read.
        {"EGLL 021750Z 24015KT 9999 BKN035 12/07 Q1012", WX_CAT_VFR},
        {"EGLL 021750Z 24015KT 4000 BR BKN035 12/07 Q1012", WX_CAT_IFR},  // 2.5 SM
        {"EGLL 021750Z 24015KT 0800 FG VV002 12/12 Q1012", WX_CAT_LIFR},
        {"LFPG 021730Z 24010KT CAVOK 12/07 Q1015", WX_CAT_VFR},
        {"EGLL 021750Z 24015KT 9999 SCT035 12/07 Q1012 TEMPO 3000 BKN008", WX_CAT_VFR},
        {"KSFO 021756Z 28012KT 10SM CLR 15/09 A3001 RMK AO2 VIS 1/2SM OVC002", WX_CAT_VFR},
        // Nothing to tell it by.
        {"KSFO 021756Z AUTO 28012KT 15/09 A3001", WX_CAT_NONE},
        {"", WX_CAT_NONE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wx_category_name(metar_category(c.metar)),
                  std::string(wx_category_name(c.expected)))
            << c.metar;
}

TEST(FlightCategory, GroupsRead) {
    metar_conditions c = metar_conditions_read("KSFO 021756Z 28012KT 1 1/2SM BR BKN007 OVC012");
    EXPECT_DOUBLE_EQ(c.visibility, 1.5);
    EXPECT_EQ(c.ceiling, 700);
    c = metar_conditions_read("KSFO 021756Z 28012KT 10SM CLR");
    EXPECT_EQ(c.ceiling, -1);
    EXPECT_TRUE(c.sky_given);
    EXPECT_STREQ(wx_category_name(WX_CAT_MVFR), "MVFR");
    EXPECT_EQ(wx_category_attr(WX_CAT_NONE), 0);
    EXPECT_NE(wx_category_attr(WX_CAT_VFR), wx_category_attr(WX_CAT_IFR));
}

}  // namespace
