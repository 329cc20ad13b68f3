// A route loaded from its file shows the headings of the log it was saved with: the
// file holds no side entries, so loading rebuilds the wind corrections.
#include <cstdio>
#include <string>
#include <vector>

#include "formats/route_file.h"
#include "planner/route/route_files.h"
#include "tests/route/display_fixture.h"

namespace {

TEST_F(DisplayTest, LoadedRouteShowsTheHeadingsOfItsLog) {
    build_route();
    const int16_t winds[][2] = {{270, 15}, {280, 20}, {300, 25}, {330, 30}, {50, 20}};
    for (int i = 0; i < route_count; ++i) {
        route_wpt[i].wind_dir = winds[i % 5][0];
        route_wpt[i].wind_speed = winds[i % 5][1];
    }
    navlog_compute();
    current_page = 1;
    route_redraw(0);
    std::vector<std::string> shown;
    for (int y = 1; y <= 18; ++y) shown.push_back(line(y));
    std::vector<side_entry> sides(route_side, route_side + route_count);
    ASSERT_NE(sides[3].wca, 0.0f);  // the winds correct the headings

    const std::vector<uint8_t> bytes = route_file_encode(route_wpt, route_count);
    const int count = route_count;
    route_reset();
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
    std::rewind(f);
    ASSERT_EQ(route_load(f), 0);
    std::fclose(f);
    ASSERT_EQ(route_count, count);
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(route_side[i].wca, sides[std::size_t(i)].wca, 1e-4);
    }
    // Cell for cell the page of the log, but for the '*' of the computed points: the
    // file does not hold the marks.
    route_redraw(0);
    for (int y = 1; y <= 18; ++y) {
        std::string was = shown[std::size_t(y - 1)];
        if (was.compare(0, 2, "**") == 0) was[5] = ' ';
        EXPECT_EQ(line(y), was) << y;
    }
}

}  // namespace
