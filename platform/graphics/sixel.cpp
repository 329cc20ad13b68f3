// Sixel output through libsixel, with the canvas's own palette so that no colour is
// approximated: a picture of 16 colours needs no dithering.
#include "platform/graphics/sixel.h"

#include <sixel.h>

#include <vector>

namespace {

int append_output(char* data, int size, void* priv) {
    static_cast<std::string*>(priv)->append(data, size_t(size));
    return 0;
}

}  // namespace

std::string gr_sixel(const canvas& c) {
    // libsixel takes them as non-const buffers; it reads them only.
    std::vector<uint8_t> indices = gr_display_pixels(c);
    auto palette = gr_palette_bytes();

    std::string out;
    sixel_dither_t* dither = nullptr;
    sixel_output_t* output = nullptr;
    bool ok = SIXEL_SUCCEEDED(sixel_dither_new(&dither, CANVAS_COLOURS, nullptr)) &&
              SIXEL_SUCCEEDED(sixel_output_new(&output, append_output, &out, nullptr));
    if (ok) {
        sixel_dither_set_palette(dither, palette.data());
        sixel_dither_set_pixelformat(dither, SIXEL_PIXELFORMAT_PAL8);
        sixel_dither_set_diffusion_type(dither, SIXEL_DIFFUSE_NONE);
        sixel_output_set_encode_policy(output, SIXEL_ENCODEPOLICY_SIZE);
        ok = SIXEL_SUCCEEDED(
            sixel_encode(indices.data(), CANVAS_WIDTH, CANVAS_HEIGHT, 8, dither, output));
    }
    if (output) sixel_output_unref(output);
    if (dither) sixel_dither_unref(dither);
    if (!ok) out.clear();
    return out;
}
