// A text cut into lines and words, as the flight layer's readers of free-form text
// (METARs, winds-aloft bulletins, the weight-and-balance file) take it. The views point
// into the text.
#pragma once

#include <cctype>
#include <string_view>
#include <vector>

// The lines of the text, without their '\n'; a last line needs none, and a text ending
// in '\n' has no empty line after it.
inline std::vector<std::string_view> text_lines(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        out.push_back(text.substr(pos, end - pos));
        pos = end + 1;
    }
    return out;
}

// The runs of the text between white space (as std::isspace has it), in order; none
// for a blank text.
inline std::vector<std::string_view> text_words(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        std::size_t start = i;
        while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        if (i > start) out.push_back(text.substr(start, i - start));
    }
    return out;
}
