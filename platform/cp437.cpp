// Code page 437 and UTF-8.
#include "platform/cp437.h"

namespace {

// Code page 437 as the screen shows it.
constexpr char16_t cp437[256] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642,
    0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC, 0x0020, '!',    '"',    '#',
    '$',    '%',    '&',    '\'',   '(',    ')',    '*',    '+',    ',',    '-',    '.',    '/',
    '0',    '1',    '2',    '3',    '4',    '5',    '6',    '7',    '8',    '9',    ':',    ';',
    '<',    '=',    '>',    '?',    '@',    'A',    'B',    'C',    'D',    'E',    'F',    'G',
    'H',    'I',    'J',    'K',    'L',    'M',    'N',    'O',    'P',    'Q',    'R',    'S',
    'T',    'U',    'V',    'W',    'X',    'Y',    'Z',    '[',    '\\',   ']',    '^',    '_',
    '`',    'a',    'b',    'c',    'd',    'e',    'f',    'g',    'h',    'i',    'j',    'k',
    'l',    'm',    'n',    'o',    'p',    'q',    'r',    's',    't',    'u',    'v',    'w',
    'x',    'y',    'z',    '{',    '|',    '}',    '~',    0x2302, 0x00C7, 0x00FC, 0x00E9, 0x00E2,
    0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2,
    0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566,
    0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0,
    0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A,
    0x207F, 0x00B2, 0x25A0, 0x00A0,
};
// Checks three positions spread through the table. An entry dropped or doubled earlier on would
// shift these values, and a short list would silently end in zeros, which the test of 0xFF catches
// at compile time.
static_assert(cp437[0x7F] == 0x2302 && cp437[0xB0] == 0x2591 && cp437[0xFF] == 0x00A0,
              "code page 437 table out of place");

}  // namespace

char32_t cp437_to_unicode(uint8_t c) {
    return cp437[c];
}

// The inverse of cp437_to_unicode, found by searching the same table, so the two directions cannot
// drift apart. Printable ASCII is returned directly, without a search.
uint8_t unicode_to_cp437(char32_t u) {
    if (u >= 0x20 && u < 0x7F) return uint8_t(u);
    // Starts at 1 because byte 0 shows as a blank and would otherwise compete with the real space.
    // U+00B0 is found at 0xF8; U+007F is nowhere in the table, since byte 0x7F shows U+2302, so it
    // gives '?'.
    for (int i = 1; i < 256; ++i)
        if (i != 0x20 && cp437[i] == u) return uint8_t(i);
    return '?';
}

void utf8_append(std::string& out, char32_t u) {
    if (u < 0x80) {
        out += char(u);
    } else if (u < 0x800) {
        // The shift binds tighter than the |. For U+00B0 the high part is 2, giving 0xC2, and the
        // low six bits 0x30 give 0xB0.
        out += char(0xC0 | u >> 6);
        out += char(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
        out += char(0xE0 | u >> 12);
        out += char(0x80 | (u >> 6 & 0x3F));
        out += char(0x80 | (u & 0x3F));
    } else {
        out += char(0xF0 | u >> 18);
        out += char(0x80 | (u >> 12 & 0x3F));
        out += char(0x80 | (u >> 6 & 0x3F));
        out += char(0x80 | (u & 0x3F));
    }
}

std::string cp437_to_utf8(std::string_view text, bool controls_as_glyphs) {
    std::string out;
    // Only a starting size: a glyph grows to two or three bytes of UTF-8, and the string then
    // extends itself.
    out.reserve(text.size());
    for (char ch : text) {
        auto byte = static_cast<uint8_t>(ch);
        bool glyph = byte >= 0x80 || (controls_as_glyphs && (byte < 0x20 || byte == 0x7F));
        if (glyph)
            utf8_append(out, cp437_to_unicode(byte));
        else
            out += ch;
    }
    return out;
}

// Requires i < text.size(), as the lead byte is read without a check. *cp is written only when the
// result is positive.
int utf8_decode(std::string_view text, std::size_t i, char32_t* cp) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(i);
    if (lead < 0x80) {
        *cp = lead;
        return 1;
    }
    // 0xC0 and 0xC1 are left out because they could only begin overlong forms of ASCII, and 0xF5
    // upwards because they would pass U+10FFFF. A stray continuation byte also falls through to 0.
    int len = lead >= 0xF0 && lead < 0xF5   ? 4
              : lead >= 0xE0 && lead < 0xF0 ? 3
              : lead >= 0xC2 && lead < 0xE0 ? 2
                                            : 0;
    if (len == 0) return 0;
    // The mask keeps the payload bits of the lead byte. For E2 96 91, 0x7F >> 3 is 0x0F, which
    // leaves 2; the loop then makes 0x96 and finally 0x2591.
    char32_t v = lead & (0x7F >> len);
    for (int k = 1; k < len; ++k) {
        // Tested before each byte is read, so a bad byte that is present gives 0 and only a
        // sequence cut short gives -1.
        if (i + k >= text.size()) return -1;
        unsigned char b = byte(i + k);
        if ((b & 0xC0) != 0x80) return 0;
        v = (v << 6) | (b & 0x3F);
    }
    // Overlong three- and four-byte forms show only in the finished value. Two-byte forms need no
    // test here, because the lead range starts at 0xC2.
    if ((len == 3 && v < 0x800) || (len == 4 && (v < 0x10000 || v > 0x10FFFF))) return 0;
    *cp = v;
    return len;
}

std::string utf8_to_cp437(std::string_view text) {
    std::string out;
    // Each pass consumes at least one byte and adds exactly one, so the result never outgrows this
    // reservation.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        int len = utf8_decode(text, i, &cp);
        // Both 0 and -1 land here. Only the one byte is consumed, so decoding resumes at the next
        // byte: a lone 0xB0 is read as U+00B0 and becomes 0xF8.
        if (len <= 0) {  // not UTF-8: a Latin-1 byte
            cp = static_cast<unsigned char>(text[i]);
            len = 1;
        }
        uint8_t c = cp < 0x20 || (cp >= 0x7F && cp < 0xA0) ? '?' : unicode_to_cp437(cp);
        // A second filter is needed because the glyphs of the low bytes are ordinary characters
        // outside: U+263A maps to byte 1 and U+2302 to 0x7F, and both become '?' here.
        out += c < 0x20 || c == 0x7F ? '?' : char(c);  // no control byte in a field
        i += std::size_t(len);
    }
    return out;
}
