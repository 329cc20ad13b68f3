// The canvas on the terminal while the planner waits for a key.
//
// `gr_show_and_wait` shows the picture in place of the text screen: as sixel graphics
// when the terminal answers that it has them, else as half-block cells scaled to the
// terminal (halfblock.h), with `caption` on the line below the picture. The environment
// variable ZELM_CHART set to "sixel" or "blocks" chooses one of the two without asking
// the terminal. It then waits for a key or Ctrl-C and brings the text screen back as
// video memory holds it. Returns the key, or 0 when Ctrl-C ended the wait. The break
// flag is cleared before the wait (a Ctrl-C from before is not meant for the picture)
// and after it (the break was spent on leaving the picture).
//
// Headless nothing is shown and the key comes from the scripted queue.
#pragma once

#include <cstdint>
#include <string>

#include "platform/graphics/canvas.h"

uint16_t gr_show_and_wait(const canvas& c, const std::string& caption);
