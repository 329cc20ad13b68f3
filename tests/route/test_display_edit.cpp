// The in-place editors of the Var and Route columns, driven by scripted keys.
#include <string>

#include "display_fixture.h"
#include "geo/geodesy.h"

namespace {

constexpr int DR_PAGE = 1;        // dead reckoning page
constexpr int DR_VAR_COLUMN = 5;  // "Var" on it
constexpr int ROUTE_COLUMN = 3;   // "Route " on page 0

// Puts the cursor on waypoint a and column k of the current page.
void go_to(int a, int k) {
    route_redraw(0);
    for (int i = 0; i < a; ++i) route_page_key(KEY_DOWN);
    for (int i = 0; i < k; ++i) route_page_key(KEY_RIGHT);
}

std::string via(int i) {
    return std::string(route_wpt[i].via, 6);
}

TEST_F(DisplayTest, VarEditorStoresTypedVariation) {
    build_route();
    current_page = DR_PAGE;
    struct {
        std::vector<uint16_t> keys;
        int8_t stored;  // reference variation of SFO afterwards (was 17E, -17)
        unsigned beeps;
    } cases[] = {
        {{'1', '5', 'E', KEY_ENTER}, -15, 0},
        {{'1', '5', 'e', KEY_ENTER}, -15, 0},
        {{'0', '9', 'W', KEY_ENTER}, 9, 0},
        {{'5', 'E', KEY_ENTER}, -5, 0},  // one digit and its letter
        {{'5', 'w', KEY_ENTER}, 5, 0},
        // Without a letter the pilot is asked for it, the value unchanged; 0 needs none.
        {{'7', KEY_ENTER, KEY_CTRL_Z}, -17, 1},
        {{'0', KEY_ENTER}, 0, 0},
        {{KEY_ENTER}, -17, 0},                               // nothing typed: unchanged
        {{'1', '5', 'E', KEY_ESC}, -17, 0},                  // Esc: unchanged
        {{'E', 'x', '2', '0', 'W', '3', KEY_ENTER}, 20, 3},  // refused keys beep
        // What is no variation is refused on Enter with a message, the value unchanged:
        // a refused key not followed by a letter, or more than 60 degrees.
        {{'1', '4', 'X', KEY_ENTER, KEY_CTRL_Z}, -17, 2},
        {{'7', KEY_UP, KEY_ENTER, KEY_CTRL_Z}, -17, 2},
        {{'9', '9', 'E', KEY_ENTER, KEY_CTRL_Z}, -17, 1},
        {{'6', '1', 'W', KEY_ENTER, KEY_CTRL_Z}, -17, 1},
        {{'6', '0', 'W', KEY_ENTER}, 60, 0},
    };
    for (const auto& c : cases) {
        route_wpt[1].ref_var = -17;
        go_to(1, DR_VAR_COLUMN);
        unsigned bells = video_bell_count();
        key_script_reset();
        for (uint16_t k : c.keys) key_script({k});
        command_run(cmd_edit_field);
        EXPECT_EQ(key_script_left(), 0u);
        EXPECT_EQ(route_wpt[1].ref_var, c.stored) << int(c.keys[0]);
        EXPECT_EQ(video_bell_count() - bells, c.beeps) << int(c.keys[0]);
    }
}

TEST_F(DisplayTest, VarEditorBeepsOnTheTopOfClimb) {
    build_route();
    current_page = DR_PAGE;
    int toc = 0;
    while (toc < route_count && !wpt_is_computed(route_wpt[toc])) ++toc;
    ASSERT_LT(toc, route_count);
    go_to(toc, DR_VAR_COLUMN);
    unsigned bells = video_bell_count();
    key_script_reset();
    command_run(cmd_edit_field);
    EXPECT_EQ(video_bell_count() - bells, 1u);
    EXPECT_EQ(key_script_left(), 0u);
}

// The radial from the reference VOR is the VOR's: a new variation of the point leaves
// the magnetic radial of its RNAV cell as it was.
TEST_F(DisplayTest, VarEditorKeepsTheRadialOfTheReference) {
    build_route();
    current_page = DR_PAGE;
    int gilro = 0;
    while (gilro < route_count && std::string(route_wpt[gilro].ident, 5) != "GILRO") ++gilro;
    ASSERT_LT(gilro, route_count);
    ASSERT_NE(route_wpt[gilro].ref_dist, 0.0f);
    const double before = add_variation(route_wpt[gilro].radial, route_wpt[gilro].ref_var);
    go_to(gilro, DR_VAR_COLUMN);
    key_script({'2', 'W', KEY_ENTER});
    command_run(cmd_edit_field);
    EXPECT_EQ(route_wpt[gilro].ref_var, 2);
    EXPECT_NEAR(add_variation(route_wpt[gilro].radial, route_wpt[gilro].ref_var), before, 1e-4);
}

TEST_F(DisplayTest, VarEditorRedrawsTheDisplayAfterEnterOnlyTheCellAfterEsc) {
    build_route();
    current_page = DR_PAGE;
    go_to(2, DR_VAR_COLUMN);
    key_script({'1', '5', KEY_ESC});
    command_run(cmd_edit_field);
    EXPECT_EQ(route_cursor, 2);  // the cursor stays
    EXPECT_EQ(cell(DR_VAR_COLUMN, 3), "17E");

    key_script({'1', '2', 'W', KEY_ENTER});
    command_run(cmd_edit_field);
    EXPECT_EQ(route_cursor, 0);  // redrawn from the top
    EXPECT_EQ(cell(DR_VAR_COLUMN, 3), "12W");
    // The magnetic heading of OSI follows the new variation: 162 true + 12 west.
    EXPECT_EQ(cell(DR_VAR_COLUMN + 1, 3), "174");
}

TEST_F(DisplayTest, RouteEditorMakesLegDirectOrKeepsIt) {
    build_route();
    std::memcpy(route_wpt[2].via, "V25   ", 6);  // the leg SFO -> OSI

    go_to(1, ROUTE_COLUMN);
    EXPECT_EQ(cell(ROUTE_COLUMN, 2), "V25   ");
    key_script({'V', '2', '7', KEY_ESC});
    command_run(cmd_edit_field);
    EXPECT_EQ(via(2), "V25   ");
    EXPECT_EQ(cell(ROUTE_COLUMN, 2), "V25   ");

    key_script({'x', KEY_ALT_D});
    command_run(cmd_edit_field);
    EXPECT_EQ(via(2), "D->   ");
    EXPECT_EQ(cell(ROUTE_COLUMN, 2), "D->   ");
    EXPECT_EQ(route_count, 27);  // no expansion, no recomputation
}

TEST_F(DisplayTest, RouteEditorRefusesKeysAndTheLastWaypoint) {
    build_route();
    go_to(1, ROUTE_COLUMN);
    unsigned bells = video_bell_count();
    // Seven characters: the seventh beeps; so do keys without a character.
    key_script({'a', 'b', 'c', KEY_F1, 'd', 'e', 'f', 'g', KEY_BACKSPACE, KEY_ESC});
    command_run(cmd_edit_field);
    EXPECT_EQ(video_bell_count() - bells, 3u);
    EXPECT_EQ(via(2), "D->   ");

    // The destination has no leaving leg: Ins only beeps and reads no key.
    route_page_key(KEY_PGDN);
    route_page_key(KEY_PGDN);
    ASSERT_EQ(route_cursor, route_count - 1);
    bells = video_bell_count();
    key_script_reset();
    command_run(cmd_edit_field);
    EXPECT_EQ(video_bell_count() - bells, 1u);
}

// Salinas to Paso Robles, direct, with the airway files of the sample.
void salinas_paso_robles() {
    awy_open();
    for (const char* id : {"SNS  ", "PRB  "}) {
        nav_record rec;
        ASSERT_EQ(ap_find(rec, id), AP_FOUND);
        ASSERT_EQ(route_insert_fix(rec, route_count - 1), 0);
    }
    navlog_calculate(route_table, flight_params, aircraft, winds_forecast);
}

std::string idents() {
    std::string s;
    for (int i = 0; i < route_count; ++i) s += std::string(route_wpt[i].ident, 5) + "|";
    return s;
}

// San Francisco (the VOR, at cruise altitude after the airport) to Salinas direct: the
// top of climb splits the leg SFO -> SNS.
void sfo_salinas_with_climb() {
    awy_open();
    for (const char* id : {"KSFO ", "SFO  ", "SNS  "}) {
        nav_record rec;
        ASSERT_EQ(ap_find(rec, id), AP_FOUND);
        ASSERT_EQ(route_insert_fix(rec, route_count - 1), 0);
    }
    navlog_calculate(route_table, flight_params, aircraft, winds_forecast);
    ASSERT_EQ(std::string(route_wpt[2].ident, 5), "**TOC");
}

// The airway typed on the point before a top of climb belongs to the whole leg: it is
// expanded, not lost with the top of climb. On the top of climb itself Ins only beeps.
TEST_F(DisplayTest, RouteEditorWorksOnALegSplitByTheTopOfClimb) {
    ASSERT_NO_FATAL_FAILURE(sfo_salinas_with_climb());
    go_to(1, ROUTE_COLUMN);
    key_script({'V', '2', '5', KEY_ENTER});
    command_run(cmd_edit_field);
    std::string path;
    for (int i = 0; i < route_count; ++i)
        if (!wpt_is_computed(route_wpt[i])) path += std::string(route_wpt[i].ident, 5) + "|";
    EXPECT_EQ(path, "KSFO |SFO  |OSI  |SAPID|SANTY|MOVER|SNS  |");
    EXPECT_EQ(via(route_count - 1), "V25   ");

    // Alt-D makes the whole leg direct: the top of climb and its end point alike.
    route_reset();
    ASSERT_NO_FATAL_FAILURE(sfo_salinas_with_climb());
    std::memcpy(route_wpt[2].via, "V25   ", 6);
    std::memcpy(route_wpt[3].via, "V25   ", 6);
    go_to(1, ROUTE_COLUMN);
    key_script({KEY_ALT_D});
    command_run(cmd_edit_field);
    EXPECT_EQ(via(2), "D->   ");
    EXPECT_EQ(via(3), "D->   ");
    EXPECT_EQ(cell(ROUTE_COLUMN, 2), "D->   ");

    go_to(2, ROUTE_COLUMN);
    unsigned bells = video_bell_count();
    key_script_reset();
    command_run(cmd_edit_field);
    EXPECT_EQ(video_bell_count() - bells, 1u);
    EXPECT_EQ(key_script_left(), 0u);
}

TEST_F(DisplayTest, RouteEditorExpandsTheTypedAirway) {
    ASSERT_NO_FATAL_FAILURE(salinas_paso_robles());
    go_to(0, ROUTE_COLUMN);
    key_script({'v', '2', '5', KEY_ENTER});
    command_run(cmd_edit_field);
    // The fixes of V25 in flying order, inserted, on V25 with its MEA.
    EXPECT_EQ(idents(), "SNS  |CASRA|HAGRO|WIGGL|LUCAB|PRB  |");
    for (int i = 1; i < route_count; ++i) {
        EXPECT_EQ(via(i), "V25   ") << i;
        EXPECT_EQ(route_side[i].flags & SIDE_INSERTED, i < route_count - 1 ? SIDE_INSERTED : 0);
    }
    // The display was redrawn from the top with the new legs.
    EXPECT_EQ(route_cursor, 0);
    EXPECT_EQ(line(2),
              "CASRA*I 124/124 V25      5 SNS124.2/ 5.0 H 117.30 0:03 0:03 110 9900 055    35");

    // Enter with nothing typed expands along the via already there: nothing left to add.
    key_script({KEY_ENTER});
    go_to(0, ROUTE_COLUMN);
    command_run(cmd_edit_field);
    EXPECT_EQ(idents(), "SNS  |CASRA|HAGRO|WIGGL|LUCAB|PRB  |");
}

// An airway the leg does not lie on is refused with its message, and the leg keeps
// the via it had: the display never shows an airway that is not flown.
TEST_F(DisplayTest, RouteEditorRefusesAnAirwayTheLegIsNotOn) {
    ASSERT_NO_FATAL_FAILURE(salinas_paso_robles());
    struct {
        const char* typed;
        const char* message;
    } cases[] = {
        {"V27", "Start wpt not on airway"},  // neither end lies on V27
        {"Q99", "Start wpt not on airway"},  // no airway of that name
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        go_to(0, ROUTE_COLUMN);
        key_script_text(c.typed);
        key_script({KEY_ENTER});
        EXPECT_THROW(command_run(cmd_edit_field), key_script_exhausted);  // the box waits
        EXPECT_NE(screen_text(0, 23, 80).find(c.message), std::string::npos);
        key_script({KEY_CTRL_Z});
        win_close(nullptr);  // the error box the script left open
        EXPECT_EQ(idents(), "SNS  |PRB  |");
        EXPECT_EQ(via(1), "D->   ");
        route_redraw(0);
        EXPECT_EQ(cell(ROUTE_COLUMN, 1), "D->   ");
        key_script_reset();
    }
}

TEST_F(DisplayTest, RouteEditorStripsAfterExpandingWhenConfigured) {
    ASSERT_NO_FATAL_FAILURE(salinas_paso_robles());
    auto_strip_airways = 1;
    go_to(0, ROUTE_COLUMN);
    key_script({'V', '2', '5', KEY_ENTER});
    command_run(cmd_edit_field);
    // V25 runs straight from Salinas to Paso Robles: every inserted fix goes again.
    EXPECT_EQ(idents(), "SNS  |PRB  |");
    EXPECT_EQ(via(1), "V25   ");
}

}  // namespace
