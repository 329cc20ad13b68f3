// The parsers of typed latitudes and longitudes.
#include <gtest/gtest.h>

#include <cstdint>

#include "navdb/textform.h"

namespace {

// Checks how typed angles become signed integers in thousandths of an arc second, with 3600000 to
// a degree. One table serves both parsers, and each row names its parser, result and value. North
// and west are positive, so "e10 30" comes out negative.
constexpr int32_t DEG = 3600000;
constexpr int32_t MIN = 60000;

TEST(TextParse, LatitudesAndLongitudes) {
    // Minutes and seconds may be 60 and carry over: "37 60" is 38 degrees, while "37 61" is
    // refused. The limit applies to the sum, so "E179 60" gives exactly 180 degrees but "90 0 0.5"
    // is too far north.
    struct {
        const char* text;
        bool longitude;
        int result;
        int32_t value;
    } cases[] = {
        {"N37 12 30.5", false, 0, 37 * DEG + 12 * MIN + 30500},
        {"37/12/30.5", false, 0, 37 * DEG + 12 * MIN + 30500},
        {"  n37/12", false, 0, 37 * DEG + 12 * MIN},
        {"37.2", false, 0, 133920000},
        {"S33 56", false, 0, -(33 * DEG + 56 * MIN)},
        {"90", false, 0, 90 * DEG},
        {"", false, 1, 0},
        {"   ", false, 1, 0},
        {"N", false, 1, 0},
        {"91", false, 1, 0},
        {"37 61", false, 1, 0},
        {"37 10 61", false, 1, 0},
        {"37 60", false, 0, 38 * DEG},
        {"N90 30", false, 1, 0},
        {"S89 59 60", false, 0, -90 * DEG},
        {"90 0 0.5", false, 1, 0},
        {"-5", false, 1, 0},
        {"nan", false, 1, 0},
        {"W122 25", true, 0, 122 * DEG + 25 * MIN},
        {"122/25/00", true, 0, 122 * DEG + 25 * MIN},
        {"e10 30", true, 0, -(10 * DEG + 30 * MIN)},
        {"180", true, 0, 180 * DEG},
        {"181", true, 1, 0},
        {"W180 59 60", true, 1, 0},
        {"E179 60", true, 0, -180 * DEG},
        {"abc", true, 1, 0},
        {"inf", true, 1, 0},
        // Nothing may follow the numbers, and there are three at most.
        {"37 12X", false, 1, 0},
        {"37/12/30/5", false, 1, 0},
        {"37.1.2", false, 1, 0},
        {"N37 12 30.5 ", false, 0, 37 * DEG + 12 * MIN + 30500},
        {"W122 25x", true, 1, 0},
        {"122+25", true, 1, 0},
    };
    for (const auto& c : cases) {
        int32_t value = 0;
        int result = c.longitude ? parse_longitude(c.text, value) : parse_latitude(c.text, value);
        EXPECT_EQ(result, c.result) << c.text;
        // The value is compared only on success; what a refused text leaves in it is not checked.
        if (c.result == 0) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

}  // namespace
