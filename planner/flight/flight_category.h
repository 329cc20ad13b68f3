// Flight categories of a METAR: ceiling and visibility read from the raw report, and
// the class they give.
//
//   LIFR  ceiling below 500 ft or visibility below 1 SM
//   IFR   ceiling below 1,000 ft or visibility below 3 SM
//   MVFR  ceiling up to 3,000 ft or visibility up to 5 SM
//   VFR   otherwise
// The worse of the two decides. The ceiling is the lowest broken or overcast layer, or
// the vertical visibility into an obscuration; few, scattered and clear give none.
//
// Contract: pure; nothing fails. Groups are read up to the remarks (RMK) or the first
// trend group (TEMPO, BECMG, NOSIG). A report with neither a visibility nor a sky
// group has no category (WX_CAT_NONE); with one of them, that one decides.
#pragma once

#include <cstdint>
#include <string_view>

enum wx_category : int { WX_CAT_NONE = 0, WX_CAT_VFR, WX_CAT_MVFR, WX_CAT_IFR, WX_CAT_LIFR };

struct metar_conditions {
    double visibility = -1;  // statute miles; -1 = not given
    int ceiling = -1;        // feet above ground; -1 = none (unlimited)
    bool sky_given = false;  // a sky group (layer, CLR/SKC/NSC/NCD, CAVOK) was read
};

metar_conditions metar_conditions_read(std::string_view raw);
wx_category wx_category_of(const metar_conditions& c);
wx_category metar_category(std::string_view raw);
// "VFR", "MVFR", "IFR", "LIFR", or "" for none.
const char* wx_category_name(wx_category c);

// The PC text attribute the screens show a category in: white on green (VFR), black on
// cyan (MVFR: the planner's windows are blue), white on red (IFR) or on magenta (LIFR);
// 0 for none.
inline uint8_t wx_category_attr(wx_category c) {
    constexpr unsigned char attrs[] = {0x00, 0x2F, 0x30, 0x4F, 0x5F};
    return c >= WX_CAT_NONE && c <= WX_CAT_LIFR ? attrs[c] : 0;
}
