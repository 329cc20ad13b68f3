// The canvas as a PNG file: 640 x 480, the 16 PC colours as its palette, each pixel the
// colour it shows (colour 0 as the background colour).
//
// The file is written whole to a temporary file beside it, flushed to the disk and then
// renamed over `path`, so a failure (full disk, no such directory, no permission)
// leaves any earlier file of that name as it was. Returns an empty text on success,
// else a message naming the file and the reason.
#pragma once

#include <string>

#include "platform/graphics/canvas.h"

std::string gr_write_png(const canvas& c, const std::string& path);
