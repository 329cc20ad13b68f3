// The keyboard as the planner sees it: one key code per key, as the PC BIOS gave it.
//
// A key that produces a character gives its code (1-255; Enter 13, Esc 27, Backspace 8,
// Del 127, Ctrl-letter 1-26). A key without a character gives 128 + its PC scan code
// (F1 187 ... F10 196, Up 200, Alt-X 173 ...). `key_decode` turns the bytes a terminal
// sends into these codes; it is pure so that the escape sequences can be tested.
//
// The key source is either the terminal (while the presenter runs, terminal.h) or, in
// headless mode, a scripted queue filled by tests. A headless `key_read` on an empty
// queue throws `key_script_exhausted`, so that a test whose script runs out fails with
// a clear message instead of hanging.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string_view>

// Keys without a character: 128 + PC scan code.
inline constexpr uint16_t KEY_F1 = 187;
inline constexpr uint16_t KEY_F2 = 188;
inline constexpr uint16_t KEY_F3 = 189;
inline constexpr uint16_t KEY_F4 = 190;
inline constexpr uint16_t KEY_F5 = 191;
inline constexpr uint16_t KEY_F6 = 192;
inline constexpr uint16_t KEY_F7 = 193;
inline constexpr uint16_t KEY_F8 = 194;
inline constexpr uint16_t KEY_F9 = 195;
inline constexpr uint16_t KEY_F10 = 196;
inline constexpr uint16_t KEY_HOME = 199;
inline constexpr uint16_t KEY_UP = 200;
inline constexpr uint16_t KEY_PGUP = 201;
inline constexpr uint16_t KEY_LEFT = 203;
inline constexpr uint16_t KEY_RIGHT = 205;
inline constexpr uint16_t KEY_END = 207;
inline constexpr uint16_t KEY_DOWN = 208;
inline constexpr uint16_t KEY_PGDN = 209;
inline constexpr uint16_t KEY_INS = 210;
inline constexpr uint16_t KEY_SHIFT_TAB = 143;

// Keys with a character.
inline constexpr uint16_t KEY_BACKSPACE = 8;
inline constexpr uint16_t KEY_TAB = 9;
inline constexpr uint16_t KEY_LINEFEED = 10;
inline constexpr uint16_t KEY_ENTER = 13;
inline constexpr uint16_t KEY_ESC = 27;
inline constexpr uint16_t KEY_DEL = 127;

// Ctrl-A is 1 ... Ctrl-Z is 26.
constexpr uint16_t key_ctrl(char letter) {
    return uint16_t((letter | 0x20) - 'a' + 1);
}
inline constexpr uint16_t KEY_CTRL_D = 4;
inline constexpr uint16_t KEY_CTRL_U = 21;
inline constexpr uint16_t KEY_CTRL_W = 23;
inline constexpr uint16_t KEY_CTRL_Y = 25;
inline constexpr uint16_t KEY_CTRL_Z = 26;

// Alt-letter and Alt-digit: 128 + the key's scan code (Alt-X 173); 0 for anything else.
uint16_t key_alt(char c);
inline constexpr uint16_t KEY_ALT_A = 158;
inline constexpr uint16_t KEY_ALT_C = 174;
inline constexpr uint16_t KEY_ALT_D = 160;
inline constexpr uint16_t KEY_ALT_E = 146;
inline constexpr uint16_t KEY_ALT_F = 161;
inline constexpr uint16_t KEY_ALT_G = 162;
inline constexpr uint16_t KEY_ALT_H = 163;
inline constexpr uint16_t KEY_ALT_I = 151;
inline constexpr uint16_t KEY_ALT_L = 166;
inline constexpr uint16_t KEY_ALT_M = 178;
inline constexpr uint16_t KEY_ALT_N = 177;
inline constexpr uint16_t KEY_ALT_O = 152;
inline constexpr uint16_t KEY_ALT_P = 153;
inline constexpr uint16_t KEY_ALT_Q = 144;
inline constexpr uint16_t KEY_ALT_R = 147;
inline constexpr uint16_t KEY_ALT_S = 159;
inline constexpr uint16_t KEY_ALT_T = 148;
inline constexpr uint16_t KEY_ALT_U = 150;
inline constexpr uint16_t KEY_ALT_V = 175;
inline constexpr uint16_t KEY_ALT_W = 145;
inline constexpr uint16_t KEY_ALT_X = 173;
inline constexpr uint16_t KEY_ALT_Y = 149;
inline constexpr uint16_t KEY_ALT_Z = 172;

// Decodes the first key in `len` bytes of terminal input. Returns the key code and sets
// *used to the bytes it took; returns -1 (with *used 0) when the bytes are the start of
// a longer sequence and more may follow. With `final` set the input is known to be
// complete (the Alt delay has passed): a lone ESC is Esc, and an unfinished sequence
// gives Esc for its first byte. A complete escape sequence that is no key of the PC
// keyboard (Shift-F11, a mouse report...) gives 0 for all its bytes; so does a NUL.
// The terminal's Backspace (127 or 8) gives Backspace 8 and its Delete key Del 127.
// UTF-8 characters become their code-page-437 code, or '?' when the code page lacks
// them.
int key_decode(const unsigned char* bytes, size_t len, bool final, size_t* used);

// True when a key is waiting (BIOS keyboard service 1). Never blocks.
bool key_ready();
// Waits for the next key and returns its code, never 0 (BIOS keyboard service 0). The
// screen is flushed first.
uint16_t key_read();

// Headless key queue for tests.
struct key_script_exhausted : std::runtime_error {
    key_script_exhausted();
};
void key_script(std::initializer_list<uint16_t> keys);
// Every character of `text` as its own key.
void key_script_text(std::string_view text);
// Keys still queued.
size_t key_script_left();
// Empties the queue.
void key_script_reset();

// Waits until a key is waiting and leaves it unread (DOS input-status service); the
// screen is flushed first. Headless, an empty queue throws key_script_exhausted.
void key_wait();
