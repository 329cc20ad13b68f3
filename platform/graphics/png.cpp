// PNG output through libpng's simplified interface, which reports errors in the image
// structure instead of jumping out of the caller, into a file_replacement.
#include "platform/graphics/png.h"

#include <png.h>

#include <cstring>
#include <vector>

#include "platform/files.h"

namespace {

// The message for a failed write. file_replacement's errors start with the file's
// name; the reason after it goes into the brackets.
std::string failure(const std::string& path, const std::string& error) {
    const std::string named = path + ": ";
    const bool prefixed = error.compare(0, named.size(), named) == 0;
    return path + ": cannot be written (" + (prefixed ? error.substr(named.size()) : error) + ")";
}

}  // namespace

std::string gr_write_png(const canvas& c, const std::string& path) {
    const std::vector<uint8_t> indices = gr_display_pixels(c);
    const auto colour_map = gr_palette_bytes();

    file_replacement out;
    std::string error;
    if (!out.open(path, &error)) return failure(path, error);
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = CANVAS_WIDTH;
    image.height = CANVAS_HEIGHT;
    image.format = PNG_FORMAT_RGB_COLORMAP;
    image.colormap_entries = CANVAS_COLOURS;
    const bool encoded = png_image_write_to_stdio(&image, out.stream(), 0, indices.data(),
                                                  CANVAS_WIDTH, colour_map.data()) != 0;
    if (!encoded) error = image.message;
    png_image_free(&image);
    // An abandoned replacement removes its temporary file and leaves the old one.
    if (!encoded) return failure(path, error);
    if (!out.commit(&error)) return failure(path, error);
    return "";
}
