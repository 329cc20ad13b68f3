// The words of a line of text, as the flight layer's readers of free-form text (METARs,
// the weight-and-balance file) take them.
#pragma once

#include <cctype>
#include <string_view>
#include <vector>

// The runs of the text between white space (as std::isspace has it), in order; none
// for a blank text. The views point into `text`.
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
