// Showing a picture: choosing the output, the wait that Ctrl-C also ends, the way back.
#include "platform/graphics/show.h"

#include <poll.h>

#include <cstdlib>
#include <cstring>

#include "platform/break.h"
#include "platform/graphics/halfblock.h"
#include "platform/graphics/sixel.h"
#include "platform/terminal/keyboard.h"
#include "platform/terminal/terminal.h"

namespace {

bool use_sixel() {
    const char* choice = std::getenv("ZELM_CHART");
    if (choice && std::strcmp(choice, "sixel") == 0) return true;
    if (choice && std::strcmp(choice, "blocks") == 0) return false;
    return term_sixel_supported();
}

std::string picture_output(const canvas& c, const std::string& caption) {
    int rows = 0, cols = 0;
    term_size(rows, cols);
    std::string line = caption.substr(0, size_t(cols > 0 ? cols : 0));
    if (use_sixel()) {
        std::string sixel = gr_sixel(c);
        if (!sixel.empty()) return sixel + "\r\n" + line;
    }
    // The last row is the caption's.
    auto picture = gr_half_block_cells(c, cols, rows - 1);
    return gr_half_blocks(picture, 1) + "\x1b[" + std::to_string(rows) + ";1H" + line;
}

// Waits for a key or for the break flag; the key, or 0 for a break.
uint16_t wait_key_or_break() {
    if (!term_active()) return key_read();
    while (!break_flag) {
        if (key_ready()) return key_read();
        // A short nap between looks: the break interrupts it at once.
        ::poll(nullptr, 0, 30);
    }
    return 0;
}

}  // namespace

uint16_t gr_show_and_wait(const canvas& c, const std::string& caption) {
    // A Ctrl-C pressed before, while nothing was listening, is not this picture's.
    break_flag = 0;
    if (term_active()) term_picture_show(picture_output(c, caption));
    uint16_t key = wait_key_or_break();
    if (key == 0) break_flag = 0;
    term_picture_end();
    return key;
}
