// Text forms of coordinates and values: tables of values and their exact texts.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "navdb/textform.h"

namespace {

// Runs each formatter over a table of values and compares the whole text, padding included. Every
// call goes through form, which supplies the buffer and checks the returned pointer and the guard
// byte before handing back the text. The tables concentrate on rounding borders, carries, signs
// and the limits of the integer types, where a change in the arithmetic shows first.
struct coord_case {
    int32_t value;
    const char* text;
};

// Formats into a buffer of exactly TEXT_FORM_SIZE with a guard byte behind it, so that
// a form that runs long shows as a broken guard.
template <typename F>
std::string form(F f) {
    char buf[TEXT_FORM_SIZE + 1];
    std::memset(buf, '#', sizeof buf);
    const char* r = f(buf);
    EXPECT_EQ(r, buf);
    // The terminator counts toward TEXT_FORM_SIZE, so the longest text allowed is one character
    // shorter.
    EXPECT_EQ(buf[TEXT_FORM_SIZE], '#');
    return buf;
}

TEST(TextForm, Latitude) {
    // There are 3,600,000 units to a degree and 100 to a tenth of a second. 3599950 is 59 minutes
    // 59.95 seconds, which rounds up and carries into the degree. The letter follows the sign
    // before rounding, so -1 is S with all zeros. The magnitude of INT32_MIN does not fit in
    // int32_t.
    const coord_case cases[] = {
        {145800000, "N40 30 00.0"}, {-1, "S00 00 00.0"},        {3599950, "N01 00 00.0"},
        {3599949, "N00 59 59.9"},   {0, "N00 00 00.0"},         {-324000000, "S90 00 00.0"},
        {135030450, "N37 30 30.5"}, {135030449, "N37 30 30.4"}, {INT32_MIN, "S596 31 23.6"},
    };
    for (const coord_case& c : cases) {
        EXPECT_EQ(form([&](char* b) { return lat_text(b, c.value); }), c.text) << c.value;
    }
}

TEST(TextForm, Longitude) {
    // Positive is west here, and zero counts as west.
    const coord_case cases[] = {
        {0, "W000 00 00.0"},          {-1, "E000 00 00.0"},        {440100000, "W122 15 00.0"},
        {-648000000, "E180 00 00.0"}, {265620050, "W073 47 00.1"}, {INT32_MIN, "E596 31 23.6"},
        {INT32_MAX, "W596 31 23.6"},
    };
    for (const coord_case& c : cases) {
        EXPECT_EQ(form([&](char* b) { return lon_text(b, c.value); }), c.text) << c.value;
    }
}

TEST(TextForm, ShortCoordinates) {
    // Rounding is to the minute, 60000 units: 30000 left over goes up, 29999 goes down.
    const coord_case lat[] = {
        {145800000, "N4030"}, {-145800000, "S4030"}, {145829999, "N4030"},
        {145830000, "N4031"}, {3570000, "N0100"},    {0, "N0000"},
    };
    for (const coord_case& c : lat) {
        EXPECT_EQ(form([&](char* b) { return lat_text_short(b, c.value); }), c.text) << c.value;
    }
    const coord_case lon[] = {
        {-264600000, "E07330"}, {440100000, "W12215"}, {0, "W00000"},
        {-29999, "E00000"},     {-30000, "E00001"},
    };
    for (const coord_case& c : lon) {
        EXPECT_EQ(form([&](char* b) { return lon_text_short(b, c.value); }), c.text) << c.value;
    }
}

TEST(TextForm, Frequency) {
    // Values from 1600 up print as hundredths, smaller ones as whole numbers; either way the text
    // is six characters wide.
    const struct {
        int16_t freq;
        const char* text;
    } cases[] = {
        {11290, "112.90"}, {350, " 350  "},   {0, "<NONE>"},     {1599, "1599  "}, {1600, " 16.00"},
        {1, "   1  "},     {32767, "327.67"}, {10800, "108.00"}, {-5, "  -5  "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(form([&](char* b) { return freq_text(b, c.freq); }), c.text) << c.freq;
    }
}

TEST(TextForm, Variation) {
    // Negative is east, and 128E is the one text here longer than three characters.
    const struct {
        int8_t var;
        const char* text;
    } cases[] = {
        {-12, "12E"}, {5, " 5W"}, {0, " 0W"}, {-1, " 1E"}, {17, "17W"}, {-128, "128E"},
    };
    for (const auto& c : cases) {
        // Without the cast, the int8_t would print as a character.
        EXPECT_EQ(form([&](char* b) { return var_text(b, c.var); }), c.text) << int(c.var);
    }
}

TEST(TextForm, Time) {
    // Half a minute rounds up. Adding 30 to 65535 in 16 bits would wrap to 29 and print 0:00
    // instead of 18:12.
    const struct {
        uint16_t seconds;
        const char* text;
    } cases[] = {
        {3569, "0:59"}, {3570, "1:00"},   {0, "0:00"},      {29, "0:00"},
        {30, "0:01"},   {36000, "10:00"}, {65535, "18:12"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(form([&](char* b) { return time_text(b, c.seconds); }), c.text) << c.seconds;
    }
}

TEST(TextForm, Wind) {
    // Direction is rounded to tens of degrees. From speed 100 on, 50 is added to it and 100 taken
    // off the speed, which is capped at 199: 275 at 125 gives 28 + 50 and 25, so 7825.
    const struct {
        int16_t direction, speed;
        const char* text;
    } cases[] = {
        {270, 25, "2725"},  {275, 125, "7825"}, {-1, 0, "9900"},    {-1, 40, "9900"},
        {123, 0, "9900"},   {5, 5, "0105"},     {4, 5, "0005"},     {360, 10, "3610"},
        {270, 99, "2799"},  {270, 100, "7700"}, {270, 199, "7799"}, {270, 200, "7799"},
        {270, 250, "7799"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(form([&](char* b) { return wind_text(b, c.direction, c.speed); }), c.text)
            << c.direction << "@" << c.speed;
    }
    // Values no wind has still stay within the buffer.
    const std::string odd = form([](char* b) { return wind_text(b, -300, -300); });
    EXPECT_LT(odd.size(), TEXT_FORM_SIZE);
}

}  // namespace
