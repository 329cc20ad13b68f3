// text.cpp - numbers, coordinates and code page 437 for navimport.
#include "utilities/navimport/text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace {

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Where from_chars starts on a token: after one leading '+', which it does not take.
// A '+' before a '-' gives a start from_chars refuses, so "+-5" is no number.
const char* number_start(std::string_view token) {
    const char* first = token.data();
    // The token must not be empty; both callers test that first. A lone "+" leaves an empty range,
    // which from_chars refuses.
    if (*first == '+' && (token.size() == 1 || token[1] != '-')) ++first;
    return first;
}

}  // namespace

std::vector<std::string_view> split_tokens(std::string_view line) {
    std::vector<std::string_view> tokens;
    split_tokens(line, &tokens);
    return tokens;
}

// The tokens are views into the text behind `line` and are valid only as long as it is.
void split_tokens(std::string_view line, std::vector<std::string_view>* tokens) {
    tokens->clear();
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && is_blank(line[i])) ++i;
        size_t start = i;
        while (i < line.size() && !is_blank(line[i])) ++i;
        if (i > start) tokens->push_back(line.substr(start, i - start));
    }
}

// Blanks inside the rest are kept: "a b  c d " with skip 2 gives "c d". A line with no more than
// `skip` tokens gives an empty view.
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
    // from_chars stops at the first character it cannot use, so "12x" succeeds with ptr short of
    // the end; a number too large for long sets ec.
    if (ec != std::errc() || ptr != token.data() + token.size()) return false;
    *value = v;
    return true;
}

bool parse_double(std::string_view token, double* value) {
    if (token.empty()) return false;
    const char* first = number_start(token);
    double v = 0;
    auto [ptr, ec] = std::from_chars(first, token.data() + token.size(), v);
    // from_chars also takes "inf" and "nan", which isfinite turns away.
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
    // A fifth whole digit is left unread and makes the end-of-token test below fail, which keeps
    // `whole` small.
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
            // Twelve digits also keep frac * 3600000 below 3.6e18, within int64_t. Later digits
            // are dropped but must still be digits.
            if (frac_digits < 12) {  // beyond 1e-12 degree nothing reaches a coordinate
                frac = frac * 10 + (token[i] - '0');
                scale *= 10;
                ++frac_digits;
            }
            ++i;
        }
    }
    // "5." and ".5" pass; an empty token, a lone sign and "." do not.
    if (i != token.size() || (whole_digits == 0 && frac_digits == 0)) return false;
    int64_t mas = whole * 3600000 + frac * 3600000 / scale;
    // Tested on the magnitude, before the sign: exactly 180 degrees is allowed, and its 648000000
    // fits int32_t.
    if (mas > int64_t{180} * 3600000) return false;
    // With west_positive "-122.5" stays at +441000000 and "122.5" becomes -441000000; without it
    // the sign follows the text.
    if (negative != west_positive) mas = -mas;
    *coord = static_cast<int32_t>(mas);
    return true;
}

std::string upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}
