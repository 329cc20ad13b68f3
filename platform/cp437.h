// Code page 437, the character set of the screen and of every character field, and its
// conversion to and from UTF-8, the character set of the terminal and of outside text.
//
// One table serves the presenter, the keyboard, the console text of the utilities and
// the importers. None of these calls fails: a character the code page lacks becomes '?'.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The Unicode code point of a code-page-437 byte as a screen glyph (0 and 32 blank).
char32_t cp437_to_unicode(uint8_t c);
// The code-page-437 byte of a code point as a glyph, or '?' when the code page lacks it.
uint8_t unicode_to_cp437(char32_t c);

// Appends the UTF-8 form of `cp` (below U+110000) to `out`.
void utf8_append(std::string& out, char32_t cp);

// Code-page-437 text as UTF-8. Bytes below 128 pass unchanged (line ends included)
// unless `controls_as_glyphs`, which shows bytes 1-31 and 127 as their screen glyphs.
std::string cp437_to_utf8(std::string_view text, bool controls_as_glyphs = false);

// The UTF-8 sequence starting at text[i]: its length (1-4) with the code point in `cp`;
// 0 when the bytes there are no valid sequence (a bad lead or continuation byte, an
// overlong form, beyond U+10FFFF); -1 when the text ends inside a sequence that is valid
// so far.
int utf8_decode(std::string_view text, std::size_t i, char32_t* cp);

// Outside text (UTF-8 where it is valid UTF-8, else Latin-1 byte by byte) as code page
// 437; a character the code page lacks, and any control character, becomes '?'.
std::string utf8_to_cp437(std::string_view text);
