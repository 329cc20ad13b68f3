// The rules of a fix record: facility type codes, typed frequencies, and the flag and
// weather descriptions.
#include <gtest/gtest.h>

#include <cstring>

#include "navdb/record.h"
#include "planner/fixes/fix_rules.h"

namespace {

// The facility type codes, character by character.
TEST(FixRules, FacilityTypeCodes) {
    // Codes are three characters padded with blanks, and the message names the first position that
    // breaks the rules. What a position may hold depends on those before it: "A  " passes with a
    // blank second character but "N  " does not, and P may follow "AM" but not "AW".
    const struct {
        const char* code;
        const char* error;  // null: accepted
    } cases[] = {
        {"A  ", nullptr},
        {"AM ", nullptr},
        {"AMP", nullptr},
        {"AP ", nullptr},
        {"AW ", nullptr},
        {"AWP", "3rd character bad!"},
        {"APP", "3rd character bad!"},
        {"AX ", "2nd character bad!"},
        {"NC ", nullptr},
        {"NH ", nullptr},
        {"N  ", "2nd character bad!"},
        {"NCX", "3rd character bad!"},
        {"VDH", nullptr},
        {"V T", nullptr},
        {"VTU", nullptr},
        {"VDX", "3rd character bad!"},
        {"VD ", "3rd character bad!"},
        {"VXH", "2nd character bad!"},
        {"I  ", nullptr},
        {"W  ", nullptr},
        {"X  ", nullptr},
        {"P  ", nullptr},
        {"B  ", nullptr},
        {"IA ", "2nd character bad!"},
        {"W X", "3rd character bad!"},
        {"Z  ", "1st character bad!"},
        {"   ", "1st character bad!"},
        {"a  ", "1st character bad!"},  // the routine turns codes to capitals first
    };
    for (const auto& c : cases) {
        const char* e = fac_code_error(c.code);
        if (c.error == nullptr)
            EXPECT_EQ(e, nullptr) << c.code << ": " << e;
        else
            EXPECT_STREQ(e, c.error) << c.code;
    }
}

TEST(FixRules, FrequencyMhzAndKhz) {
    // From 108.0 to 137.99 the stored value is in hundredths, so 112.9 gives 11290; from 138 up
    // the number is kept whole. Hundredths of 350 would be 35000, past the 32767 an int16_t holds.
    const struct {
        double typed;
        int16_t stored;
    } cases[] = {
        {112.9, 11290}, {108.0, 10800}, {137.99, 13799}, {118.05, 11805},
        {138, 138},     {350, 350},     {1600, 1600},    {0, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(typed_frequency(c.typed), c.stored) << c.typed;
}

TEST(FixRules, FlagsAndWeatherDescriptions) {
    nav_record r = nav_record_blank();
    // The same bit reads differently by facility type: 0x01 is ILS on an airport, while 0x3f on "I
    // " gives six usage words, one for each bit. The leading blanks are part of the expected text.
    const struct {
        const char* fac;
        uint8_t flags;
        const char* text;
    } cases[] = {
        {"A  ", 0x00, "Flags:  <NONE>"},
        {"A  ", 0x81, "Flags:  ILS  (NFDC)"},
        {"VDH", 0x27, " VOR flags:  OTS-CLASS-I OTS-CLASS-II TWEB HIGH-STRUCTURE"},
        {"NM ", 0x43, " Type:  OTS-CLASS-I LOM (MARK)"},
        {"I  ", 0x3f, " Usage: E/R-HIGH E/R-LOW IAP AREA STAR SID"},
        {"UW ", 0x80, " (NFDC)"},
    };
    for (const auto& c : cases) {
        std::memcpy(r.fac, c.fac, 3);
        r.flags = c.flags;
        EXPECT_EQ(facility_flags_text(r), c.text) << c.fac << " " << int(c.flags);
    }
    // No weather bits give an empty string, without the heading, whereas an airport with no flags
    // still prints <NONE>.
    r.wx = 0;
    EXPECT_EQ(weather_text(r), "");
    // The seven low bits are set, one for each word expected.
    r.wx = 0x7f;
    EXPECT_EQ(weather_text(r), "Weather reporting:  SA FT NO UA FD FDHI SD");
}

}  // namespace
