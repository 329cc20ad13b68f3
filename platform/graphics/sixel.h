// The canvas as sixel graphics: one complete device-control string (ESC P ... ESC \)
// of 640 x 480 pixels with the 16 PC colours as its colour registers, each pixel the
// colour it shows. Written at the cursor of a terminal that understands sixels, it draws
// the picture there. Empty when libsixel fails (out of memory).
#pragma once

#include <string>

#include "platform/graphics/canvas.h"

std::string gr_sixel(const canvas& c);
