// Control characters written as hex escapes.
#include "platform/text_escape.h"

#include <algorithm>

namespace {

// The length of the control character at text[i] (1 or 2 bytes), 0 when there is none.
std::size_t control_at(std::string_view text, std::size_t i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 32 || c == 127) return 1;
    // A C2 at the very end, or a byte 80 to 9F without C2 before it, is no control here, so
    // single-byte accented letters survive.
    if (c == 0xC2 && i + 1 < text.size()) {
        const auto next = static_cast<unsigned char>(text[i + 1]);
        if (next >= 0x80 && next <= 0x9F) return 2;
    }
    return 0;
}

}  // namespace

std::string text_escape(std::string_view text, std::size_t max_bytes) {
    static const char hex[] = "0123456789ABCDEF";
    // Strictly longer, so text[max_bytes] exists when the loop below reads it; the default npos
    // never cuts.
    const bool cut = text.size() > max_bytes;
    if (cut) {
        // Cut before a UTF-8 sequence rather than inside it.
        std::size_t n = max_bytes;
        while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
        // With C3 A9 and max_bytes 1, text[1] is a continuation byte, so n drops to 0 and only the
        // dots come out.
        text = text.substr(0, n);
    }
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = control_at(text, i);
        if (n == 0) {
            out += text[i++];
            continue;
        }
        // Both bytes of a C1 control are escaped: C2 85 becomes \xC2\x85.
        for (std::size_t k = 0; k < n; ++k, ++i) {
            const auto c = static_cast<unsigned char>(text[i]);
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    if (cut) out += "...";
    return out;
}

std::string text_escape_lines(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t start = 0; start < text.size();) {
        // Without a further '\n', find gives npos and min makes it the end of the text.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        out += text_escape(text.substr(start, end - start));
        if (end < text.size()) out += '\n';
        start = end + 1;
    }
    return out;
}

// Tab and '\n' count too, so text of several lines gives true.
bool text_has_controls(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i)
        if (control_at(text, i) != 0) return true;
    return false;
}
