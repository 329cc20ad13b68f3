// The planner in a real terminal: tmux runs it, send-keys types, capture-pane reads.
#include <signal.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "navdb/airway_format.h"
#include "navdb/record.h"
#include "tests/terminal/tmux_session.h"

namespace {

// One tmux server of its own per test, with a plain shell in a pane of the given size.
class Tmux : public TmuxSession {};

// A database of one record, the version record, indexed by navindex.
bool make_database(const std::string& dir, const char* version) {
    nav_record version_record{};
    std::memset(&version_record, ' ', sizeof version_record);
    std::memcpy(version_record.ident, "*****", 5);
    std::memcpy(version_record.fac, "A  ", 3);
    std::memcpy(version_record.name, version, std::strlen(version));
    version_record.freq = 0;
    version_record.runway = 0;
    version_record.flags = version_record.wx = version_record.source = 0;
    version_record.lat = version_record.lon = 0;
    version_record.var = 0;
    version_record.elev = 0;
    version_record.mtime = 0;
    uint8_t bytes[NAV_RECORD_SIZE];
    nav_record_encode(version_record, bytes);
    std::ofstream(dir + "/airfile.dat", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes), sizeof bytes);
    std::ofstream(dir + "/intfile.dat", std::ios::binary);
    // The planner also needs airway files: a structure without airways.
    awy_files no_airways;
    no_airways.nodes.resize(1);
    std::string error;
    if (!awy_write_files(dir, no_airways, &error)) return false;
    std::string command = "NAV_FILES=" + dir + "/ " + ZELM_BIN_DIR + "/navindex >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

}  // namespace

TEST_F(Tmux, PlannerShowsItsScreenAndAltXGivesTheShellBack) {
    ASSERT_TRUE(make_database(work, "V3.3.0 test data"));
    start(100, 30);
    type("printf \"alpha\\nbeta\\n\"; stty -g > before");
    key("Enter");
    // The prompt after "beta": stty has written its file.
    ASSERT_TRUE(wait_prompt_after("beta")) << dump(last_screen);
    auto before = screen();

    type(zelm + "; echo zelm-status=$?; stty -g > after");
    key("Enter");
    ASSERT_TRUE(wait_planner_screen()) << dump(last_screen);
    auto shown = screen();
    ASSERT_GE(shown.size(), 25u);

    // Row 1: the title centred over the 80 columns of the planner's screen.
    std::string title = shown[0].substr(0, 80);
    size_t first = title.find_first_not_of(' ');
    size_t last = title.find_last_not_of(' ');
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(title.compare(first, 12, "ZELM VX3.3.2"), 0) << title;
    EXPECT_LE(first - 1 > 78 - last ? first - 1 - (78 - last) : (78 - last) - (first - 1), 2u)
        << title;
    // Row 2: the status line; row 24: the key bar (UTF-8 frame characters).
    EXPECT_NE(shown[1].find("Rt <NEW>"), std::string::npos) << shown[1];
    EXPECT_EQ(shown[1].find("Fr "), 1u) << shown[1];
    EXPECT_EQ(shown[23].rfind(
                  "║ F1/HELP F2/SAVE F3/LOAD F4/AWY F5/RNAV F6/ENT F7/STRIP F9/MNT F10/ADD", 0),
              0u)
        << shown[23];
    EXPECT_NE(shown[22].find("Route functions"), std::string::npos);
    EXPECT_EQ(shown[22].rfind("╔═", 0), 0u);

    // Keys without a meaning change nothing; Ctrl-C only sets the break flag. The main
    // menu opened and closed after each proves the planner has read the keys before it.
    // (Ctrl-C makes the terminal drop input not yet read, so it goes alone.)
    auto menu_opens_and_closes = [&] {
        type("/");
        ASSERT_TRUE(wait_for("Airway operations")) << dump(last_screen);
        key("Escape");
        ASSERT_TRUE(wait_gone("Airway operations")) << dump(last_screen);
    };
    key("9");
    key("C-z");
    menu_opens_and_closes();
    key("C-c");
    menu_opens_and_closes();
    wait_until([&](const Screen& s) { return s == shown; });
    EXPECT_EQ(last_screen, shown) << dump(last_screen);

    key("M-x");
    // The prompt after the status: stty has written its file too.
    ASSERT_TRUE(wait_prompt_after("zelm-status=0")) << dump(last_screen);
    auto after = screen();
    // The shell's screen is back: the lines above the command are as they were, the
    // command line is completed, the status follows.
    size_t prompt = 0;
    for (size_t i = 0; i < before.size(); ++i)
        if (before[i] == "$") prompt = i;
    ASSERT_GT(prompt, 0u);
    ASSERT_GT(after.size(), prompt + 1);
    for (size_t i = 0; i < prompt; ++i) EXPECT_EQ(after[i], before[i]) << "line " << i;
    EXPECT_EQ(after[prompt], "$ " + zelm + "; echo zelm-status=$?; stty -g > after");
    EXPECT_EQ(after[prompt + 1], "zelm-status=0");
    for (const auto& line : after) EXPECT_EQ(line.find("ZELM"), std::string::npos) << line;
    // The terminal's mode is exactly what it was.
    EXPECT_EQ(read_file(work + "/after"), read_file(work + "/before"));
    EXPECT_FALSE(read_file(work + "/before").empty());
}

TEST_F(Tmux, SmallTerminalIsRefusedWithExitStatusOne) {
    start(70, 20);
    run_zelm();
    EXPECT_EQ(wait_exit_status(), 1) << dump(last_screen);
    std::string all = dump(screen());
    EXPECT_NE(all.find("needs a terminal of at least 80 x 25; this one has 70 x 20."),
              std::string::npos)
        << all;
    EXPECT_NE(all.find("zelm-status=1"), std::string::npos) << all;
}

TEST_F(Tmux, TerminalThatCannotPlaceTheCursorIsRefused) {
    ASSERT_TRUE(make_database(work, "V3.3.0 test data"));
    start(100, 30);
    type("TERM=dumb ");
    run_zelm();
    EXPECT_EQ(wait_exit_status(), 1) << dump(last_screen);
    std::string all = dump(screen());
    EXPECT_NE(all.find("the terminal type in TERM (dumb) cannot place the cursor."),
              std::string::npos)
        << all;
    EXPECT_EQ(all.find("ZELM"), std::string::npos) << all;
}

TEST_F(Tmux, DataOfAnotherVersionIsRefusedOnTheShellScreen) {
    ASSERT_TRUE(make_database(work, "V3.2.2 old data"));
    start(100, 30);
    run_zelm();
    ASSERT_NE(wait_exit_status(), -1) << dump(last_screen);
    std::string all = dump(screen());
    EXPECT_NE(all.find("FILE VERSIONS DO NOT MATCH\nzelm-status=0"), std::string::npos) << all;
    EXPECT_EQ(all.find("ZELM"), std::string::npos) << all;
}

TEST_F(Tmux, NoDatabaseIsRefusedWithTheReasonOnTheShellScreen) {
    start(100, 30);
    run_zelm();
    ASSERT_NE(wait_exit_status(), -1) << dump(last_screen);
    std::string all = dump(screen());
    EXPECT_NE(all.find("airfile.dat"), std::string::npos) << all;
    // No database is no version mismatch, and no success either.
    EXPECT_EQ(all.find("FILE VERSIONS DO NOT MATCH"), std::string::npos) << all;
    EXPECT_NE(all.find("zelm-status=1"), std::string::npos) << all;
}

namespace {

// A way the planner ends that is not its own choice, and what the shell sees after it.
struct forced_end {
    const char* name;
    int signal;          // sent to the running planner; 0 for none
    bool damaged_index;  // the index is cut short, so that start-up ends on a read error
    int status;          // the exit status the shell reports
    const char* shown;   // a text on the shell's screen afterwards, or null
};

class ForcedEnd : public TmuxSession, public testing::WithParamInterface<forced_end> {};

}  // namespace

TEST_P(ForcedEnd, GivesTheTerminalBackInItsMode) {
    const forced_end& c = GetParam();
    std::filesystem::copy(ZELM_SAMPLE_DB, work, std::filesystem::copy_options::recursive);
    if (c.damaged_index) std::filesystem::resize_file(work + "/airfile.ixx", 3000);
    start(100, 30);
    // The planner runs under the pid the file names, so that the test can signal it.
    type("stty -g > before; sh -c \"echo \\$\\$ > zelm.pid; exec " + zelm +
         "\"; echo zelm-status=$?; stty -g > after");
    key("Enter");
    if (c.signal) {
        ASSERT_TRUE(wait_planner_screen()) << dump(last_screen);
        std::string pid = read_file(work + "/zelm.pid");
        ASSERT_FALSE(pid.empty());
        ASSERT_EQ(::kill(pid_t(std::stoi(pid)), c.signal), 0);
    }
    EXPECT_EQ(wait_exit_status(), c.status) << dump(last_screen);
    ASSERT_TRUE(wait_prompt_after("zelm-status=" + std::to_string(c.status)));
    std::string all = dump(screen());
    // The shell's own screen is back: the command line stands, the planner's is gone.
    EXPECT_NE(all.find("$ stty -g > before;"), std::string::npos) << all;
    EXPECT_EQ(all.find("Route functions"), std::string::npos) << all;
    if (c.shown) {
        EXPECT_NE(all.find(c.shown), std::string::npos) << all;
    }
    EXPECT_EQ(read_file(work + "/after"), read_file(work + "/before"));
    EXPECT_FALSE(read_file(work + "/before").empty());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ForcedEnd,
    testing::Values(forced_end{"Terminate", SIGTERM, false, 128 + SIGTERM, nullptr},
                    forced_end{"Hangup", SIGHUP, false, 128 + SIGHUP, nullptr},
                    forced_end{"ReadError", 0, true, 1, "ERROR WHILE READING FILE"}),
    [](const testing::TestParamInfo<forced_end>& test_info) {
        return std::string(test_info.param.name);
    });
