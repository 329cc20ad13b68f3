// The pick list on a real database: data files written through the record
// codecs, the index built with duplicate keys allowed (as the index rebuild
// does), then opened with ap_open like the planner does.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "navdb/index.h"
#include "navdb/navdb.h"
#include "navdb/path.h"
#include "navdb/record.h"
#include "planner/screen/input.h"
#include "planner/screen/picklist.h"
#include "test_input_fixture.h"
#include "tests/common/small_database.h"
#include "tests/common/temp_dir.h"

namespace {

namespace fs = std::filesystem;

nav_record make_record(const std::string &ident, const std::string &fac, const std::string &name,
                       char status = ' ') {
    nav_record r = nav_record_blank();
    r.status = status;
    field_set(r.ident, ident);
    field_set(r.fac, fac);
    field_set(r.name, name);
    field_set(r.city, "City of " + ident);
    field_set(r.state, "NY");
    field_set(r.country, "US");
    r.flags = NAV_FLAG_NFDC;
    return r;
}

// The pick window: screen corner (3, 3), lines from screen row 4, text from
// column 4.
constexpr int PICK_COL = 4;
constexpr int PICK_ROW = 4;

class PickList : public HeadlessScreen {
  protected:
    void SetUp() override {
        HeadlessScreen::SetUp();
        ap_reset();
    }

    void TearDown() override {
        ap_reset();
        unsetenv("NAV_FILES");
        HeadlessScreen::TearDown();
    }

    // Writes the four files for these records (intersection classes go to
    // intfile.dat) and opens the database in mode 1.
    void build(const std::vector<nav_record> &records) {
        std::vector<nav_record> navs, ints;
        for (const nav_record &r : records)
            (ap_class_in_airfile(r.fac[0]) ? navs : ints).push_back(r);
        test_common::open_written_database(dir_, navs, ints);
    }

    // Twenty-five identifiers beginning with "PG" (PGAA ... PGAY), one of them an
    // intersection, between neighbours that must not be listed.
    void build_pages() {
        std::vector<nav_record> records = {make_record("PF", "NDB", "Before")};
        for (int i = 0; i < 25; i++) {
            std::string ident = std::string("PGA") + char('A' + i);
            records.push_back(i == 4 ? make_record(ident, "I", "")
                                     : make_record(ident, "A",
                                                   "Field number " + std::to_string(i + 1) +
                                                       " with a long name"));
        }
        records.push_back(make_record("PH", "V", "After"));
        build(records);
    }

    // The identifier on listed line `line` (1-10), as "n. IDENT".
    static std::string listed(int line) { return text(PICK_COL, PICK_ROW + line - 1, 9); }

    test_common::temp_dir tmp_{"picklist"};
    const std::string dir_ = tmp_.path();
};

// Each page of the 25 "PG" matches, reached with as many Enters and read while
// the list waits for the next key (the script runs out there).
struct page_case {
    int enters;
    int lines;
    char first;  // fourth letter of the first identifier listed
    const char *prompt;
};

TEST_F(PickList, TwentyFiveMatchesGiveTenTenAndFive) {
    const page_case pages[] = {
        {0, 10, 'A', "Select by number, <CR> to try more"},
        {1, 10, 'K', "Select by number, <CR> to try more"},
        {2, 5, 'U', "Select by number, <CR> to quit"},
    };
    build_pages();
    for (const page_case &p : pages) {
        SCOPED_TRACE(p.enters);
        reset();
        for (int i = 0; i < p.enters; i++) key_script({KEY_ENTER});
        nav_record r;
        EXPECT_THROW(pick_record(r, "pg", 2), key_script_exhausted);
        EXPECT_EQ(text(3 + 15, 3, 40), "Multiple database hits -- Select desired");
        EXPECT_EQ(screen_attr(PICK_COL, PICK_ROW), 0x1E);
        for (int line = 1; line <= p.lines; line++) {
            std::string number = std::to_string(line) + ". ";
            std::string ident = std::string("PGA") + char(p.first + line - 1) + "  ";
            EXPECT_EQ(listed(line), (number + ident).substr(0, 9)) << line;
        }
        EXPECT_EQ(text(PICK_COL, PICK_ROW + p.lines, 40),
                  std::string(p.prompt) + std::string(40 - std::strlen(p.prompt), ' '));
        for (int row = PICK_ROW + p.lines + 1; row < PICK_ROW + 11; row++)
            EXPECT_EQ(text(PICK_COL, row, 60), std::string(60, ' ')) << row;
    }
}

TEST_F(PickList, LineShowsTheRecordFields) {
    build_pages();
    nav_record r;
    EXPECT_THROW(pick_record(r, "PG", 2), key_script_exhausted);
    EXPECT_EQ(text(PICK_COL, PICK_ROW, 62),
              "1. PGAA  A   Field number 1 with  City of PGAA         NY US  ");
    // The intersection: its class letter and a blank name and city.
    EXPECT_EQ(text(PICK_COL, PICK_ROW + 4, 62),
              "5. PGAE  I                                             NY US  ");
    EXPECT_EQ(text(PICK_COL, PICK_ROW + 9, 62),
              "10. PGAJ  A   Field number 10 with City of PGAJ         NY US ");
}

// Keys on the pick list: the record chosen (or none), and how many keys were
// refused.
struct choice_case {
    const char *name;
    std::vector<uint16_t> keys;
    int result;
    const char *ident;  // chosen, when result is 0
    unsigned beeps;
};

const choice_case CHOICE_CASES[] = {
    {"first_page_digit", {'3'}, AP_FOUND, "PGAC ", 0},
    {"zero_is_the_tenth", {'0'}, AP_FOUND, "PGAJ ", 0},
    {"second_page", {KEY_ENTER, '3'}, AP_FOUND, "PGAM ", 0},
    {"intersection", {'5'}, AP_FOUND, "PGAE ", 0},
    {"last_page_refuses_unlisted",
     {KEY_ENTER, KEY_ENTER, '6', '0', 'x', KEY_F1, '5'},
     AP_FOUND,
     "PGAY ",
     4},
    {"enter_on_last_page_gives_up", {KEY_ENTER, KEY_ENTER, KEY_ENTER}, AP_NOT_FOUND, nullptr, 0},
};

class PickChoice : public PickList, public ::testing::WithParamInterface<choice_case> {};

TEST_P(PickChoice, ChoosesAndPutsTheScreenBack) {
    const choice_case &c = GetParam();
    build_pages();
    window *w = win_open(1, 1, 25, 80, 0, 0);
    win_show(w);
    std::vector<uint16_t> before(video_cells, video_cells + SCREEN_CELLS);
    for (uint16_t k : c.keys) key_script({k});
    nav_record r;
    EXPECT_EQ(pick_record(r, "PG", 2), c.result);
    if (c.ident != nullptr) {
        EXPECT_EQ(field_view(r.ident), c.ident);
    }
    EXPECT_EQ(video_bell_count(), c.beeps);
    EXPECT_EQ(key_script_left(), 0u);
    EXPECT_EQ(win_top(), w);
    EXPECT_EQ(std::vector<uint16_t>(video_cells, video_cells + SCREEN_CELLS), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, PickChoice, ::testing::ValuesIn(CHOICE_CASES),
                         [](const auto &test_info) { return std::string(test_info.param.name); });

// Lookups that show no list: the result and the record returned at once.
struct direct_case {
    const char *text;
    int length;
    int result;
    const char *ident;
    const char *fac;
};

TEST_F(PickList, LookupsWithoutAList) {
    build({
        make_record("BN", "NDB", "Lone"),
        make_record("ST", "A", "Short"),
        make_record("STA", "A", "Three"),
        make_record("STABC", "A", "Five"),
        make_record("STB", "A", "After the five"),
        make_record("TWINS", "A", "Airport"),
        make_record("TWINS", "VDH", "Vor"),
        make_record("GONE", "A", "Deleted", 'd'),
        make_record("KEEP", "W", "Waypoint"),
    });
    const direct_case cases[] = {
        {"BN", 2, AP_FOUND, "BN   ", "NDB"},
        {"bn", 2, AP_FOUND, "BN   ", "NDB"},         // typed in lower case
        {"BNX", 3, AP_NOT_FOUND, nullptr, nullptr},  // no such beginning
        {"A", 1, AP_NOT_FOUND, nullptr, nullptr},
        {"Z", 1, AP_NOT_FOUND, nullptr, nullptr},  // beyond the last key
        {"KE", 2, AP_FOUND, "KEEP ", "W  "},       // an intersection-file record
        {"GO", 2, AP_DELETED, "GONE ", "A  "},
        {"TWINS", 5, AP_FOUND, "TWINS", nullptr},  // full identifier: never a list
        {"STABC", 5, AP_FOUND, "STABC", "A  "},
        {"STABCDEF", 8, AP_FOUND, "STABC", "A  "},  // more than five count as five
        {"STAXX", 5, AP_NOT_FOUND, nullptr, nullptr},
        {"STA", 3, AP_FOUND, "STA  ", "A  "},  // STABC ends the scan at once
    };
    for (const direct_case &c : cases) {
        SCOPED_TRACE(c.text);
        nav_record r;
        EXPECT_EQ(pick_record(r, c.text, c.length), c.result);
        if (c.ident != nullptr) {
            EXPECT_EQ(field_view(r.ident), c.ident);
        }
        if (c.fac != nullptr) {
            EXPECT_EQ(field_view(r.fac), c.fac);
        }
        EXPECT_EQ(win_top(), nullptr);
    }
}

// "S" is no identifier: every one that begins with it is listed, the five-character
// STABC and STB after it too. "ST" is an identifier: it gives ST alone, not STA.
TEST_F(PickList, APrefixListsEveryIdentifierAnIdentifierItself) {
    build({make_record("ST", "A", "Short"), make_record("STA", "A", "Three"),
           make_record("STABC", "A", "Five"), make_record("STB", "A", "After the five")});
    nav_record r;
    EXPECT_THROW(pick_record(r, "S", 1), key_script_exhausted);
    EXPECT_EQ(listed(1), "1. ST    ");
    EXPECT_EQ(listed(2), "2. STA   ");
    EXPECT_EQ(listed(3), "3. STABC ");
    EXPECT_EQ(listed(4), "4. STB   ");
    EXPECT_EQ(text(PICK_COL, PICK_ROW + 4, 30), "Select by number, <CR> to quit");
    win_reset();
    ASSERT_EQ(pick_record(r, "ST", 2), AP_FOUND);
    EXPECT_EQ(std::string(r.name, 5), "Short");
    EXPECT_EQ(win_top(), nullptr);
}

// Esc and Ctrl-C leave the list: nothing is chosen and the screen is as it was.
TEST_F(PickList, EscAndCtrlCLeaveTheList) {
    build({make_record("ST", "A", "Short"), make_record("STA", "A", "Three")});
    for (uint16_t key : {KEY_ESC, uint16_t(KEY_CTRL_C)}) {
        key_script({key});
        nav_record r;
        EXPECT_EQ(pick_record(r, "S", 1), AP_NOT_FOUND) << key;
        EXPECT_EQ(win_top(), nullptr);
        EXPECT_EQ(key_script_left(), 0u);
    }
}

// An airport and a VOR with one identifier are two hits; a chosen deleted
// record gives 2 with the record in the buffer.
TEST_F(PickList, SharedIdentifierAndDeletedChoice) {
    build({make_record("BOS", "A", "Logan"), make_record("BOS", "VOR", "Boston", 'd')});
    nav_record r;
    EXPECT_THROW(pick_record(r, "BOS", 3), key_script_exhausted);
    std::string fac1 = text(PICK_COL + 9, PICK_ROW, 3);
    std::string fac2 = text(PICK_COL + 9, PICK_ROW + 1, 3);
    ASSERT_TRUE((fac1 == "A  " && fac2 == "VOR") || (fac1 == "VOR" && fac2 == "A  "));
    char vor_line = fac1 == "VOR" ? '1' : '2';

    reset();
    key_script({uint16_t(vor_line)});
    EXPECT_EQ(pick_record(r, "BOS", 3), AP_DELETED);
    EXPECT_EQ(r.status, 'd');
    EXPECT_EQ(field_view(r.fac), "VOR");

    reset();
    key_script({uint16_t(vor_line == '1' ? '2' : '1')});
    EXPECT_EQ(pick_record(r, "BOS", 3), AP_FOUND);
    EXPECT_EQ(field_view(r.name).substr(0, 5), "Logan");
}

// A hundred records of one identifier fill more than one index block, so equal
// keys stand in the root and in the blocks on both sides of it. Every one is
// listed: ten full pages, the last ending with "<CR> to quit".
TEST_F(PickList, EveryEqualKeyIsListed) {
    std::vector<nav_record> records;
    for (int i = 0; i < 100; i++) records.push_back(make_record("DUP", "A", std::to_string(i)));
    records.push_back(make_record("DUQ", "A", "next"));
    build(records);
    for (int i = 0; i < 9; i++) key_script({KEY_ENTER});
    nav_record r;
    EXPECT_THROW(pick_record(r, "DUP", 3), key_script_exhausted);
    EXPECT_EQ(listed(10), "10. DUP  ");
    EXPECT_EQ(text(PICK_COL, PICK_ROW + 10, 30), "Select by number, <CR> to quit");

    // And each of the hundred names once.
    reset();
    std::vector<bool> seen(100, false);
    for (int page = 0; page < 10; page++) {
        for (int i = 0; i < page; i++) key_script({KEY_ENTER});
        EXPECT_THROW(pick_record(r, "DUP", 3), key_script_exhausted);
        for (int line = 0; line < 10; line++) {
            int name_col = PICK_COL + (line < 9 ? 13 : 14);
            int n = std::atoi(text(name_col, PICK_ROW + line, 3).c_str());
            ASSERT_TRUE(n >= 0 && n < 100);
            EXPECT_FALSE(seen[n]) << n;
            seen[n] = true;
        }
        reset();
    }
}

TEST_F(PickList, NoDatabaseGivesThree) {
    nav_record r;
    EXPECT_EQ(pick_record(r, "BO", 2), AP_NO_INDEX);
}

}  // namespace
