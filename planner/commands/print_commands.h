// The print menu: the navigation log to the printer (Alt-P) or into "printlog.lst"
// (Alt-L), and a form feed to the printer ("Top-of-Page").
//
// The printer is the command in PRINTER (default "lp"), fed through a pipe that is
// closed after each job so that the job prints at once. A command that cannot be
// started, that stops reading, or that ends with a nonzero status is reported in an
// error box. "printlog.lst" in the current directory is replaced whole through a
// temporary file; a file that cannot be written is reported and the old one kept.
#pragma once

#include <cstdint>
#include <string>

inline constexpr char PRINT_LOG_FILE[] = "printlog.lst";

// Writes `text` to the printer command; "" or the message of what went wrong.
std::string print_to_printer(const std::string& text);

int16_t print_flight_plan(int16_t a = 0, int16_t b = 0);
int16_t plan_to_file(int16_t a = 0, int16_t b = 0);
int16_t print_top_of_page(int16_t a = 0, int16_t b = 0);
