// The route checks in the route window (cells in the warning colour) and in the
// "Check route" list, on the sample route at 6500 ft.
#include <string>

#include "display_fixture.h"
#include "planner/commands/check_route.h"
#include "planner/flight/route_check.h"
#include "planner/shell/main_loop.h"

namespace {

constexpr uint8_t WARNING = 0x4F;  // white on red
constexpr int TO_FROM = 2;         // the To/From column of page 0

TEST_F(DisplayTest, WrongCellsShowInTheWarningColour) {
    build_route();
    route_redraw(0);
    const uint8_t text = uint8_t(route_window->attr[WIN_ATTR_TEXT]);
    auto attr_of = [](int k, int y) { return screen_attr(route_column_x(k, 0), 2 + y); };
    // KSFO to SFO is 031 magnetic, wrong for 6500 ft (VFR, even: westbound), but flown
    // climbing: the rule judges level cruise only.
    EXPECT_FALSE(route_cell_warning(route_table, flight_params, aircraft, 2, 0));
    int first = -1;
    for (int a = 0; a < 18 && a < route_count && first < 0; ++a)
        if (route_cell_warning(route_table, flight_params, aircraft, 2, a)) first = a;
    ASSERT_GE(first, 0);
    EXPECT_EQ(attr_of(TO_FROM, first + 1), WARNING);
    // Every To/From cell is in the warning colour exactly where its leg breaks the rule;
    // the ident column never warns.
    EXPECT_EQ(attr_of(0, 2), text);
    for (int a = 0; a < 18 && a < route_count; ++a)
        EXPECT_EQ(attr_of(TO_FROM, a + 1) == WARNING,
                  route_cell_warning(route_table, flight_params, aircraft, 2, a))
            << a;

    // The highlight passes over a warning cell and leaves it in its colour.
    for (int a = 0; a < first; ++a) route_page_key(KEY_DOWN);
    route_page_key(KEY_RIGHT);
    route_page_key(KEY_RIGHT);
    EXPECT_EQ(attr_of(TO_FROM, first + 1), uint8_t(route_window->attr[WIN_ATTR_BAR]));
    route_page_key(KEY_DOWN);
    EXPECT_EQ(attr_of(TO_FROM, first + 1), WARNING);

    // At 7500 ft the eastbound legs are right and the westbound ones are not.
    operating_altitude = 7500;
    navlog_compute();
    EXPECT_FALSE(route_cell_warning(route_table, flight_params, aircraft, 2, 0));
    EXPECT_NE(attr_of(TO_FROM, 1), WARNING);
}

TEST_F(DisplayTest, CheckRouteListsTheWarningsWithTheirLegs) {
    build_route();
    EXPECT_THROW(command_run(cmd_check_route), key_script_exhausted);  // the list waits for a key
    std::string shown;
    for (int r = 4; r < 21; ++r) shown += screen_text(1, r, 78) + "\n";
    // The course as the To/From column shows it, one warning a line within the window;
    // KSFO-SFO is flown climbing and not judged.
    const auto warnings = route_check(route_table, flight_params, aircraft);
    ASSERT_FALSE(warnings.empty());
    EXPECT_NE(shown.find(warnings.front().text), std::string::npos) << shown;
    EXPECT_EQ(shown.find("KSFO-SFO"), std::string::npos) << shown;
    win_close(nullptr);

    // Without a cruise altitude the list says what it cannot check.
    route_reset();
    build_route();
    operating_altitude = 0;
    EXPECT_THROW(command_run(cmd_check_route), key_script_exhausted);
    shown.clear();
    for (int r = 4; r < 21; ++r) shown += screen_text(1, r, 78) + "\n";
    EXPECT_NE(shown.find("No cruise altitude set"), std::string::npos) << shown;
    win_close(nullptr);

    // Any key closes it.
    route_redraw(0);
    key_script({KEY_ESC});
    command_run(cmd_check_route);
    EXPECT_EQ(key_script_left(), 0u);
    EXPECT_EQ(win_top(), route_window);
}

}  // namespace

namespace {

// The two computed points are named for what they are in the Name column.
TEST_F(DisplayTest, TopOfClimbAndTopOfDescentAreNamed) {
    for (const char* id : {"KSFO ", "KLAX "}) {
        nav_record rec;
        ASSERT_EQ(ap_find(rec, id), AP_FOUND);
        ASSERT_EQ(route_insert_fix(rec, route_count - 1), 0);
    }
    navlog_compute();
    ASSERT_EQ(route_count, 4);
    char cell[ROUTE_CELL_MAX + 1];
    route_columns[14].format(cell, 1);
    EXPECT_STREQ(cell, "*** TOP OF CLIMB ***");
    route_columns[14].format(cell, 2);
    EXPECT_STREQ(cell, "** TOP OF DESCENT **");
    EXPECT_EQ(std::string(route_wpt[2].ident, 5), "**TOD");
}

}  // namespace
