// Configuration block: layout, defaults, PLOVANE.CFG save and load.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "formats/config.h"
#include "planner/commands/config_command.h"
#include "planner/commands/config_editor.h"
#include "tests/common/temp_dir.h"
#include "tests/screen/test_input_fixture.h"

namespace {

// Checks the configuration block as bytes, as a table of editable parameters and as the file
// PLOVANE.CFG. The settings are global variables: a test sets some, saves or writes raw bytes,
// changes or resets the globals, then loads and compares. This fixture points NAV_FILES at a
// temporary directory and resets the settings before and after a test, since both outlive a single
// test in the process. The ConfigBlock tests need no file and use no fixture.
class ConfigFileTest : public HeadlessScreen {
  protected:
    void SetUp() override {
        HeadlessScreen::SetUp();
        setenv("NAV_FILES", (dir_ + "/").c_str(), 1);
        config_reset();
    }
    void TearDown() override {
        unsetenv("NAV_FILES");
        config_reset();
        HeadlessScreen::TearDown();
    }
    // Saves without the screen: the reason for a failure goes into the test's message instead of a
    // box.
    static void save() {
        std::string error;
        EXPECT_TRUE(config_write(&error)) << error;
    }
    std::string file() const { return dir_ + "/PLOVANE.CFG"; }
    // Puts raw bytes in place, so that a test can load a file that config_write would not produce,
    // such as a short one.
    void write_file(const std::vector<uint8_t>& bytes) const {
        test_common::write_file(file(), std::string(bytes.begin(), bytes.end()));
    }
    std::vector<uint8_t> read_file() const {
        const std::string bytes = test_common::read_file(file());
        return {bytes.begin(), bytes.end()};
    }
    test_common::temp_dir tmp_{"config"};
    // Must stay below tmp_: members are initialised in the order of declaration, and this one
    // reads tmp_.
    const std::string dir_ = tmp_.path();
};

TEST(ConfigBlock, DefaultsInFileLayout) {
    // Numbers of two bytes are stored low byte first: 0x58, 0x02 is 0x0258 = 600, and 0xff, 0xff
    // is -1. The seven bytes of the N-number from offset 40 bring the block to 47.
    const uint8_t expected[CONFIG_BLOCK_SIZE] = {
        'M',  'A',  'R',  'K',  'E', 'R',     // marker
        0,    0,    0,    0,    0,            // vertex count, verbose, slant, perf, radar
        1,    1,    1,    1,                  // NDB, T, L, H VOR
        0,    0,    1,    0,    0,   1,       // ILS, auto-strip, airways, VORs, NDBs, strict
        1,    0,                              // 21 min_runway 1
        100,  0,                              // 23 force_wpt_distance 100
        0,                                    // 25 intersections
        0x58, 0x02,                           // 26 vor_table_size 600
        0xff, 0xff, 0xff, 0xff,               // 28, 30 default wind -1, -1
        40,   0,                              // 32 max_to_dest
        1,    1,    1,                        // MEA in strip, sanity, use MAA
        0,    0,                              // 37 current_page
        0,                                    // 39 strip boundaries
        '(',  'n',  'o',  'n',  'e', ')', 0,  // 40 N-number
    };
    config_reset();
    uint8_t bytes[CONFIG_BLOCK_SIZE];
    config_encode(config, bytes);
    for (size_t k = 0; k < CONFIG_BLOCK_SIZE; ++k)
        EXPECT_EQ(bytes[k], expected[k]) << "offset " << k;

    // Every field has its own bytes: a decode of a pattern encodes back to the pattern.
    uint8_t pattern[CONFIG_BLOCK_SIZE];
    // Steps of 7 modulo 256 do not repeat within 47 bytes, so a field read from or written to the
    // wrong offset shows. The first six bytes are not MARKER, yet must come back unchanged.
    for (size_t k = 0; k < CONFIG_BLOCK_SIZE; ++k) pattern[k] = uint8_t(k * 7 + 1);
    config_block b;
    config_decode(pattern, b);
    config_encode(b, bytes);
    EXPECT_EQ(0, std::memcmp(bytes, pattern, CONFIG_BLOCK_SIZE));
    // Bytes 4 and 11 make 2820: decoding takes the page as stored, and the limit on its range
    // applies at config_load.
    EXPECT_EQ(b.current_page, int16_t(pattern[37] | pattern[38] << 8));
    // Bytes 211 and 218 make 56019, which is -9517 as a signed 16-bit number, so the sign is
    // covered too.
    EXPECT_EQ(b.default_wind_speed, int16_t(pattern[30] | pattern[31] << 8));
}

// Pins rows by index, so a parameter inserted or moved in the table shows here. The values are
// pointers to the global settings themselves, and an entry with an empty name follows the last
// parameter.
TEST(ConfigBlock, EditorTable) {
    EXPECT_STREQ(config_params[0].name, "Display route verbose");
    EXPECT_EQ(config_params[0].value, &verbose_display);
    EXPECT_STREQ(config_params[26].name, "Display version");
    EXPECT_EQ(config_params[26].kind, CFG_INT_REDRAW);
    EXPECT_EQ(config_params[26].value, &current_page);
    EXPECT_STREQ(config_params[27].name, "N-number");
    EXPECT_EQ(config_params[27].kind, -7);
    EXPECT_STREQ(config_params[CONFIG_PARAM_COUNT].name, "");
}

TEST_F(ConfigFileTest, SaveWrites47BytesBeginningWithMarker) {
    // -12 is 0xfff4 in 16 bits, hence f4 at offset 30 and ff at 31.
    default_wind_speed = -12;
    save();
    std::vector<uint8_t> bytes = read_file();
    ASSERT_EQ(bytes.size(), CONFIG_BLOCK_SIZE);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 6), "MARKER");
    EXPECT_EQ(bytes[30], 0xf4);
    EXPECT_EQ(bytes[31], 0xff);

    // The reset puts the wind back to -1, so the -12 below can only come from the file.
    config_reset();
    config_load();
    EXPECT_EQ(default_wind_speed, -12);
}

// Loading without a file is no error: the values set by the reset in SetUp stand.
TEST_F(ConfigFileTest, MissingFileKeepsTheDefaults) {
    config_load();
    EXPECT_EQ(current_page, 0);
    EXPECT_EQ(vor_table_size, 600);
}

// "Save configuration" that cannot write: an error box with the reason, the old file (or
// what stands in its place) untouched, no temporary file left behind.
TEST_F(ConfigFileTest, SaveThatCannotWriteShowsTheReasonAndKeepsTheOldFile) {
    struct save_case {
        const char* what;
        std::string nav_files;
        const char* box;
    };
    std::vector<save_case> cases = {
        {"PLOVANE.CFG is a directory", dir_ + "/cfgdir/",
         "Configuration not saved: is a directory, not a data file"},
        {"a missing directory", dir_ + "/none/",
         "Configuration not saved: No such file or directory"},
    };
    // Permissions bind only other users than root.
    if (geteuid() != 0) {
        cases.push_back({"a read-only directory", dir_ + "/readonly/",
                         "Configuration not saved: Permission denied"});
    }
    namespace fs = std::filesystem;
    // Here the name of the file itself is taken by a directory, and one that is not empty.
    fs::create_directories(dir_ + "/cfgdir/PLOVANE.CFG");
    std::ofstream(dir_ + "/cfgdir/PLOVANE.CFG/kept") << "kept";
    fs::create_directories(dir_ + "/readonly");
    std::ofstream(dir_ + "/readonly/PLOVANE.CFG") << "old";
    // Without write permission no file can be created or renamed in the directory; the execute bit
    // still lets the old file be reached and read.
    fs::permissions(dir_ + "/readonly", fs::perms::owner_read | fs::perms::owner_exec);
    default_wind_speed = -12;
    for (const save_case& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        setenv("NAV_FILES", c.nav_files.c_str(), 1);
        // The box waits for Ctl-Z: the script runs out there.
        EXPECT_THROW(config_save(), key_script_exhausted);
        std::string box = text(1, 23, 78);
        // Cuts off the prompt that follows the message, so just the reason is compared.
        EXPECT_EQ(box.substr(0, box.find(" <Ctl-Z")), c.box);
    }
    EXPECT_FALSE(fs::exists(dir_ + "/none"));
    // Comparing the full list of names shows both that the old content is still there and that
    // nothing was added beside it.
    EXPECT_EQ(std::vector<std::string>{"kept"}, [&] {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_ + "/cfgdir/PLOVANE.CFG"))
            names.push_back(e.path().filename().string());
        return names;
    }());
    // The one entry is the PLOVANE.CFG directory; a temporary file left beside it would make two.
    EXPECT_EQ(1, std::distance(fs::directory_iterator(dir_ + "/cfgdir"), {}));
    std::ifstream old(dir_ + "/readonly/PLOVANE.CFG");
    EXPECT_EQ("old", std::string(std::istreambuf_iterator<char>(old), {}));
    // Gives the write permission back, without which the file inside could not be deleted with the
    // temporary directory.
    fs::permissions(dir_ + "/readonly", fs::perms::owner_all);

    // Where it can write: no box, the whole block in place.
    reset();
    setenv("NAV_FILES", (dir_ + "/").c_str(), 1);
    config_save();
    EXPECT_EQ(text(1, 23, 78).find("Ctl-Z"), std::string::npos);
    EXPECT_EQ(read_file().size(), CONFIG_BLOCK_SIZE);
}

TEST_F(ConfigFileTest, ShortFileChangesOnlyItsBytes) {
    std::vector<uint8_t> bytes(CONFIG_BLOCK_SIZE);
    config_encode(config_defaults(), bytes.data());
    bytes[7] = 1;   // verbose
    bytes[21] = 9;  // min_runway, low byte
    // The cut falls inside min_runway, at offsets 21 and 22: the low byte 9 comes from the file
    // and the high byte stays 0, which gives 9.
    bytes.resize(22);
    write_file(bytes);
    force_wpt_distance = 77;
    config_load();
    EXPECT_EQ(verbose_display, 1);
    EXPECT_EQ(min_runway, 9);
    EXPECT_EQ(force_wpt_distance, 77);  // beyond the file: as before
}

// Pages 0 to 4 load as stored, anything outside becomes 0.
TEST_F(ConfigFileTest, DisplayPageFromTheFile) {
    struct page_case {
        int16_t stored, loaded;
    };
    const page_case cases[] = {{3, 3}, {4, 4}, {0, 0}, {5, 0}, {-1, 0}, {32767, 0}};
    for (const page_case& c : cases) {
        SCOPED_TRACE(c.stored);
        config_reset();
        current_page = c.stored;
        save();
        // A value that no case expects, so a load that left the page alone would fail.
        current_page = 2;
        config_load();
        EXPECT_EQ(current_page, c.loaded);
        EXPECT_EQ(config_page(), c.loaded);
    }
    // A value put there by other means still never reaches the page table.
    current_page = 9;
    EXPECT_EQ(config_page(), 0);
}

TEST_F(ConfigFileTest, NNumberWithoutTerminatorIsKept) {
    std::vector<uint8_t> bytes(CONFIG_BLOCK_SIZE);
    config_encode(config_defaults(), bytes.data());
    // Seven characters fill offsets 40 to 46 and leave no room for a closing zero. Readers of
    // n_number must therefore bound its length, as strnlen does below.
    std::memcpy(&bytes[40], "N12345X", 7);
    write_file(bytes);
    config_load();
    EXPECT_EQ(std::string(n_number, strnlen(n_number, sizeof n_number)), "N12345X");
    save();
    // Saving again adds no terminator and cuts no character: the file is the same byte for byte.
    EXPECT_EQ(read_file(), bytes);
}

}  // namespace
