// The print menu: the navigation log to the printer (Alt-P) or into "printlog.lst"
// (Alt-L), and a form feed to the printer ("Top-of-Page").
//
// The printer is the command in PRINTER (default "lp"), fed through a pipe that is
// closed after each job so that the job prints at once. A command that cannot be
// started, that stops reading, or that ends with a nonzero status is reported in an
// error box. "printlog.lst" in the current directory is replaced whole through a
// temporary file; a file that cannot be written is reported and the old one kept.
#pragma once

#include <string>

#include "planner/screen/command.h"

inline constexpr char PRINT_LOG_FILE[] = "printlog.lst";

// Writes `text` to the printer command; "" or the message of what went wrong.
std::string print_to_printer(const std::string& text);

extern const cmd_entry cmd_print_plan;
cmd_result print_flight_plan();
extern const cmd_entry cmd_plan_to_file;
cmd_result plan_to_file();
extern const cmd_entry cmd_top_of_page;
cmd_result print_top_of_page();
