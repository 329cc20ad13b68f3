// Messages, the error box and the yes/no question, with scripted keys and screen
// read-back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "planner/screen/input.h"
#include "test_input_fixture.h"

namespace {

std::vector<uint16_t> screen_cells() {
    return std::vector<uint16_t>(video_cells, video_cells + SCREEN_CELLS);
}

// show_msg into a 4 x 10 interior full of '#', the cursor on its first cell.
struct msg_case {
    const char *name;
    int y, x, mode;
    const char *rows[4];
    int cursor_col, cursor_row;
    unsigned beeps;
};

const char FULL[] = "##########";
const char EMPTY[] = "          ";

const msg_case MSG_CASES[] = {
    {"write", 2, 3, MSG_WRITE, {FULL, "##Hi######", FULL, FULL}, 4, 1, 0},
    {"clear_all", 2, 3, MSG_CLEAR_ALL, {FULL, "##Hi      ", EMPTY, EMPTY}, 4, 1, 0},
    {"clear_line", 2, 3, MSG_CLEAR_LINE, {FULL, "##Hi      ", FULL, FULL}, 4, 1, 0},
    {"beep", 2, 3, MSG_BEEP, {FULL, FULL, FULL, FULL}, 2, 1, 2},
    {"newline", 2, 3, MSG_NEWLINE, {FULL, FULL, FULL, FULL}, 0, 2, 0},
    {"mode_4_nothing", 2, 3, 4, {FULL, FULL, FULL, FULL}, 2, 1, 0},
    {"row_0_stays", 0, 3, MSG_WRITE, {"Hi########", FULL, FULL, FULL}, 2, 0, 0},
    {"column_0_stays", 2, 0, MSG_WRITE, {"Hi########", FULL, FULL, FULL}, 2, 0, 0},
};

class ShowMsg : public HeadlessScreen, public ::testing::WithParamInterface<msg_case> {};

TEST_P(ShowMsg, WritesByMode) {
    const msg_case &c = GetParam();
    window *w = win_open(1, 1, 6, 12, 0, 0);
    win_show(w);
    for (int y = 1; y <= 4; y++) win_puts_at(w, 1, y, FULL);
    win_goto(w, 1, 1);

    show_msg(c.y, c.x, c.mode, "Hi");

    for (int row = 0; row < 4; row++) EXPECT_EQ(text(1, row + 1, 10), c.rows[row]) << row;
    EXPECT_EQ(w->cursor_col, c.cursor_col);
    EXPECT_EQ(w->cursor_row, c.cursor_row);
    EXPECT_EQ(video_bell_count(), c.beeps);
}

INSTANTIATE_TEST_SUITE_P(Cases, ShowMsg, ::testing::ValuesIn(MSG_CASES),
                         [](const auto &test_info) { return std::string(test_info.param.name); });

class Message : public HeadlessScreen {
  protected:
    // Something to cover: a window over the lower half of the screen whose interior
    // rows are full of 'a', 'b', ... 'j' (screen rows 14 to 23).
    window *background() {
        window *w = win_open(1, 14, 12, 80, 0, 1);
        win_show(w);
        for (int y = 1; y <= 10; y++)
            win_puts_at(w, 1, y, std::string(78, static_cast<char>('a' + y - 1)).c_str());
        return w;
    }
};

TEST_F(Message, ErrorBoxShowsTextAndWaits) {
    background();
    key_script({'x', KEY_F1, KEY_UP});
    // The script runs out while the box still waits: it swallowed all three keys.
    EXPECT_THROW(error_box("Route full"), key_script_exhausted);
    EXPECT_EQ(text(1, 23, 31), "Route full <Ctl-Z to continue> ");
    EXPECT_EQ(text(0, 22, 1), "\xda");
    EXPECT_EQ(text(79, 24, 1), "\xd9");
    EXPECT_EQ(screen_attr(1, 23), 0x4F);
    EXPECT_EQ(video_bell_count(), 1u);
}

TEST_F(Message, ErrorBoxTooLongIsCutBeforeItsPrompt) {
    // However long the text, the prompt that says how the box closes stays on the line.
    std::string long_text = std::string(70, 'x') + "TAIL";
    key_script({'q'});
    EXPECT_THROW(error_box(long_text.c_str()), key_script_exhausted);
    EXPECT_EQ(text(1, 23, 78), std::string(58, 'x') + " <Ctl-Z to continue>");
}

// Ctrl-Z, as the prompt says, and Enter, Esc and Space close the box; other keys are
// swallowed.
TEST_F(Message, ErrorBoxClosesOnCtrlZEnterEscOrSpace) {
    for (uint16_t closing : {KEY_CTRL_Z, KEY_ENTER, KEY_ESC, uint16_t(' ')}) {
        win_reset();
        window *w = background();
        std::vector<uint16_t> before = screen_cells();
        key_script_reset();
        key_script({'x', KEY_F1, 'y', closing, 'n'});
        error_box("Route full");
        EXPECT_EQ(key_script_left(), 1u) << closing;  // the key after is the caller's
        EXPECT_EQ(screen_cells(), before) << closing;
        EXPECT_EQ(win_top(), w);
    }
}

TEST_F(Message, AskYesNoShowsTheQuestionWithAOneCharacterField) {
    background();
    EXPECT_THROW(ask_yes_no("Really delete?"), key_script_exhausted);
    // Width n + 4: frame, question, blank, field, frame.
    EXPECT_EQ(text(0, 23, 19), "\xb3Really delete? .\xb3j");
    EXPECT_EQ(screen_attr(1, 23), 0x4F);
}

struct answer_case {
    const char *name;
    std::vector<uint16_t> keys;
    int result;
};

const answer_case ANSWER_CASES[] = {
    {"y", {'y', KEY_ENTER}, 1},
    {"Y", {'Y', KEY_ENTER}, 1},
    {"n", {'n', KEY_ENTER}, 0},
    {"enter_alone", {KEY_ENTER}, 0},
    {"esc", {KEY_ESC}, 0},
    {"other", {'x', KEY_ENTER}, 0},
    {"second_character_refused", {'y', 'n', KEY_ENTER}, 1},
    {"rubbed_out", {'y', KEY_BACKSPACE, KEY_ENTER}, 0},
};

class AskYesNo : public Message, public ::testing::WithParamInterface<answer_case> {};

TEST_P(AskYesNo, AnswerAndScreenBack) {
    window *w = background();
    std::vector<uint16_t> before = screen_cells();
    for (uint16_t k : GetParam().keys) key_script({k});
    EXPECT_EQ(ask_yes_no("Really delete?"), GetParam().result);
    EXPECT_EQ(key_script_left(), 0u);
    EXPECT_EQ(screen_cells(), before);
    EXPECT_EQ(win_top(), w);
}

INSTANTIATE_TEST_SUITE_P(Cases, AskYesNo, ::testing::ValuesIn(ANSWER_CASES),
                         [](const auto &test_info) { return std::string(test_info.param.name); });

}  // namespace
