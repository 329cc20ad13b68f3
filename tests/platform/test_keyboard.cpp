// Key decoding: terminal bytes to PC key codes, and the scripted key queue.
#include <gtest/gtest.h>

#include <string>

#include "platform/terminal/keyboard.h"

namespace {

struct decode_case {
    const char* bytes;
    int code;
    size_t used;
};

int decode(const std::string& s, bool final, size_t* used) {
    return key_decode(reinterpret_cast<const unsigned char*>(s.data()), s.size(), final, used);
}

}  // namespace

TEST(KeyDecode, XtermSequencesGivePcCodes) {
    const decode_case cases[] = {
        // Function keys: SS3 form for F1-F4, CSI n ~ for all, the Linux console form.
        {"\x1bOP", KEY_F1, 3},
        {"\x1bOQ", KEY_F2, 3},
        {"\x1bOR", KEY_F3, 3},
        {"\x1bOS", KEY_F4, 3},
        {"\x1b[11~", KEY_F1, 5},
        {"\x1b[12~", KEY_F2, 5},
        {"\x1b[13~", KEY_F3, 5},
        {"\x1b[14~", KEY_F4, 5},
        {"\x1b[15~", KEY_F5, 5},
        {"\x1b[17~", KEY_F6, 5},
        {"\x1b[18~", KEY_F7, 5},
        {"\x1b[19~", KEY_F8, 5},
        {"\x1b[20~", KEY_F9, 5},
        {"\x1b[21~", KEY_F10, 5},
        {"\x1b[[A", KEY_F1, 4},
        {"\x1b[[E", KEY_F5, 4},
        // Cursor keys in normal and application mode, and with a modifier.
        {"\x1b[A", KEY_UP, 3},
        {"\x1b[B", KEY_DOWN, 3},
        {"\x1b[C", KEY_RIGHT, 3},
        {"\x1b[D", KEY_LEFT, 3},
        {"\x1bOA", KEY_UP, 3},
        {"\x1bOD", KEY_LEFT, 3},
        {"\x1b[1;5A", KEY_UP, 6},
        {"\x1b[H", KEY_HOME, 3},
        {"\x1b[F", KEY_END, 3},
        {"\x1b[1~", KEY_HOME, 4},
        {"\x1b[4~", KEY_END, 4},
        {"\x1b[2~", KEY_INS, 4},
        {"\x1b[3~", KEY_DEL, 4},
        {"\x1b[5~", KEY_PGUP, 4},
        {"\x1b[6~", KEY_PGDN, 4},
        {"\x1b[Z", KEY_SHIFT_TAB, 3},
        // Alt is ESC and the key.
        {"\x1bx", KEY_ALT_X, 2},
        {"\x1bX", KEY_ALT_X, 2},
        {"\x1b"
         "a",
         KEY_ALT_A, 2},
        {"\x1b"
         "c",
         KEY_ALT_C, 2},
        {"\x1b"
         "d",
         KEY_ALT_D, 2},
        {"\x1b"
         "e",
         KEY_ALT_E, 2},
        {"\x1bp", KEY_ALT_P, 2},
        {"\x1bm", KEY_ALT_M, 2},
        {"\x1bw", KEY_ALT_W, 2},
        // Plain characters and control keys.
        {"\x04", KEY_CTRL_D, 1},
        {"\x1a", KEY_CTRL_Z, 1},
        {"\r", KEY_ENTER, 1},
        {"\n", KEY_LINEFEED, 1},
        {"\x7f", KEY_BACKSPACE, 1},
        {"\b", KEY_BACKSPACE, 1},
        {"A", 'A', 1},
        {"/", '/', 1},
        // UTF-8 to code page 437; a character it lacks becomes '?'.
        {"\xc3\xa9", 0x82, 2},
        {"\xc2\xb0", 0xF8, 2},
        {"\xe2\x82\xac", '?', 3},
        // An escape sequence that is no PC key is swallowed whole.
        {"\x1b[23~", 0, 5},
        {"\x1b[1;2P", KEY_F1, 6},
    };
    for (const auto& c : cases) {
        size_t used = 99;
        EXPECT_EQ(decode(c.bytes, false, &used), c.code) << testing::PrintToString(c.bytes);
        EXPECT_EQ(used, c.used) << testing::PrintToString(c.bytes);
    }
}

TEST(KeyDecode, TheFirstKeyOfSeveralIsTaken) {
    size_t used;
    EXPECT_EQ(decode("\x1b[AB", false, &used), KEY_UP);
    EXPECT_EQ(used, 3u);
    EXPECT_EQ(decode("\x1b\x1b[A", false, &used), KEY_ESC);
    EXPECT_EQ(used, 1u);
}

TEST(KeyDecode, UnfinishedSequencesWaitUntilTheDelayHasPassed) {
    for (const char* start : {"\x1b", "\x1b[", "\x1b[1", "\x1b[1;5", "\x1b[[", "\xc3"}) {
        size_t used = 99;
        EXPECT_EQ(decode(start, false, &used), -1) << testing::PrintToString(start);
        EXPECT_EQ(used, 0u);
        // Once no more bytes come, a lone ESC is Esc and the rest are keys of their own.
        int code = decode(start, true, &used);
        if (start[0] == '\x1b') {
            EXPECT_EQ(code, KEY_ESC) << testing::PrintToString(start);
            EXPECT_EQ(used, 1u);
        } else {
            EXPECT_EQ(code, '?');
        }
    }
}

TEST(KeyDecode, AltOIsNotMistakenForAFunctionKeyPrefix) {
    size_t used;
    EXPECT_EQ(decode("\x1bO", false, &used), -1);
    EXPECT_EQ(decode("\x1bO", true, &used), KEY_ALT_O);
    EXPECT_EQ(used, 2u);
}

TEST(KeyCodes, AltLettersAndDigitsAre128PlusTheirScanCode) {
    // The PC keyboard's rows: Q..P from scan code 0x10, A..L from 0x1E, Z..M from 0x2C.
    const char* rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    const int first_scan[] = {0x10, 0x1E, 0x2C};
    for (int r = 0; r < 3; ++r)
        for (int i = 0; rows[r][i]; ++i) EXPECT_EQ(key_alt(rows[r][i]), 128 + first_scan[r] + i);
    EXPECT_EQ(key_alt('1'), 128 + 0x78);
    EXPECT_EQ(key_alt('0'), 128 + 0x81);
    EXPECT_EQ(key_alt('.'), 0);
    EXPECT_EQ(key_ctrl('D'), 4);
    EXPECT_EQ(key_ctrl('z'), 26);
    EXPECT_EQ(KEY_F1, 187);
    EXPECT_EQ(KEY_F10, 196);
    EXPECT_EQ(KEY_UP, 200);
    EXPECT_EQ(KEY_INS, 210);
}

TEST(KeyScript, KeysComeInOrderAndRunningOutFails) {
    key_script_reset();
    EXPECT_FALSE(key_ready());
    key_script({KEY_F6});
    key_script_text("AB\r");
    EXPECT_TRUE(key_ready());
    EXPECT_EQ(key_script_left(), 4u);
    EXPECT_EQ(key_read(), KEY_F6);
    EXPECT_EQ(key_read(), 'A');
    EXPECT_EQ(key_read(), 'B');
    EXPECT_EQ(key_read(), KEY_ENTER);
    EXPECT_THROW(key_read(), key_script_exhausted);
}
