// Video memory and the BIOS-like services on it.
#include "platform/terminal/video.h"

#include <algorithm>
#include <iterator>

#include "platform/terminal/terminal.h"

// Keeps the text screen as one row-major array of cells, beside a small private record of mode,
// cursor and bell count. Both scrolls clip their rectangle, move whole row segments inside the
// array, then blank the rows left over. Callers may also write the cells directly, so nothing here
// caches their contents.
uint16_t video_cells[SCREEN_CELLS];

namespace {

struct video_state {
    int mode = VIDEO_MODE_CO80;
    int cursor_row = 0;
    int cursor_col = 0;
    unsigned bells = 0;
};
video_state video;

// The screen starts blank, as a PC's does.
const bool blank_at_start = (video_reset(), true);

// The rectangle clipped to the screen; false when nothing of it is on the screen.
bool clip(int& top, int& left, int& bottom, int& right) {
    top = std::max(top, 0);
    left = std::max(left, 0);
    bottom = std::min(bottom, SCREEN_ROWS - 1);
    right = std::min(right, SCREEN_COLS - 1);
    return top <= bottom && left <= right;
}

void blank_row(int row, int left, int right, uint8_t attr) {
    // `right` is inclusive and std::fill's end is not, hence the + 1.
    std::fill(&video_cells[row * SCREEN_COLS + left], &video_cells[row * SCREEN_COLS + right + 1],
              make_cell(' ', attr));
}

void copy_row(int from, int to, int left, int right) {
    std::copy(&video_cells[from * SCREEN_COLS + left], &video_cells[from * SCREEN_COLS + right + 1],
              &video_cells[to * SCREEN_COLS + left]);
}

}  // namespace

int video_mode() {
    return video.mode;
}

void video_set_mode(int m) {
    if (m == VIDEO_MODE_BW80 || m == VIDEO_MODE_CO80 || m == VIDEO_MODE_MONO) video.mode = m;
}

void video_set_cursor(int row, int col) {
    video.cursor_row = row;
    video.cursor_col = col;
}

int video_cursor_row() {
    return video.cursor_row;
}
int video_cursor_col() {
    return video.cursor_col;
}

void video_scroll_up(int lines, uint8_t fill_attr, int top, int left, int bottom, int right) {
    if (!clip(top, left, bottom, right)) return;
    int rows = bottom - top + 1;
    // Counted on the clipped height; without this cap the blanking loop would start above `top`.
    if (lines <= 0 || lines >= rows) lines = rows;
    // Goes downwards so that each source row is read before it is overwritten: rows 0-4 by 2
    // copies 2, 3, 4 to 0, 1, 2, then blanks 3 and 4.
    for (int r = top; r + lines <= bottom; ++r) copy_row(r + lines, r, left, right);
    for (int r = bottom - lines + 1; r <= bottom; ++r) blank_row(r, left, right, fill_attr);
}

void video_scroll_down(int lines, uint8_t fill_attr, int top, int left, int bottom, int right) {
    if (!clip(top, left, bottom, right)) return;
    int rows = bottom - top + 1;
    if (lines <= 0 || lines >= rows) lines = rows;
    // Goes upwards for the same reason: rows 0-4 by 2 copies 2, 1, 0 to 4, 3, 2, then blanks 0 and
    // 1.
    for (int r = bottom; r - lines >= top; --r) copy_row(r - lines, r, left, right);
    for (int r = top; r < top + lines; ++r) blank_row(r, left, right, fill_attr);
}

void video_bell() {
    ++video.bells;
    term_bell();
}

unsigned video_bell_count() {
    return video.bells;
}

void video_reset() {
    std::fill(std::begin(video_cells), std::end(video_cells), BLANK_CELL);
    video = {};
}
