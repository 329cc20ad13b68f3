// The route display on the sample database: headers and rows of the five pages,
// verbose mode, scrolling, the column highlight and the status line distances.
#include <string>
#include <vector>

#include "display_fixture.h"
#include "planner/screen/status.h"

namespace {

TEST_F(DisplayTest, HeadersOfTheFivePages) {
    struct {
        int page;
        int columns;
        const char* title;  // the 78 characters the frame shows
    } cases[] = {
        {0, 14, " Wpt.   To/From Route Dist --RNAV info-- -  Freq  ETE  ETA  GS  Wind MEA TFuel"},
        {1, 14, " Wpt. --Lat/Lon--- Route  TC  WC  Var MH  Dist ETE  ETA  GS  Wind Fuel  Alt.  "},
        {2, 5, " Wpt. --------------Name-------------- -----------City----------- St Cy-------"},
        {3, 13, " Wpt. --RNAV info--  Freq  Route  To/From WC  MH  Dist ETE  ETA  GS  Wind Fuel"},
        {4, 3, " Wpt. --RNAV info-- SA   FT   NO   UA   FD   FDH  SD   -----------------------"},
    };
    for (const auto& c : cases) {
        current_page = int16_t(c.page);
        route_redraw(0);
        EXPECT_EQ(title(), c.title) << "page " << c.page;
        EXPECT_EQ(route_column_count, c.columns) << "page " << c.page;
    }
    // A page number that came from a damaged file shows page 0.
    current_page = 7;
    route_redraw(0);
    EXPECT_EQ(title(), cases[0].title);
}

TEST_F(DisplayTest, RowsOfEveryPage) {
    build_route();
    // 25 waypoints, a top of climb and a top of descent: the airports on the way are
    // flown over, and the last leg is too short for the descent, which begins a leg earlier.
    ASSERT_EQ(route_count, 27);
    struct {
        int page;
        int line;
        const char* text;
    } cases[] = {
        // The departure (blank Dist, ETE, ETA, GS, Fuel), a VOR that is its own
        // reference, a top of climb, an intersection with a reference.
        {0, 1, "KSFO  A     031 D->        SFO211.0/ 0.1 L 115.80               9900 UNK    35"},
        {0, 2, "SFO   V 031/145 D->      0 SFO           L 115.80 0:00 0:00 142 9900 UNK    35"},
        {0, 4, "**TOC**         D->      2 **T                    0:01 0:07 142 9900 UNK    64"},
        {0, 7, "GILRO I 121/167 D->     26 SNS347.1/23.0 H 117.30 0:14 0:29 110 9900 UNK    67"},
        {1, 1, "KSFO  N3737/W12223 D->            17E                        9900      H   13 "},
        {1, 3, "OSI   N3724/W12217 D->    162   0 17E 145   14 0:06 0:06 142 9900   24 C 5545 "},
        {1, 4, "**TOC*N3723/W12214 D->                       2 0:01 0:07 142 9900    4 D 6500 "},
        {2, 6, "KSJC  San Jose Norman Y Mineta Intl                                           "},
        {2, 7, "GILRO                                                                         "},
        {3, 6, "KSJC  SJC119.8/ 1.0 114.10 D->    120/122   0 120    1 0:01 0:15 110 9900    0"},
        {3, 12, "KPRB  PRB 36.8/ 0.0 114.30 D->    037/178   0  37    0 0:00 1:34 110 9900    0"},
        {4, 1, "KSFO  SFO211.0/ 0.1 SFO  SFO  SFO  SFO  SFO  ---- ----                        "},
        {4, 3, "OSI   OSI           SQL  NUQ  SQL  SQL  SFO  ---- ----                        "},
        {4, 11, "PRB   PRB           PRB  PRB  PRB  PRB  FAT  ---- LAX                         "},
    };
    for (const auto& c : cases) {
        current_page = int16_t(c.page);
        route_redraw(0);
        EXPECT_EQ(line(c.line), c.text) << "page " << c.page << " line " << c.line;
    }
}

TEST_F(DisplayTest, LastRowsAfterPageDown) {
    build_route();
    struct {
        int page;
        int line;
        const char* text;
    } cases[] = {
        // The user point (not in the database) and the destination: no leaving leg.
        {0, 17, "-LTLN U 029/176 D->      4 MZB 29.0/ 4.3 H 117.80 0:02 4:19 110 9900 UNK   106"},
        {0, 18, "KSAN  A 176              6 MZB133.3/ 3.4 H 117.80 0:03 4:23 110 9900       106"},
        {1, 18, "KSAN  N3244/W11711        191   0 15E 176    6 0:03 4:23 110 9900    1 H   17 "},
        {2, 17, "-LTLN Specified lat/lon                                                       "},
        {3, 18, "KSAN  MZB133.3/ 3.4 117.80        176       0 176    6 0:03 4:23 110 9900    1"},
    };
    for (const auto& c : cases) {
        current_page = int16_t(c.page);
        route_redraw(0);
        EXPECT_EQ(route_page_key(KEY_PGDN), 1);
        EXPECT_EQ(route_page_key(KEY_PGDN), 1);
        EXPECT_EQ(line(c.line), c.text) << "page " << c.page << " line " << c.line;
    }
}

TEST_F(DisplayTest, DownScrollsByOneWaypointAndPageKeysMoveEighteen) {
    build_route();
    route_redraw(0);
    std::string first = line(1), second = line(2), eighteenth = line(18);
    for (int k = 0; k < 17; ++k) route_page_key(KEY_DOWN);
    EXPECT_EQ(route_cursor, 17);
    EXPECT_EQ(route_screen_line, 17);
    EXPECT_EQ(route_top, 0);
    EXPECT_EQ(line(1), first);

    // Down on line 18 scrolls: the second waypoint moves to the top line, the 19th
    // comes in at the bottom.
    route_page_key(KEY_DOWN);
    EXPECT_EQ(route_cursor, 18);
    EXPECT_EQ(route_screen_line, 17);
    EXPECT_EQ(route_top, 1);
    EXPECT_EQ(line(1), second);
    EXPECT_EQ(line(17), eighteenth);
    EXPECT_EQ(line(18).substr(0, 6), "FIM   ");

    // Up back to the top line and one more: scrolls down again.
    for (int k = 0; k < 18; ++k) route_page_key(KEY_UP);
    EXPECT_EQ(route_cursor, 0);
    EXPECT_EQ(route_top, 0);
    EXPECT_EQ(line(1), first);
    EXPECT_EQ(route_page_key(KEY_UP), 1);  // at waypoint 0 nothing happens
    EXPECT_EQ(route_cursor, 0);

    // PgDn moves 18 waypoints, the second one stops at the last.
    route_page_key(KEY_PGDN);
    EXPECT_EQ(route_cursor, 18);
    route_page_key(KEY_PGDN);
    EXPECT_EQ(route_cursor, route_count - 1);
    EXPECT_EQ(route_top, route_count - 18);
    EXPECT_EQ(line(18).substr(0, 6), "KSAN  ");
    route_page_key(KEY_PGUP);
    EXPECT_EQ(route_cursor, route_count - 19);
    EXPECT_EQ(route_screen_line, 0);
    route_page_key(KEY_PGUP);
    EXPECT_EQ(route_cursor, 0);
    EXPECT_EQ(line(1), first);
}

TEST_F(DisplayTest, WaypointNumberSkipsTopsOfClimb) {
    build_route();
    // Waypoints 0-4 are KSFO, SFO, OSI, **TOC, SJC.
    std::vector<int> numbers;
    for (int k = 0; k < 5; ++k) {
        numbers.push_back(route_wpt_number);
        route_page_key(KEY_DOWN);
    }
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3, 3, 4}));
    for (int k = 0; k < 5; ++k) route_page_key(KEY_UP);
    EXPECT_EQ(route_wpt_number, 1);
    // At the destination every real waypoint is counted.
    route_page_key(KEY_PGDN);
    route_page_key(KEY_PGDN);
    EXPECT_EQ(route_wpt_number, SAMPLE_ROUTE_LEN);

    // A redraw from another first waypoint starts the screen and the cursor there.
    route_redraw(5);
    EXPECT_EQ(route_cursor, 5);
    EXPECT_EQ(route_top, 5);
    EXPECT_EQ(route_wpt_number, 5);
    EXPECT_EQ(line(1).substr(0, 6), "KSJC  ");
    route_page_key(KEY_UP);
    EXPECT_EQ(route_wpt_number, 4);
    EXPECT_EQ(line(1).substr(0, 6), "SJC   ");
}

TEST_F(DisplayTest, VerboseModeShowsNineWaypointsOfTwoLines) {
    build_route();
    verbose_display = 1;
    route_redraw(0);
    EXPECT_EQ(line(1),
              "KSFO  A     031 D->        SFO211.0/ 0.1 L 115.80               9900 UNK    35");
    EXPECT_EQ(line(2),
              "San Francisco Intl   <NONE> N37 37 07.2 W122 22 30.0   0 H   13 UNK           ");
    EXPECT_EQ(line(7),
              "**TOC**         D->      2 **T                    0:01 0:07 142 9900 UNK    64");
    EXPECT_EQ(line(8),
              "*** TOP OF CLIMB ***        N37 23 23.3 W122 13 45.6     D 6500 UNK           ");
    EXPECT_EQ(line(17).substr(0, 6), "KMRY  ");
    EXPECT_EQ(line(18),
              "Monterey Peninsula   <NONE> N36 35 12.9 W121 50 30.9   0 H  257 UNK           ");

    // Down on the ninth waypoint scrolls by two lines.
    for (int k = 0; k < 9; ++k) route_page_key(KEY_DOWN);
    EXPECT_EQ(route_cursor, 9);
    EXPECT_EQ(route_screen_line, 8);
    EXPECT_EQ(route_top, 1);
    EXPECT_EQ(line(1).substr(0, 6), "SFO   ");
    EXPECT_EQ(line(17).substr(0, 6), "BSR   ");
    EXPECT_EQ(line(18).substr(0, 20), "BIG SUR VORTAC      ");

    // PgDn moves nine; at the end the Dest. RNAV of the points before the destination
    // is shown, the destination's is blank.
    route_page_key(KEY_PGDN);
    EXPECT_EQ(route_cursor, 18);
    route_page_key(KEY_PGDN);
    route_page_key(KEY_PGDN);
    EXPECT_EQ(route_cursor, route_count - 1);
    EXPECT_EQ(route_screen_line, 8);
    // Mission Bay is passed going down, 10.4 nm out from 1017 ft at 110 kt.
    EXPECT_EQ(line(14),
              "MISSION BAY VORTAC   117.80 N32 46 55.9 W117 13 31.5  62 C 3841 UNK 133.3/ 3.4");
    EXPECT_EQ(line(4),
              "VAN NUYS VOR-DME     113.10 N34 13 24.5 W118 29 30.0  62 D 6500 UNK 128.6/111 ");
    EXPECT_EQ(line(18),
              "San Diego Intl       <NONE> N32 44 00.8 W117 11 22.8   0 H   17               ");
}

TEST_F(DisplayTest, HighlightFollowsTheCursorAndColumn) {
    build_route();
    // Without a cruise altitude no cell warns of one (6500 ft eastbound would): every
    // cell not highlighted is in the text attribute.
    operating_altitude = 0;
    route_redraw(0);
    const uint8_t bar = uint8_t(route_window->attr[WIN_ATTR_BAR]);
    const uint8_t text = uint8_t(route_window->attr[WIN_ATTR_TEXT]);
    auto attrs = [](int x, int y, int n) {
        std::string a;
        for (int k = 0; k < n; ++k) a += char(screen_attr(x + k, 2 + y));
        return a;
    };
    EXPECT_EQ(attrs(1, 1, 6), std::string(6, char(bar)));  // " Wpt. " of line 1
    EXPECT_EQ(attrs(7, 1, 1), std::string(1, char(text)));

    EXPECT_EQ(route_page_key(KEY_LEFT), 1);  // nothing before column 0
    EXPECT_EQ(route_cur_column, 0);
    route_page_key(KEY_RIGHT);
    route_page_key(KEY_RIGHT);
    route_page_key(KEY_DOWN);
    EXPECT_EQ(route_cur_column, 2);
    EXPECT_EQ(attrs(1, 1, 6), std::string(6, char(text)));
    EXPECT_EQ(attrs(9, 1, 7), std::string(7, char(text)));
    EXPECT_EQ(attrs(9, 2, 7), std::string(7, char(bar)));  // To/From of line 2
    EXPECT_EQ(screen_text(9, 4, 7), "031/145");

    for (int k = 0; k < 20; ++k) route_page_key(KEY_RIGHT);
    EXPECT_EQ(route_cur_column, 13);  // the last column, TFuel
    EXPECT_EQ(attrs(74, 2, 5), std::string(5, char(bar)));

    // Keys that are not the page's go back to the key loop; so does Ins on a column
    // without an editor.
    EXPECT_EQ(route_page_key('a'), 0);
    EXPECT_EQ(route_page_key(KEY_F1), 0);
    EXPECT_EQ(route_page_key(KEY_INS), 0);

    // A redraw puts the cursor back on the first waypoint and column.
    route_redraw(0);
    EXPECT_EQ(route_cursor, 0);
    EXPECT_EQ(route_cur_column, 0);
    EXPECT_EQ(attrs(1, 1, 6), std::string(6, char(bar)));
}

TEST_F(DisplayTest, StatusLineShowsDirectAndSummedDistances) {
    title_window = win_open(1, 1, 3, 80, 5, 0);
    win_show(title_window);
    route_display_reset();
    route_window_open();
    build_route();
    EXPECT_EQ(screen_text(51, 1, 13), " 387.9/ 485.5");
    route_reset();
    route_redraw(0);
    EXPECT_EQ(screen_text(51, 1, 13), std::string(13, ' '));
    title_window = nullptr;
}

}  // namespace
