// Keyboard and the input field, driven by scripted keys and read back from the screen.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "planner/screen/input.h"
#include "test_input_fixture.h"

namespace {

// The field of every case: window co-ordinates (5, 2) of a window at the top-left
// corner, so screen column 5 of row 2.
constexpr int FIELD_X = 5;
constexpr int FIELD_Y = 2;

struct field_case {
    const char *name;
    std::vector<uint16_t> keys;
    int length;
    int result;
    const char *buffer;  // the first `length` bytes (result >= 0) or buffer[0] (result -1)
    const char *shown;   // the field's cells afterwards
    int cursor;          // text cursor column afterwards, from the field's start
    unsigned beeps;
};

std::vector<uint16_t> text_keys(const char *text, std::vector<uint16_t> tail) {
    std::vector<uint16_t> keys(text, text + std::strlen(text));
    keys.insert(keys.end(), tail.begin(), tail.end());
    return keys;
}

const field_case FIELD_CASES[] = {
    {"six_into_five", text_keys("ABCDEF", {KEY_ENTER}), 5, 5, "ABCDE", "ABCDE", 5, 1},
    {"enter_pads", text_keys("AB", {KEY_ENTER}), 5, 2, "AB   ", "AB   ", 5, 0},
    {"enter_alone", {KEY_ENTER}, 3, 0, "   ", "   ", 3, 0},
    {"lower_case_kept", text_keys("ab", {KEY_ENTER}), 3, 2, "ab ", "ab ", 3, 0},
    {"backspace", text_keys("AB", {KEY_BACKSPACE, 'C', KEY_ENTER}), 5, 2, "AC   ", "AC   ", 5, 0},
    {"del", text_keys("AB", {KEY_DEL, KEY_ENTER}), 5, 1, "A    ", "A    ", 5, 0},
    {"backspace_on_empty", {KEY_BACKSPACE, 'A', KEY_ENTER}, 3, 1, "A  ", "A  ", 3, 0},
    {"ctrl_u_then_type", text_keys("ABC", {KEY_CTRL_U, 'X', KEY_ENTER}), 5, 1, "X    ", "X    ", 5,
     0},
    {"ctrl_u_restores_dots", text_keys("ABC", {KEY_CTRL_U, KEY_ESC}), 5, -1, "\x1b", ".....", 0, 0},
    {"linefeed_ignored", {KEY_LINEFEED, 'A', KEY_LINEFEED, KEY_ENTER}, 3, 1, "A  ", "A  ", 3, 0},
    {"code_128_is_a_character", {128, KEY_ENTER}, 2, 1, "\x80 ", "\x80 ", 2, 0},
    {"up_leaves", text_keys("AB", {KEY_UP}), 5, -1, "\xc8", "AB...", 2, 0},
    {"down_leaves", {KEY_DOWN}, 5, -1, "\xd0", ".....", 0, 0},
    {"esc_leaves", {KEY_ESC}, 5, -1, "\x1b", ".....", 0, 0},
    {"ctrl_z_leaves", {KEY_CTRL_Z}, 5, -1, "\x1a", ".....", 0, 0},
    {"f1_leaves", {KEY_F1}, 5, -1, "\xbb", ".....", 0, 0},
    {"alt_x_leaves", {KEY_ALT_X}, 5, -1, "\xad", ".....", 0, 0},
    {"code_129_leaves", {129}, 5, -1, "\x81", ".....", 0, 0},
};

class ReadField : public HeadlessScreen, public ::testing::WithParamInterface<field_case> {};

TEST_P(ReadField, KeysGiveResultBufferAndScreen) {
    const field_case &c = GetParam();
    window *w = win_open(1, 1, 6, 30, 0, 0);
    ASSERT_NE(w, nullptr);
    win_show(w);
    for (uint16_t k : c.keys) key_script({k});

    char buffer[16];
    std::memset(buffer, '#', sizeof buffer);
    int result = read_field(FIELD_Y, FIELD_X, c.length, buffer);

    EXPECT_EQ(result, c.result);
    if (c.result >= 0) {
        EXPECT_EQ(std::string(buffer, c.length), c.buffer);
        EXPECT_EQ(buffer[c.length], '#') << "wrote past the field";
    } else {
        EXPECT_EQ(field_key(buffer), static_cast<unsigned char>(c.buffer[0]));
    }
    EXPECT_EQ(text(FIELD_X, FIELD_Y, c.length), c.shown);
    EXPECT_EQ(text(FIELD_X + c.length, FIELD_Y, 1), " ") << "wrote past the field";
    EXPECT_EQ(w->cursor_col, FIELD_X - 1 + c.cursor);
    EXPECT_EQ(w->cursor_row, FIELD_Y - 1);
    EXPECT_EQ(video_bell_count(), c.beeps);
    EXPECT_EQ(key_script_left(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadField, ::testing::ValuesIn(FIELD_CASES),
                         [](const auto &test_info) { return std::string(test_info.param.name); });

class Input : public HeadlessScreen {};

// After Ctrl-U the hardware cursor, where the next key is typed, is on the first dot.
TEST_F(Input, CtrlUPutsTheHardwareCursorOnTheFirstDot) {
    window *w = win_open(3, 4, 6, 30, 0, 0);  // screen corner (2, 3)
    win_show(w);
    key_script_text("ABC");
    key_script({KEY_CTRL_U});
    char buffer[5];
    EXPECT_THROW(read_field(2, 5, 5, buffer), key_script_exhausted);
    EXPECT_EQ(text(7, 5, 5), ".....");
    EXPECT_EQ(video_cursor_col(), 7);
    EXPECT_EQ(video_cursor_row(), 5);
}

// Row 0 leaves the cursor where it is, whatever the column says.
TEST_F(Input, RowZeroStartsAtTheCursor) {
    window *w = win_open(1, 1, 6, 30, 0, 0);
    win_show(w);
    win_goto(w, 3, 4);
    key_script({'Q', KEY_ENTER});
    char buffer[3];
    EXPECT_EQ(read_field(0, 20, 3, buffer), 1);
    EXPECT_EQ(text(3, 4, 3), "Q  ");
    EXPECT_EQ(text(20, 4, 3), "   ");
}

// The field goes into the top window, also when it is not at the screen's corner.
TEST_F(Input, FieldIsInTheTopWindow) {
    window *below = win_open(1, 1, 10, 40, 0, 0);
    win_show(below);
    window *top = win_open(11, 6, 4, 20, 0, 0);  // screen corner (10, 5)
    win_show(top);
    key_script({'Z', KEY_ENTER});
    char buffer[2];
    EXPECT_EQ(read_field(1, 2, 2, buffer), 1);
    EXPECT_EQ(text(12, 6, 2), "Z ");
    EXPECT_EQ(top->cursor_col, 3);
    EXPECT_EQ(below->cursor_col, 0);
}

}  // namespace
