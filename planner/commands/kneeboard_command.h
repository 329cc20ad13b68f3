// "Print to PDF" (Print menu): the kneeboard navigation log (planner/output/kneeboard.h)
// written as KNEEBOARD_PDF in the current directory, beside printlog.lst, replaced each
// time. The paper is half letter unless the environment's KNEEBOARD_PAPER names another
// (half-letter, a5, letter, a4); a name it does not know is reported and nothing is
// written. The message line says where the file went; a file that cannot be written
// is reported in an error box and any earlier one is kept.
#pragma once

#include <cstdint>

#include "planner/screen/command.h"

inline constexpr char KNEEBOARD_PDF[] = "kneeboard.pdf";

extern const cmd_entry cmd_print_to_pdf;
cmd_result print_to_pdf();
