// Keyboard and the fixed-length input field.
#include "planner/screen/input.h"

#include <poll.h>

#include "planner/screen/window.h"
#include "platform/break.h"
#include "platform/terminal/keyboard.h"
#include "platform/terminal/terminal.h"
#include "platform/terminal/video.h"

// Turns keystrokes into key codes and builds a fixed-length input field on them. The field draws
// in the top window and takes each key from get_key; only get_key_or_break looks at break_flag,
// which it clears on both sides of its wait.
int get_key() {
    return key_read();
}

int get_key_or_break() {
    if (!term_active()) return key_read();
    break_flag = 0;
    term_flush();
    while (!break_flag) {
        if (key_ready()) return key_read();
        // A short nap between looks: the break interrupts it at once.
        ::poll(nullptr, 0, 30);
    }
    // Lowered again so that later code polling the flag does not take this break for its own.
    break_flag = 0;
    return KEY_CTRL_C;
}

void beep() {
    video_bell();
}

// Puts a dot back on the last character typed and leaves the cursor on it.
static void unecho() {
    win_puts(nullptr, "\b.\b");
}

int read_field(int y, int x, int length, char *buffer) {
    if (y != 0) win_goto(nullptr, x, y);
    for (int i = 0; i < length; i++) win_putc(nullptr, '.');
    // As many backspaces as dots put the cursor back on the field's first cell.
    for (int i = 0; i < length; i++) win_putc(nullptr, '\b');

    int count = 0;
    for (;;) {
        win_sync_cursor();
        int key = get_key();
        switch (key) {
            case 0:
            case KEY_LINEFEED:
                break;
            case KEY_CTRL_U:
                // Only the count and the echo go back; erased characters stay in the buffer until
                // typed over or blanked by Enter.
                for (; count > 0; count--) unecho();
                break;
            case KEY_BACKSPACE:
            case KEY_DEL:
                if (count > 0) {
                    unecho();
                    count--;
                }
                break;
            case KEY_ENTER:
                // With length 5, typing AB leaves "AB" and three blanks but returns 2.
                for (int i = count; i < length; i++) {
                    buffer[i] = ' ';
                    win_putc(nullptr, ' ');
                }
                return count;
            case KEY_CTRL_Z:
            case KEY_ESC:
                buffer[0] = static_cast<char>(key);
                return -1;
            default:
                // Code 128 itself still counts as a character; a leaving key overwrites the first
                // one typed.
                if (key > 128) {
                    buffer[0] = static_cast<char>(key);
                    return -1;
                }
                if (count < length) {
                    win_putc(nullptr, static_cast<char>(key));
                    buffer[count++] = static_cast<char>(key);
                } else {
                    beep();
                }
                break;
        }
    }
}
