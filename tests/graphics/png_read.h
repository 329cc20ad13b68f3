// Reads a PNG file back as RGB for the picture tests (libpng's simplified interface).
#pragma once

#include <png.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/graphics/canvas.h"

struct rgb_image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;  // 3 bytes a pixel, row by row
    gr_rgb at(int x, int y) const {
        size_t i = 3 * (size_t(y) * size_t(width) + size_t(x));
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};

// False (with `error` set) when the file is no readable PNG.
inline bool read_png(const std::string& path, rgb_image& image, std::string& error) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) {
        error = png.message;
        return false;
    }
    png.format = PNG_FORMAT_RGB;
    image.width = int(png.width);
    image.height = int(png.height);
    image.rgb.assign(PNG_IMAGE_SIZE(png), 0);
    if (!png_image_finish_read(&png, nullptr, image.rgb.data(), 0, nullptr)) {
        error = png.message;
        png_image_free(&png);
        return false;
    }
    return true;
}

// The canvas as it shows, in the same RGB form.
inline rgb_image canvas_rgb(const canvas& c) {
    rgb_image image;
    image.width = CANVAS_WIDTH;
    image.height = CANVAS_HEIGHT;
    for (int y = 0; y < CANVAS_HEIGHT; ++y)
        for (int x = 0; x < CANVAS_WIDTH; ++x) {
            gr_rgb p = gr_palette[gr_display_colour(c, x, y)];
            image.rgb.insert(image.rgb.end(), {p.r, p.g, p.b});
        }
    return image;
}

// Pixels whose colours differ.
inline int count_differences(const rgb_image& a, const rgb_image& b) {
    if (a.width != b.width || a.height != b.height) return -1;
    int n = 0;
    for (size_t i = 0; i + 2 < a.rgb.size(); i += 3)
        if (a.rgb[i] != b.rgb[i] || a.rgb[i + 1] != b.rgb[i + 1] || a.rgb[i + 2] != b.rgb[i + 2])
            ++n;
    return n;
}

// Each pixel as the number of the nearest PC colour: sixel colour registers are in whole
// percent, so a decoded colour can be one step off the palette's byte.
inline std::vector<uint8_t> nearest_colours(const rgb_image& image) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i + 2 < image.rgb.size(); i += 3) {
        int best = 0, best_d = 1 << 30;
        for (int k = 0; k < CANVAS_COLOURS; ++k) {
            int dr = image.rgb[i] - gr_palette[k].r, dg = image.rgb[i + 1] - gr_palette[k].g,
                db = image.rgb[i + 2] - gr_palette[k].b;
            int d = dr * dr + dg * dg + db * db;
            if (d < best_d) {
                best_d = d;
                best = k;
            }
        }
        out.push_back(uint8_t(best));
    }
    return out;
}

inline bool operator==(const gr_rgb& a, const gr_rgb& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}
