// PNG output through libpng's simplified interface, which reports errors in the image
// structure instead of jumping out of the caller.
#include "platform/graphics/png.h"

#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

std::string gr_write_png(const canvas& c, const std::string& path) {
    const std::vector<uint8_t> indices = gr_display_pixels(c);
    const auto colour_map = gr_palette_bytes();

    std::string temp = path + ".XXXXXX";
    int fd = ::mkstemp(temp.data());
    if (fd < 0) return path + ": cannot be written (" + std::strerror(errno) + ")";
    // mkstemp makes the file private; a picture is as readable as any file the user makes.
    mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    std::FILE* out = ::fdopen(fd, "wb");
    if (!out) {
        int e = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        return path + ": cannot be written (" + std::strerror(e) + ")";
    }

    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = CANVAS_WIDTH;
    image.height = CANVAS_HEIGHT;
    image.format = PNG_FORMAT_RGB_COLORMAP;
    image.colormap_entries = CANVAS_COLOURS;
    bool written = png_image_write_to_stdio(&image, out, 0, indices.data(), CANVAS_WIDTH,
                                            colour_map.data()) != 0;
    std::string reason = written ? "" : image.message;
    png_image_free(&image);
    errno = 0;
    if (written && (std::fflush(out) != 0 || std::ferror(out) || ::fsync(fileno(out)) != 0)) {
        written = false;
        reason = std::strerror(errno ? errno : EIO);
    }
    if (std::fclose(out) != 0 && written) {
        written = false;
        reason = std::strerror(errno);
    }
    if (written && std::rename(temp.c_str(), path.c_str()) != 0) {
        written = false;
        reason = std::strerror(errno);
    }
    if (!written) {
        ::unlink(temp.c_str());
        return path + ": cannot be written (" + reason + ")";
    }
    return "";
}
