// text.cpp - numbers, coordinates and code page 437 for navimport.
#include "utilities/navimport/text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace {

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Unicode code points of code page 437's characters 128-255.
constexpr char32_t CP437_HIGH[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

char cp437_of(char32_t cp) {
    if (cp >= 0x20 && cp < 0x7F) return static_cast<char>(cp);
    for (int i = 0; i < 128; ++i) {
        if (CP437_HIGH[i] == cp) return static_cast<char>(128 + i);
    }
    return '?';
}

// Decodes one UTF-8 sequence at text[i]; 0 when the bytes there are no valid sequence.
int utf8_sequence(std::string_view text, size_t i, char32_t* cp) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char b0 = byte(i);
    int len = b0 >= 0xF0 && b0 < 0xF5 ? 4 : b0 >= 0xE0 ? 3 : b0 >= 0xC2 && b0 < 0xE0 ? 2 : 0;
    if (b0 >= 0xF5) len = 0;
    if (len == 0 || i + len > text.size()) return 0;
    char32_t v = b0 & (0x7F >> len);
    for (int k = 1; k < len; ++k) {
        unsigned char b = byte(i + k);
        if ((b & 0xC0) != 0x80) return 0;
        v = (v << 6) | (b & 0x3F);
    }
    if ((len == 3 && v < 0x800) || (len == 4 && v < 0x10000)) return 0;
    *cp = v;
    return len;
}

// Where from_chars starts on a token: after one leading '+', which it does not take.
// A '+' before a '-' gives a start from_chars refuses, so "+-5" is no number.
const char* number_start(std::string_view token) {
    const char* first = token.data();
    if (*first == '+' && (token.size() == 1 || token[1] != '-')) ++first;
    return first;
}

}  // namespace

std::vector<std::string_view> split_tokens(std::string_view line) {
    std::vector<std::string_view> tokens;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && is_blank(line[i])) ++i;
        size_t start = i;
        while (i < line.size() && !is_blank(line[i])) ++i;
        if (i > start) tokens.push_back(line.substr(start, i - start));
    }
    return tokens;
}

std::string_view rest_after_tokens(std::string_view line, int skip) {
    size_t i = 0;
    for (int t = 0; t < skip; ++t) {
        while (i < line.size() && is_blank(line[i])) ++i;
        while (i < line.size() && !is_blank(line[i])) ++i;
    }
    while (i < line.size() && is_blank(line[i])) ++i;
    size_t end = line.size();
    while (end > i && is_blank(line[end - 1])) --end;
    return line.substr(i, end - i);
}

bool parse_int(std::string_view token, long* value) {
    if (token.empty()) return false;
    const char* first = number_start(token);
    long v = 0;
    auto [ptr, ec] = std::from_chars(first, token.data() + token.size(), v);
    if (ec != std::errc() || ptr != token.data() + token.size()) return false;
    *value = v;
    return true;
}

bool parse_double(std::string_view token, double* value) {
    if (token.empty()) return false;
    const char* first = number_start(token);
    double v = 0;
    auto [ptr, ec] = std::from_chars(first, token.data() + token.size(), v);
    if (ec != std::errc() || ptr != token.data() + token.size() || !std::isfinite(v)) return false;
    *value = v;
    return true;
}

bool parse_degrees(std::string_view token, bool west_positive, int32_t* coord) {
    size_t i = 0;
    bool negative = false;
    if (i < token.size() && (token[i] == '-' || token[i] == '+')) negative = token[i++] == '-';
    int64_t whole = 0;
    int whole_digits = 0;
    while (i < token.size() && token[i] >= '0' && token[i] <= '9' && whole_digits < 4) {
        whole = whole * 10 + (token[i++] - '0');
        ++whole_digits;
    }
    int64_t frac = 0;
    int64_t scale = 1;
    int frac_digits = 0;
    if (i < token.size() && token[i] == '.') {
        ++i;
        while (i < token.size() && token[i] >= '0' && token[i] <= '9') {
            if (frac_digits < 12) {  // beyond 1e-12 degree nothing reaches a coordinate
                frac = frac * 10 + (token[i] - '0');
                scale *= 10;
                ++frac_digits;
            }
            ++i;
        }
    }
    if (i != token.size() || (whole_digits == 0 && frac_digits == 0)) return false;
    int64_t mas = whole * 3600000 + frac * 3600000 / scale;
    if (mas > int64_t{180} * 3600000) return false;
    if (negative != west_positive) mas = -mas;
    *coord = static_cast<int32_t>(mas);
    return true;
}

std::string to_cp437(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        unsigned char b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            out.push_back(cp437_of(b));
            ++i;
            continue;
        }
        char32_t cp = 0;
        int len = utf8_sequence(text, i, &cp);
        if (len == 0) {  // not UTF-8: a Latin-1 byte
            cp = b;
            len = 1;
        }
        out.push_back(cp437_of(cp));
        i += len;
    }
    return out;
}

std::string upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}
