// Automatic routing in a real terminal, on a copy of the sample database: a route typed
// with F6, F4 on its leg (the chain in the route window, the new total on the status
// line), then F5 on a long direct leg (the RNAV points in the window).
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/terminal/tmux_session.h"

namespace {

class Routing : public TmuxSession {
  protected:
    // A route of two fixes typed with F6; a route there before is given up unsaved.
    void new_route(const std::string& from, const std::string& to, const std::string& second,
                   const std::string& third) {
        key("F6");
        bool asked = false;
        ASSERT_TRUE(wait_until([&](const Screen& s) {
            asked = contains(s, "Route changed. Save it?");
            return asked || contains(s, " 1.  Fix:");
        }));
        if (asked) {
            type("n");
            key("Enter");
        }
        ASSERT_TRUE(wait_for(" 1.  Fix:"));
        enter(from, second);
        enter(to, third);
        key("Enter");
        ASSERT_TRUE(wait_gone("Route entry"));
    }
    // The two distances of the status line (direct, total).
    bool distances(double& direct, double& total) {
        const std::string status = row(1);
        const size_t slash = status.find('/', 50);
        return slash != std::string::npos && slash >= 6 &&
               std::sscanf(status.c_str() + slash - 6, "%lf/%lf", &direct, &total) == 2;
    }
};

// The route window's row of a waypoint: its identifier at the start of a row.
bool has_row(const std::vector<std::string>& shown, const std::string& ident) {
    for (size_t r = 2; r < shown.size() && r < 22; ++r)
        if (shown[r].compare(3, ident.size(), ident) == 0) return true;
    return false;
}

}  // namespace

TEST_F(Routing, F4ChainsVorsAndF5PlacesRnavPoints) {
    start_sample_planner();
    // The airways are flown at 9,000 ft.
    key("M-a");
    ASSERT_TRUE(wait_for("Operating altitude<"));
    enter("9000", "True airspeed(TAS)<");
    key("Enter");
    ASSERT_TRUE(wait_for("Cruise fuel burn<"));
    key("Enter");
    ASSERT_TRUE(wait_for("Alt  9000"));
    new_route("SFO", "LAS", " 2.  Fix or airway:", " 3.  Fix or airway:");
    ASSERT_TRUE(wait_for("LAS   V"));
    double direct = 0, total = 0;
    ASSERT_TRUE(distances(direct, total)) << row(1);
    EXPECT_NEAR(total, direct, 0.2);

    key("F4");
    ASSERT_TRUE(wait_for("OSI  *")) << dump(screen());
    const auto shown = screen();
    for (const char* ident : {"SFO  ", "OSI  *", "SAPID*", "SANTY*", "MOVER*", "SNS  *"})
        EXPECT_TRUE(has_row(shown, ident)) << ident << "\n" << dump(shown);
    double direct_after = 0, total_after = 0;
    ASSERT_TRUE(distances(direct_after, total_after)) << row(1);
    EXPECT_NEAR(direct_after, direct, 0.2);
    // The airways wind: the chain is longer than the direct leg.
    EXPECT_GT(total_after, direct + 50) << row(1);

    new_route("KSFO", "KLAS", " 2.  Fix:", " 3.  Fix:");
    ASSERT_TRUE(wait_for("KLAS  A"));
    key("F5");
    ASSERT_TRUE(wait_for("*RN")) << dump(screen());
    EXPECT_TRUE(wait_gone("Loading eligible navaids..."));

    quit_planner();
    ASSERT_TRUE(wait_for("zelm-status=0"));
}
