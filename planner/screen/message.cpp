// Messages into the top window, the error box and the yes/no question.
#include "planner/screen/message.h"

#include <algorithm>
#include <cctype>
#include <cstring>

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
        // it: only Ctrl-Z closes the box, so the prompt must be seen.
        const int room = box->width - 2 - int(std::strlen(CONTINUE_PROMPT));
        win_write_at(box, 1, 1, std::min(int(std::strlen(text)), room), text);
    }
    beep();
    // Without a box (no memory) the message cannot be shown, but the user must still
    // acknowledge it, and no other window may be closed in its place.
    if (box != nullptr) win_puts(box, CONTINUE_PROMPT);
    while (get_key() != KEY_CTRL_Z) {
    }
    if (box != nullptr) win_close(box);
}

int ask_yes_no(const char *question) {
    int n = static_cast<int>(std::strlen(question));
    window *box = win_open(1, 23, 3, n + 4, 0, 3);
    if (box == nullptr) return 0;
    win_show(box);
    win_puts_at(box, 1, 1, question);
    char answer[1];
    int count = read_field(1, n + 2, 1, answer);
    win_close(box);
    return count == 1 && std::toupper(static_cast<unsigned char>(answer[0])) == 'Y';
}

int16_t not_available(int16_t, int16_t) {
    error_box(NOT_AVAILABLE_TEXT);
    return 0;
}
