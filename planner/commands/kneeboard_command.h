// "Print to PDF" (Print menu): the kneeboard navigation log (planner/output/kneeboard.h)
// written as KNEEBOARD_PDF in the current directory, beside printlog.lst, replaced each
// time. The paper is half letter unless the environment's KNEEBOARD_PAPER names another
// (half-letter, a5, letter, a4); a name it does not know is reported and nothing is
// written. The message line says where the file went; a file that cannot be written
// is reported in an error box and any earlier one is kept.
#pragma once

#include <cstdint>

inline constexpr char KNEEBOARD_PDF[] = "kneeboard.pdf";

int16_t print_to_pdf(int16_t a = 0, int16_t b = 0);
