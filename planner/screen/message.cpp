// Messages into the top window, the error box and the yes/no question.
#include "planner/screen/message.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "planner/screen/input.h"
#include "planner/screen/window.h"

void show_msg(int y, int x, int mode, const char *text) {
    if (y != 0 && x != 0) win_goto(nullptr, x, y);
    switch (mode) {
        case MSG_WRITE:
            win_puts(nullptr, text);
            break;
        case MSG_CLEAR_ALL:
            win_clear_eol(nullptr);
            win_puts(nullptr, text);
            win_clear_eos(nullptr);
            break;
        case MSG_CLEAR_LINE:
            win_clear_eol(nullptr);
            win_puts(nullptr, text);
            break;
        case MSG_BEEP:
            beep();
            beep();
            break;
        case MSG_NEWLINE:
            win_putc(nullptr, '\n');
            break;
        default:
            break;
    }
}

namespace {

const char CONTINUE_PROMPT[] = " <Ctl-Z to continue>";

}  // namespace

void error_box(const char *text) {
    window *box = win_open(1, 23, 3, 80, 0, 3);
    if (box != nullptr) {
        win_show(box);
        // A text too long for the line is cut before the prompt, not the prompt after
        // it: the prompt says how the box closes, so it must be seen.
        const int room = box->width - 2 - int(std::strlen(CONTINUE_PROMPT));
        win_write_at(box, 1, 1, std::min(int(std::strlen(text)), room), text);
    }
    beep();
    // Without a box (no memory) the message cannot be shown, but the user must still
    // acknowledge it, and no other window may be closed in its place.
    if (box != nullptr) win_puts(box, CONTINUE_PROMPT);
    // Ctrl-Z as the prompt says, and the keys a pilot tries first.
    for (;;) {
        const int key = get_key();
        if (key == KEY_CTRL_Z || key == KEY_ENTER || key == KEY_ESC || key == ' ') break;
    }
    if (box != nullptr) win_close(box);
}

int ask_yes_no_esc(const char *question) {
    int n = static_cast<int>(std::strlen(question));
    window *box = win_open(1, 23, 3, n + 4, 0, 3);
    if (box == nullptr) return 0;
    win_show(box);
    win_puts_at(box, 1, 1, question);
    char answer[1];
    int count = read_field(1, n + 2, 1, answer);
    win_close(box);
    if (count < 0 && field_key(answer) == KEY_ESC) return -1;
    return count == 1 && std::toupper(static_cast<unsigned char>(answer[0])) == 'Y' ? 1 : 0;
}

int ask_yes_no(const char *question) {
    return ask_yes_no_esc(question) == 1;
}

namespace {

// The messages left for the key loop.
std::vector<std::string> later_boxes;

}  // namespace

void error_box_later(const char *text) {
    later_boxes.emplace_back(text);
}

void show_later_boxes() {
    // A box may leave another (it does not today): take the list first.
    std::vector<std::string> shown;
    shown.swap(later_boxes);
    for (const std::string &text : shown) error_box(text.c_str());
}

void later_boxes_reset() {
    later_boxes.clear();
}
