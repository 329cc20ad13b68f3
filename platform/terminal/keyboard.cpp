// Key codes from terminal input, and the scripted key queue of headless mode.
#include "platform/terminal/keyboard.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>

#include "platform/cp437.h"
#include "platform/terminal/terminal.h"

namespace {

// Scan codes of the letter keys, a to z.
constexpr uint8_t letter_scan[26] = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,
};

// Keys of the "ESC [ n ~" form, by n.
uint16_t tilde_key(int n) {
    switch (n) {
        case 1:
        case 7:
            return KEY_HOME;
        case 2:
            return KEY_INS;
        case 3:
            return KEY_DEL;
        case 4:
        case 8:
            return KEY_END;
        case 5:
            return KEY_PGUP;
        case 6:
            return KEY_PGDN;
        case 11:
            return KEY_F1;
        case 12:
            return KEY_F2;
        case 13:
            return KEY_F3;
        case 14:
            return KEY_F4;
        case 15:
            return KEY_F5;
        case 17:
            return KEY_F6;
        case 18:
            return KEY_F7;
        case 19:
            return KEY_F8;
        case 20:
            return KEY_F9;
        case 21:
            return KEY_F10;
        default:
            return 0;
    }
}

// Keys of the "ESC [ x" and "ESC O x" forms, by their final letter.
uint16_t letter_key(unsigned char c) {
    switch (c) {
        case 'A':
            return KEY_UP;
        case 'B':
            return KEY_DOWN;
        case 'C':
            return KEY_RIGHT;
        case 'D':
            return KEY_LEFT;
        case 'H':
            return KEY_HOME;
        case 'F':
            return KEY_END;
        case 'P':
            return KEY_F1;
        case 'Q':
            return KEY_F2;
        case 'R':
            return KEY_F3;
        case 'S':
            return KEY_F4;
        case 'Z':
            return KEY_SHIFT_TAB;
        default:
            return 0;
    }
}

// An escape sequence: bytes[0] is ESC, len >= 2.
int decode_escape(const unsigned char* b, size_t len, bool final, size_t* used) {
    unsigned char intro = b[1];
    if (intro == '[' || intro == 'O') {
        // The Linux console's F1-F5: ESC [ [ A .. E.
        if (intro == '[' && len >= 3 && b[2] == '[') {
            if (len < 4) return final ? (*used = 1, KEY_ESC) : -1;
            *used = 4;
            return b[3] >= 'A' && b[3] <= 'E' ? KEY_F1 + (b[3] - 'A') : 0;
        }
        // Parameters (digits and ';'), then a final byte in 0x40..0x7E.
        size_t i = 2;
        int n = 0;  // the first parameter; modifiers after ';' are not looked at
        bool first = true;
        while (i < len && (std::isdigit(b[i]) || b[i] == ';')) {
            if (b[i] == ';')
                first = false;
            else if (first && n < 1000)
                n = n * 10 + (b[i] - '0');
            ++i;
        }
        if (i == len) {
            if (!final) return -1;
            // Alt-O is the start of the SS3 sequences: alone, it is the key itself.
            if (intro == 'O' && len == 2) {
                *used = 2;
                return key_alt('O');
            }
            *used = 1;
            return KEY_ESC;
        }
        unsigned char f = b[i];
        *used = i + 1;
        if (f < 0x40 || f > 0x7E) return 0;
        if (f == '~') return n > 0 ? tilde_key(n) : 0;
        return letter_key(f);
    }
    if (intro == 0x1B) {
        *used = 1;
        return KEY_ESC;
    }
    uint16_t alt = key_alt(char(intro));
    if (alt) {
        *used = 2;
        return alt;
    }
    *used = 1;
    return KEY_ESC;
}

// A UTF-8 character starting at b[0] (>= 0x80), as its code-page-437 byte.
int decode_utf8(const unsigned char* b, size_t len, bool final, size_t* used) {
    char32_t cp = 0;
    int n = utf8_decode(std::string_view(reinterpret_cast<const char*>(b), len), 0, &cp);
    if (n < 0 && !final) return -1;
    if (n <= 0) {
        *used = 1;
        return '?';
    }
    *used = size_t(n);
    return unicode_to_cp437(cp);
}

struct keyboard_state {
    std::deque<uint16_t> script;
    std::string pending;  // terminal bytes not yet decoded
};
keyboard_state keys;

// How long the key after an Esc may take to arrive and still make an Alt key, in
// milliseconds: long enough for Esc and then the letter typed by hand, short enough that
// a lone Esc is not felt to wait. ESCDELAY (milliseconds, as curses reads it) changes it.
constexpr int ALT_DELAY_DEFAULT_MS = 300;
constexpr long ALT_DELAY_MAX_MS = 10000;

int alt_delay_ms() {
    static const int delay = [] {
        const char* text = std::getenv("ESCDELAY");
        if (!text || !*text) return ALT_DELAY_DEFAULT_MS;
        char* end = nullptr;
        long ms = std::strtol(text, &end, 10);
        if (*end != '\0' || ms < 0 || ms > ALT_DELAY_MAX_MS) return ALT_DELAY_DEFAULT_MS;
        return int(ms);
    }();
    return delay;
}

}  // namespace

uint16_t key_alt(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    if (std::isalpha(u)) return uint16_t(128 + letter_scan[std::tolower(u) - 'a']);
    if (u >= '1' && u <= '9') return uint16_t(128 + 0x78 + (u - '1'));
    if (u == '0') return uint16_t(128 + 0x81);
    return 0;
}

int key_decode(const unsigned char* b, size_t len, bool final, size_t* used) {
    *used = 0;
    if (len == 0) return -1;
    unsigned char c = b[0];
    if (c == 0x1B) {
        if (len == 1) {
            if (!final) return -1;
            *used = 1;
            return KEY_ESC;
        }
        return decode_escape(b, len, final, used);
    }
    if (c >= 0x80) return decode_utf8(b, len, final, used);
    *used = 1;
    if (c == 0x7F) return KEY_BACKSPACE;
    return c;
}

key_script_exhausted::key_script_exhausted()
    : std::runtime_error("the scripted keys ran out: the program waited for another key") {}

void key_script(std::initializer_list<uint16_t> codes) {
    keys.script.insert(keys.script.end(), codes);
}

void key_script_text(std::string_view text) {
    for (char c : text) keys.script.push_back(static_cast<unsigned char>(c));
}

size_t key_script_left() {
    return keys.script.size();
}

void key_script_reset() {
    keys.script.clear();
}

namespace {

// The next decoded key from the terminal; 0 when none is there within `wait_ms`.
int terminal_key(int wait_ms) {
    for (;;) {
        if (!keys.pending.empty()) {
            size_t used;
            auto* bytes = reinterpret_cast<const unsigned char*>(keys.pending.data());
            int code = key_decode(bytes, keys.pending.size(), false, &used);
            if (code < 0 && !term_read_bytes(keys.pending, alt_delay_ms())) {
                bytes = reinterpret_cast<const unsigned char*>(keys.pending.data());
                code = key_decode(bytes, keys.pending.size(), true, &used);
            }
            if (code >= 0) {
                keys.pending.erase(0, used);
                if (code > 0) return code;
            }
            continue;
        }
        if (!term_read_bytes(keys.pending, wait_ms)) return 0;
    }
}

}  // namespace

bool key_ready() {
    if (!term_active()) return !keys.script.empty();
    if (!keys.pending.empty()) return true;
    return term_read_bytes(keys.pending, 0);
}

uint16_t key_read() {
    if (!term_active()) {
        if (keys.script.empty()) throw key_script_exhausted();
        uint16_t k = keys.script.front();
        keys.script.pop_front();
        return k;
    }
    for (;;) {
        // Flushed again after a signal (a resize) woke the wait.
        term_flush();
        int code = terminal_key(-1);
        if (code > 0) return uint16_t(code);
    }
}

void key_wait() {
    if (!term_active()) {
        if (keys.script.empty()) throw key_script_exhausted();
        return;
    }
    while (!key_ready()) {
        term_flush();
        term_read_bytes(keys.pending, -1);
    }
}
