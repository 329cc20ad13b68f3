// The typed point formats and the F2, F3 and F4 dialogs of route entry.
#include <gtest/gtest.h>

#include <cmath>

#include "entry_fixture.h"
#include "geo/geodesy.h"
#include "planner/commands/route_entry_commands.h"
#include "planner/shell/main_loop.h"
#include "tests/common/run_command.h"

namespace {

// Positions are whole thousandths of an arc second, so a second is 1000, a minute 60000 and a
// degree 3600000. West longitude is positive: 122/25 W is 122 * 3600000 + 25 * 60000 = 440700000.
// Even 180 degrees, 648000000, fits an int32_t.
constexpr int32_t DEG = 3600000;
constexpr int32_t MIN = 60000;

// The second argument is the number of characters tested: with 3 the check stops before the 'a',
// with 4 it reaches it.
TEST(EntryParse, AllDigits) {
    EXPECT_EQ(all_digits("123a", 3), 1);
    EXPECT_EQ(all_digits("123a", 4), 0);
}

// The keys are queued first and consumed by enter_route; the empty line ends the entry. An empty
// key script afterwards shows that no prompt was skipped.
TEST_F(EntryTest, TypedLatitudeLongitude) {
    line("3712/12225");
    line("");
    test_common::enter_route();
    EXPECT_EQ(key_script_left(), 0u);
    ASSERT_EQ(route_count, 1);
    const waypoint& w = route_wpt[0];
    EXPECT_EQ(std::string(w.ident, 5), "-LTLN");
    EXPECT_EQ(std::string(w.fac, 3), "UW ");
    EXPECT_EQ(name(0), "Specified lat/lon   ");
    EXPECT_EQ(w.lat, 37 * DEG + 12 * MIN);
    EXPECT_EQ(w.lon, 122 * DEG + 25 * MIN);
    // rec_ptr holds the database record number of a point; -1 marks one that has no record.
    EXPECT_EQ(route_side[0].rec_ptr, -1);
    EXPECT_EQ(w.altitude, operating_altitude);
    // A user point near San Francisco gets its reference VOR.
    EXPECT_NE(std::string(w.ref_ident, 5), "     ");
}

// The typed form is identifier, three digits of bearing and three of distance: SFO, 090, 025.
// Lower case is accepted and stored as capitals.
TEST_F(EntryTest, TypedRnavPoint) {
    nav_record sfo;
    ASSERT_EQ(ap_find(sfo, "SFO  "), AP_FOUND);
    line("KSFO");
    line("sfo090025");
    line("");
    test_common::enter_route();
    ASSERT_EQ(route(), (std::vector<std::string>{"KSFO", "-RNAV"}));
    const waypoint& w = route_wpt[route_count - 1];
    EXPECT_EQ(std::string(w.ident, 5), "-RNAV");
    EXPECT_EQ(std::string(w.fac, 3), "RU ");
    // The 20-byte name field has a NUL at index 10 with blanks after it, so it is compared by
    // length in two pieces, 11 + 9; a C string comparison would stop at the NUL.
    EXPECT_EQ(std::string(w.name, 11), std::string("SFO090025 ") + '\0');
    EXPECT_EQ(std::string(w.name + 11, 9), "         ");
    EXPECT_EQ(w.freq, sfo.freq);
    EXPECT_EQ(std::string(w.ref_ident, 5), "SFO  ");
    EXPECT_EQ(std::string(w.ref_fac, 3), std::string(sfo.fac, 3));
    EXPECT_EQ(w.ref_var, sfo.var);
    // The typed bearing is magnetic, and subtracting var makes it true: with a var of -17, 90
    // becomes 107. Adding 360 before fmod keeps the result from going negative when var is larger
    // than the bearing.
    const double radial = std::fmod(90.0 - sfo.var + 360.0, 360.0);
    EXPECT_FLOAT_EQ(w.radial, float(radial));
    EXPECT_FLOAT_EQ(w.ref_dist, 25.0f);
    // The same projection from the same double values must give the same integers, so the position
    // is compared exactly. Projecting from the float in w.radial could round differently.
    geo_point at = gc_project(sfo.lat, sfo.lon, radial, 25.0);
    EXPECT_EQ(w.lat, at.lat);
    EXPECT_EQ(w.lon, at.lon);
    // The legs run to the new point.
    double legs = 0;
    // A computed top of climb or descent is an entry of route_wpt too and would split the leg,
    // hence a sum instead of one distance. The last entry has no leaving leg and is left out.
    for (int i = 0; i + 1 < route_count; ++i) legs += route_wpt[i].distance;
    EXPECT_NEAR(legs, gc_distance(route_wpt[0].lat, route_wpt[0].lon, at.lat, at.lon), 0.01);
}

// Every refused typed entry shows its message and inserts nothing.
TEST_F(EntryTest, TypedEntryMessages) {
    // The messages stand in the order of their boxes: where a part of the entry can be named as
    // wrong, that box comes first and the general one second.
    struct {
        const char* typed;
        std::vector<std::string> messages;
    } cases[] = {
        {"3712-12225", {"Illegal fix entry format"}},
        {"3799/12225", {"Illegal fix entry format"}},
        {"SFO09X025", {"Entry SFO09X025 has non-numeric bearing", "Illegal fix entry format"}},
        {"SFO090X25", {"Entry SFO090X25 has non-numeric offset", "Illegal fix entry format"}},
        {"QQQ090025", {"Fix QQQ not found.", "Illegal fix entry format"}},
        // A bearing is 000-360: 400 is not the 040 radial, nor 361 the 001.
        {"SFO400025", {"Entry SFO400025 has bearing beyond 360", "Illegal fix entry format"}},
        {"SFO361025", {"Entry SFO361025 has bearing beyond 360", "Illegal fix entry format"}},
        // An entry typed too long is refused whole, not taken without its last character.
        {"3712/12225X", {"Illegal fix entry format"}},
        {"ABCDEFG", {"Illegal fix entry format"}},
        {"ZZZZZ", {"Fix not found or known"}},
    };
    // Pass i stops at box i. The keys queued at its end retype the entry and dismiss i + 1 boxes,
    // which brings the next pass to its own box. With two messages, the last pass queues the entry
    // and two Ctrl-Z, and these are what enter_route consumes below, followed by the empty line.
    for (const auto& c : cases) {
        line(c.typed);
        for (size_t i = 0; i < c.messages.size(); ++i) {
            EXPECT_EQ(error_shown(), c.messages[i]) << c.typed;
            // Echoed into the route window too (later ones on the same line may be cut).
            if (i == 0) {
                EXPECT_TRUE(shows("*ERROR->" + c.messages[i])) << c.typed << screen();
            }
            fresh_screen();
            // Again, this time past the boxes before this one.
            line(c.typed);
            for (size_t k = 0; k <= i; ++k) key_script({KEY_CTRL_Z});
        }
        line("");
        test_common::enter_route();
        EXPECT_EQ(key_script_left(), 0u) << c.typed;
        EXPECT_EQ(route_count, 0) << c.typed;
        fresh_screen();
    }
}

// A refused latitude and a refused longitude both open a box that takes a Ctrl-Z before the field
// is asked again. Hemisphere letters may be in either case, and blanks or a slash may separate the
// parts.
TEST_F(EntryTest, LatLonDialog) {
    key_script({KEY_F2});
    line("95");  // refused, asked again
    key_script({KEY_CTRL_Z});
    line("n37 12 30");
    key_script({KEY_ESC, KEY_CTRL_Z});  // the longitude has no cancel
    line("W122/25");
    // Entry is left waiting instead of being ended, so that the echoed line of the new point can
    // still be read from the screen.
    run_out();  // at the next prompt
    ASSERT_EQ(route_count, 1);
    EXPECT_EQ(std::string(route_wpt[0].ident, 5), "-LTLN");
    EXPECT_EQ(name(0), "Specified lat/lon   ");
    EXPECT_EQ(route_wpt[0].lat, 37 * DEG + 12 * MIN + 30000);
    EXPECT_EQ(route_wpt[0].lon, 122 * DEG + 25 * MIN);
    EXPECT_EQ(route_side[0].rec_ptr, -1);
    EXPECT_TRUE(shows("  1 L/L")) << screen();
    fresh_screen();

    // The messages, and Esc at the latitude cancels.
    key_script({KEY_F2});
    line("95");
    EXPECT_EQ(error_shown(), ILLEGAL_LATITUDE_SPECIFIED);
    fresh_screen();
    key_script({KEY_F2});
    // A valid latitude has to come first, or the dialog would not get as far as the longitude.
    line("37");
    line("200");
    EXPECT_EQ(error_shown(), ILLEGAL_LONGITUDE_SPECIFIED);
    fresh_screen();
    key_script({KEY_F2, KEY_ESC});
    line("");
    test_common::enter_route();
    EXPECT_EQ(key_script_left(), 0u);
    EXPECT_EQ(route_count, 0);
}

TEST_F(EntryTest, RnavPointDialog) {
    nav_record sfo;
    ASSERT_EQ(ap_find(sfo, "SFO  "), AP_FOUND);
    key_script({KEY_F3});
    line("zzzzz");
    key_script({KEY_CTRL_Z});  // "Record not found", asked again
    line("sfo");
    // No Ctrl-Z is queued between these: a refused radial is asked again without a box to dismiss,
    // unlike an unknown identifier. "nan" is a case of its own because NaN compares false with
    // everything, so a plain test for below 0 or above 360 would let it through.
    for (const char* refused : {"x", "400", "-5", "nan"}) line(refused);
    line("90");
    line("25");
    run_out();  // at the next prompt
    ASSERT_EQ(route_count, 1);
    const waypoint& w = route_wpt[0];
    EXPECT_EQ(std::string(w.ident, 5), "-RNAV");
    EXPECT_EQ(std::string(w.fac, 3), "RU ");
    EXPECT_EQ(name(0), "Unnamed RNAV        ");
    EXPECT_EQ(std::string(w.ref_ident, 5), "SFO  ");
    EXPECT_EQ(w.freq, sfo.freq);
    const double radial = std::fmod(90.0 - sfo.var + 360.0, 360.0);
    geo_point at = gc_project(sfo.lat, sfo.lon, radial, 25.0);
    EXPECT_EQ(w.lat, at.lat);
    EXPECT_EQ(w.lon, at.lon);
    EXPECT_TRUE(shows("  1 VOR R/D")) << screen();
    fresh_screen();

    key_script({KEY_F3});
    line("zzzzz");
    EXPECT_EQ(error_shown(), "Record not found");
    fresh_screen();
    // Esc or an empty field anywhere cancels.
    for (auto keys : {std::vector<uint16_t>{KEY_ESC},
                      {'S', 'F', 'O', KEY_ENTER, KEY_ESC},
                      {'S', 'F', 'O', KEY_ENTER, '9', KEY_ENTER, KEY_ENTER},
                      {KEY_F1, KEY_ENTER}}) {
        // The rows cancel at the identifier, the radial, the distance, and again at the
        // identifier, where F1 before Enter still counts as an empty field.
        key_script({KEY_F3});
        for (uint16_t k : keys) key_script({k});
        // Cancelling returns to the entry prompt, which needs its own empty line to finish.
        line("");
        test_common::enter_route();
        EXPECT_EQ(key_script_left(), 0u);
        EXPECT_EQ(route_count, 0);
    }
}

TEST_F(EntryTest, RnavParametersKeepTheCurrentRecord) {
    nav_record oak;
    ASSERT_EQ(ap_find(oak, "OAK  "), AP_FOUND);
    // Finding OAK last makes it the current record. It has to differ from the SFO looked up in the
    // dialog, otherwise a dialog that failed to restore the record would go unnoticed.
    const int16_t current = ap_current_ptr();
    line("SFO");
    line("90");
    line("25");
    rnav_parameters p;
    // The result is 0 when the parameters are filled in and 1 when the dialog is cancelled; the
    // current record must be restored on both ways out.
    ASSERT_EQ(ask_rnav_parameters(p), 0);
    EXPECT_EQ(std::string(p.vor.ident, 5), "SFO  ");
    EXPECT_DOUBLE_EQ(p.distance, 25.0);
    EXPECT_EQ(ap_current_ptr(), current);
    // Also when cancelled.
    line("SFO");
    key_script({KEY_ESC});
    EXPECT_EQ(ask_rnav_parameters(p), 1);
    EXPECT_EQ(ap_current_ptr(), current);
}

TEST_F(EntryTest, TwoRadialsDialog) {
    nav_record sfo, oak;
    ASSERT_EQ(ap_find(sfo, "SFO  "), AP_FOUND);
    ASSERT_EQ(ap_find(oak, "OAK  "), AP_FOUND);
    key_script({KEY_F4});
    line("SFO");
    line("90");
    line("QQQQQ");
    key_script({KEY_CTRL_Z});  // "Record not found": from the first fix again
    line("SFO");
    line("90");
    line("oak");
    line("180.4");
    run_out();  // at the next prompt
    ASSERT_EQ(route_count, 1);
    const waypoint& w = route_wpt[0];
    EXPECT_EQ(std::string(w.ident, 5), "-RN2 ");
    EXPECT_EQ(std::string(w.fac, 3), "UW ");
    // Two blank-padded identifiers with their radials take 5 + 4 + 1 + 5 + 4 = 19 characters, and
    // the NUL fills the 20-byte field. The name shows 180.4 as R180, while the position below is
    // computed from the full 180.4.
    EXPECT_EQ(name(0), std::string("SFO  R090 OAK  R180") + '\0');
    // Each radial is corrected with the var of its own station, since the two may differ.
    geo_point at = radial_intersection(sfo.lat, sfo.lon, std::fmod(90.0 - sfo.var + 360, 360),
                                       oak.lat, oak.lon, std::fmod(180.4 - oak.var + 360, 360));
    EXPECT_EQ(w.lat, at.lat);
    EXPECT_EQ(w.lon, at.lon);
    EXPECT_TRUE(shows("  1 VOR/VOR")) << screen();
    fresh_screen();

    // Esc at the second fix drops the first fix and its radial as well, so nothing is inserted.
    key_script({KEY_F4});
    line("SFO");
    line("90");
    key_script({KEY_ESC});
    line("");
    test_common::enter_route();
    EXPECT_EQ(key_script_left(), 0u);
    EXPECT_EQ(route_count, 0);
}

}  // namespace
