// The planner in a real terminal: tmux runs it, send-keys types, capture-pane reads.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "navdb/airway_format.h"
#include "navdb/record.h"

namespace {

std::string run(const std::string& command) {
  std::string out;
  if (std::FILE* p = ::popen(command.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    ::pclose(p);
  }
  return out;
}

std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// One tmux server of its own per test, with a plain shell in a pane of the given size.
class Tmux : public testing::Test {
 protected:
  void SetUp() override {
    if (run("command -v tmux").empty()) GTEST_SKIP() << "tmux is not installed";
    char dir[] = "/tmp/zelm_tmux_XXXXXX";
    ASSERT_NE(::mkdtemp(dir), nullptr);
    work = dir;
    socket = "zelm_test_" + std::to_string(::getpid()) + "_" +
             testing::UnitTest::GetInstance()->current_test_info()->name();
  }
  void TearDown() override {
    if (!socket.empty()) run(tmux() + " kill-server 2>/dev/null");
    if (!work.empty()) run("rm -rf '" + work + "'");
  }

  std::string tmux() const { return "tmux -L " + socket + " -f /dev/null"; }

  // A plain shell in a pane of the given size, its NAV_FILES on the test's database.
  void start(int columns, int lines) {
    run(tmux() + " new-session -d -x " + std::to_string(columns) + " -y " + std::to_string(lines) +
        " -c " + work + " 'env -i PATH=/usr/bin:/bin HOME=" + work + " NAV_FILES=" + work +
        "/ AIRWAY_FILES=" + work + "/ TERM=screen PS1=\"$ \" bash --norc --noprofile'");
    ASSERT_TRUE(wait_for("$"));
  }

  void type(const std::string& text) { run(tmux() + " send-keys -l '" + text + "'"); }
  void key(const std::string& name) { run(tmux() + " send-keys " + name); }

  std::vector<std::string> screen() { return split_lines(run(tmux() + " capture-pane -p")); }

  // Waits until some line holds `text`.
  bool wait_for(const std::string& text) {
    for (int i = 0; i < 200; ++i) {
      for (const auto& line : screen())
        if (line.find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

  std::string work;
  std::string socket;
  const std::string zelm = std::string(ZELM_BIN_DIR) + "/zelm";
};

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

std::string read_file(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

TEST_F(Tmux, PlannerShowsItsScreenAndAltXGivesTheShellBack) {
  ASSERT_TRUE(make_database(work, "V3.3.0 test data"));
  start(100, 30);
  type("printf \"alpha\\nbeta\\n\"; stty -g > before");
  key("Enter");
  ASSERT_TRUE(wait_for("beta"));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  auto before = screen();

  type(zelm + "; echo zelm-status=$?; stty -g > after");
  key("Enter");
  ASSERT_TRUE(wait_for("ZELM VX3.3.2"));
  ASSERT_TRUE(wait_for("F10/ADD"));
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
  EXPECT_EQ(shown[23].rfind("║ F1/HELP F2/SAVE F3/LOAD F4/AWY F5/RNAV F6/ENT F7/STRIP F9/MNT F10/ADD", 0),
            0u)
      << shown[23];
  EXPECT_NE(shown[22].find("Route functions"), std::string::npos);
  EXPECT_EQ(shown[22].rfind("╔═", 0), 0u);

  // Keys without a meaning change nothing; Ctrl-C only sets the break flag.
  key("9");
  key("C-c");
  key("C-z");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(screen(), shown);

  key("M-x");
  ASSERT_TRUE(wait_for("zelm-status=0"));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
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
  ASSERT_TRUE(wait_for("$ "));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(read_file(work + "/after"), read_file(work + "/before"));
  EXPECT_FALSE(read_file(work + "/before").empty());
}

TEST_F(Tmux, SmallTerminalIsRefusedWithExitStatusOne) {
  start(70, 20);
  type(zelm + "; echo zelm-status=$?");
  key("Enter");
  ASSERT_TRUE(wait_for("zelm-status="));
  std::string all;
  for (const auto& line : screen()) all += line + "\n";
  EXPECT_NE(all.find("needs a terminal of at least 80 x 25; this one has 70 x 20."), std::string::npos) << all;
  EXPECT_NE(all.find("zelm-status=1"), std::string::npos) << all;
}

TEST_F(Tmux, DataOfAnotherVersionIsRefusedOnTheShellScreen) {
  ASSERT_TRUE(make_database(work, "V3.2.2 old data"));
  start(100, 30);
  type(zelm + "; echo zelm-status=$?");
  key("Enter");
  ASSERT_TRUE(wait_for("zelm-status="));
  auto lines = screen();
  std::string all;
  for (const auto& line : lines) all += line + "\n";
  EXPECT_NE(all.find("FILE VERSIONS DO NOT MATCH\nzelm-status=0"), std::string::npos) << all;
  EXPECT_EQ(all.find("ZELM"), std::string::npos) << all;
}

TEST_F(Tmux, NoDatabaseIsRefusedWithTheReasonOnTheShellScreen) {
  start(100, 30);
  type(zelm + "; echo zelm-status=$?");
  key("Enter");
  ASSERT_TRUE(wait_for("zelm-status="));
  std::string all;
  for (const auto& line : screen()) all += line + "\n";
  EXPECT_NE(all.find("airfile.dat"), std::string::npos) << all;
  EXPECT_NE(all.find("FILE VERSIONS DO NOT MATCH\nzelm-status=0"), std::string::npos) << all;
}
