// Keyboard and line input: every keystroke of the planner, the fixed-length input
// field, and (through message.h) the message line, the red error box and the yes/no
// question. Including this header gives the whole of it.
//
// A key code is one small integer: a key that produces a character gives its code
// (1-255 in code page 437; Enter 13, Esc 27, Backspace 8, Del 127, Ctrl-letter 1-26),
// a key without a character gives 128 + its PC scan code (F1 187 ... F10 196, Up 200,
// Alt-X 173); platform/terminal/keyboard.h names them. Codes 129-255 are the leaving keys of an
// input field.
//
// Rows and columns of read_field are window co-ordinates of the top window, row first.
// Every refused key is answered with beep(). All routines wait for the user and return;
// none keeps state between calls.
#pragma once

#include "planner/screen/message.h"
#include "platform/terminal/keyboard.h"  // the key names (KEY_ENTER, KEY_UP, ...)

// Waits until a key is pressed (the screen is brought up to date first) and returns its
// key code.
int get_key();

// Ctrl-C, as get_key_or_break gives it.
inline constexpr int KEY_CTRL_C = 3;

// As get_key, but Ctrl-C (which raises the break signal rather than arriving as a key)
// ends the wait too and gives KEY_CTRL_C. A break pressed before the call is not this
// wait's.
int get_key_or_break();

// Sounds the bell without touching the screen.
void beep();

// Reads an input field of exactly `length` characters into `buffer` (at least `length`
// bytes, or 1 when length is 0). When y is nonzero the top window's cursor first moves
// to (x, y). The field shows as dots; typed characters replace them.
//   Backspace / Del   erase the last character typed
//   Ctrl-U            erase everything typed
//   Enter             blank-fill the buffer to `length` (no NUL) and return the count
//                     of characters typed, 0 to `length`
//   Esc, Ctrl-Z, any code above 128
//                     store the code in buffer[0] and return -1 (see field_key)
// A character that does not fit is refused with beep(); line feed and code 0 are
// ignored.
int read_field(int y, int x, int length, char *buffer);

// The key that left a field for which read_field returned -1.
inline int field_key(const char *buffer) {
    return static_cast<unsigned char>(buffer[0]);
}
