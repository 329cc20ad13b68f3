// The name pattern and the configuration's record filter, as tables.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "formats/config.h"
#include "navdb/record.h"
#include "planner/fixes/name_match.h"
#include "tests/common/named_record.h"

namespace {

using test_common::named_record;

std::string field(const char* text, std::size_t width) {
    std::string s(text);
    // Short text is filled with blanks up to the width, as in a record's fixed fields; text longer
    // than the width would be cut.
    s.resize(width, ' ');
    return s;
}

TEST(NameMatch, Patterns) {
    const std::string kennedy = field("JOHN F KENNEDY INTL", 42);
    // A pattern may match at any place in the field. A * stands for any run of characters, even an
    // empty one, and a ? for exactly one: "K?N" fails on "KN" because the character after the N is
    // a blank, and "E?" fails on "ABCDE" because nothing follows the E.
    const struct {
        std::string field;
        const char* pattern;
        int match;
    } cases[] = {
        {kennedy, "KENNEDY", 1},
        {kennedy, "JOHN", 1},
        {kennedy, "INTL ", 1},  // the blanks of the padding are characters of the field
        {kennedy, "KENNEDYX", 0},
        {kennedy, "K*Y", 1},
        {kennedy, "J*F*Y", 1},
        {kennedy, "K*Q", 0},
        {kennedy, "*Y", 1},
        {kennedy, "*Z", 0},
        {kennedy, "*", 1},
        {kennedy, "KENNEDY*", 1},
        {kennedy, "?", 1},
        {kennedy, "F?K", 1},
        {field("KEN", 10), "K?N", 1},
        {field("KIN", 10), "K?N", 1},
        {field("KN", 10), "K?N", 0},
        {field("Kennedy Field", 26), "KENNEDY", 1},  // the field is turned to capitals
        {field("kennedy", 26), "K*Y", 1},
        // A later start runs the skip again from there.
        {field("KAB KCD", 10), "*KC", 1},
        {field("ABCDE", 5), "ABCDEF", 0},
        {field("ABCDE", 5), "DE", 1},
        {field("ABCDE", 5), "E?", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(name_match(c.field.data(), int(c.field.size()), c.pattern), c.match)
            << "\"" << c.pattern << "\" in \"" << c.field << "\"";
}

TEST(RecordExcluded, ConfigurationFilters) {
    // A runway equal to the minimum is excluded: 3000 fails against 3000 and 3001 passes. A
    // minimum of 0 lets even a runway of 0 through. The runway and ILS tests apply to the airports
    // alone, so "NH " and "I  " pass with runway 0. For a VOR the third letter T, L or H picks the
    // switch, and "VDU" passes with all three off.
    const struct {
        nav_record rec;
        int16_t min_runway;
        uint8_t ils_only, tvor, lvor, hvor;
        int excluded;
    } cases[] = {
        {named_record("A1", "A  ", "", "", 3000), 3000, 0, 1, 1, 1, 1},
        {named_record("A1", "A  ", "", "", 3001), 3000, 0, 1, 1, 1, 0},
        {named_record("A1", "A  ", "", "", 1), 1, 0, 1, 1, 1, 1},
        {named_record("A1", "A  ", "", "", 2), 1, 0, 1, 1, 1, 0},
        {named_record("A1", "A  ", "", "", 0), 0, 0, 1, 1, 1, 0},
        {named_record("A1", "A  ", "", "", 9000, 0x80), 1, 1, 1, 1, 1, 1},
        {named_record("A1", "A  ", "", "", 9000, 0x81), 1, 1, 1, 1, 1, 0},
        {named_record("A1", "A  ", "", "", 500, 0x81), 1000, 1, 1, 1, 1, 1},
        {named_record("V1", "VDT", ""), 1, 0, 0, 1, 1, 1},
        {named_record("V1", "VDT", ""), 1, 0, 1, 0, 0, 0},
        {named_record("V1", "VTL", ""), 1, 0, 1, 0, 1, 1},
        {named_record("V1", "V H", ""), 1, 0, 1, 1, 0, 1},
        {named_record("V1", "VDU", ""), 1, 0, 0, 0, 0, 0},
        {named_record("N1", "NH ", "", "", 0), 3000, 1, 0, 0, 0, 0},
        {named_record("I1", "I  ", "", "", 0), 3000, 1, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        // The settings are globals that record_excluded reads, so the reset must come before the
        // row's values are set, or it would wipe them.
        config_reset();
        min_runway = c.min_runway;
        ils_only_nearest = c.ils_only;
        include_tvor = c.tvor;
        include_lvor = c.lvor;
        include_hvor = c.hvor;
        EXPECT_EQ(record_excluded(c.rec), c.excluded)
            << std::string(c.rec.fac, 3) << " runway " << c.rec.runway << " flags "
            << int(c.rec.flags) << " min " << c.min_runway;
    }
    // Puts the defaults back so that the last row's settings don't reach later tests in the same
    // process.
    config_reset();
}

}  // namespace
