// Text from data on its way out of the program: to a terminal, a log or a file another
// program reads. A control character there could move the cursor, retitle a window or
// end a line early, so every such text passes through here first.
//
// A control character is a byte below 32, DEL (127), or a C1 control (U+0080-U+009F)
// written in UTF-8 (C2 80 .. C2 9F). Everything else passes unchanged, so text in
// UTF-8, code page 437 or Latin-1 keeps its bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// `text` with each control character written as "\xNN" (its bytes in hex), and cut to
// `max_bytes` bytes of the input with "..." after it when it is longer.
std::string text_escape(std::string_view text, std::size_t max_bytes = std::string_view::npos);

// Text of several lines: text_escape of each line, the line ends ('\n') kept.
std::string text_escape_lines(std::string_view text);

// True when `text` holds a control character.
bool text_has_controls(std::string_view text);
