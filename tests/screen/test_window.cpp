// The window stack: cell routing, show and hide in any order, frames and titles,
// clamping, scrolling, attributes and whole-screen save.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "planner/screen/window.h"
#include "platform/memory.h"
#include "platform/terminal/terminal.h"
#include "platform/terminal/video.h"

namespace {

class Window : public testing::Test {
  protected:
    void SetUp() override {
        win_reset();
        video_reset();
        far_set_free(FAR_MEMORY_BUDGET);
        mono_display = 0;
    }
    void TearDown() override { win_reset(); }
};

// Every screen cell different: the character from the position, a varying attribute.
void fill_pattern() {
    for (int i = 0; i < SCREEN_CELLS; ++i)
        video_cells[i] = make_cell(uint8_t(33 + i % 90), uint8_t(i % 7 + 1));
}

std::vector<uint16_t> screen() {
    return {video_cells, video_cells + SCREEN_CELLS};
}

// The frame characters of a style in a row of width w: left corner, n horizontals,
// the text, horizontals, right corner.
std::string top_edge(int style, int n, const std::string& title, int width) {
    const uint8_t* c = border_styles[style];
    std::string s(1, char(c[0]));
    s += std::string(size_t(n), char(c[5])) + title;
    s += std::string(size_t(width - 1 - int(s.size())), char(c[5]));
    return s + char(c[1]);
}

}  // namespace

TEST_F(Window, CreatedHiddenWithFrameAndDefaultAttributes) {
    fill_pattern();
    auto before = screen();
    window* w = win_create(5, 3, 4, 10, 0);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(screen(), before);  // hidden: nothing on the screen yet
    EXPECT_EQ(w->left, 4);
    EXPECT_EQ(w->top, 2);
    EXPECT_EQ(w->attr[WIN_ATTR_BAR], 0xF0);
    win_show(w);
    EXPECT_EQ(screen_text(4, 2, 10), top_edge(0, 0, "", 10));
    EXPECT_EQ(screen_text(4, 3, 10), "\xB3        \xB3");
    EXPECT_EQ(screen_text(4, 5, 10), "\xC0" + std::string(8, '\xC4') + "\xD9");
    EXPECT_EQ(screen_attr(5, 3), 0x0F);
    win_close(w);
    EXPECT_EQ(screen(), before);
    EXPECT_EQ(far_free_bytes(), FAR_MEMORY_BUDGET);
}

TEST_F(Window, PositionAndSizeAreClampedToTheScreen) {
    struct {
        int column, row, height, width;
        int left, top, h, w;
    } cases[] = {
        {1, 1, 30, 100, 0, 0, 25, 80},
        {75, 20, 10, 10, 70, 15, 10, 10},  // column 71, row 16
        {0, 0, 3, 10, 0, 0, 3, 10},
        {80, 25, 3, 80, 0, 22, 3, 80},
    };
    for (const auto& c : cases) {
        window* w = win_create(c.column, c.row, c.height, c.width, 1);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->left, c.left);
        EXPECT_EQ(w->top, c.top);
        EXPECT_EQ(w->height, c.h);
        EXPECT_EQ(w->width, c.w);
        win_close(w);
    }
}

TEST_F(Window, TitlesAreCentredOrCut) {
    struct {
        const char* title;
        int n;  // horizontals before the title
        const char* shown;
    } cases[] = {
        {"", 0, ""},
        {"ABC", 7, "ABC"},    // (18 - 3) / 2
        {"ABCD", 7, "ABCD"},  // (18 - 4) / 2
        {"ABCDEFGHIJKLMNOPQR", 0, "ABCDEFGHIJKLMNOPQR"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", 0, "ABCDEFGHIJKLMNOPQR"},  // cut at the frame
    };
    for (const auto& c : cases) {
        window* w = win_open(1, 1, 3, 20, 1, 1);
        win_set_title(w, c.title);
        win_show(w);
        EXPECT_EQ(screen_text(0, 0, 20), top_edge(1, c.n, c.shown, 20)) << c.title;
        if (*c.title) {
            EXPECT_EQ(screen_attr(1 + c.n, 0), 0x39);  // title attribute of scheme 1
            EXPECT_EQ(screen_attr(c.n, 0), 0x73);      // border attribute
        }
        win_close(w);
    }
}

TEST_F(Window, HidingAWindowBelowAShownOneRestoresWhatItCovered) {
    fill_pattern();
    auto original = screen();
    window* a = win_open(1, 1, 10, 30, 0, 0);
    win_show(a);
    win_puts_at(a, 1, 1, "lower window text");
    window* b = win_open(20, 5, 10, 30, 1, 2);
    win_show(b);
    win_puts_at(b, 1, 1, "upper");
    auto b_cells = [&] {
        std::vector<uint16_t> v;
        for (int y = 0; y < b->height; ++y)
            for (int x = 0; x < b->width; ++x)
                v.push_back(video_cells[(b->top + y) * 80 + b->left + x]);
        return v;
    };
    auto b_before = b_cells();

    win_hide(a);
    // The upper window looks as it did; everywhere else the original screen is back.
    EXPECT_EQ(b_cells(), b_before);
    for (int r = 0; r < SCREEN_ROWS; ++r)
        for (int c = 0; c < SCREEN_COLS; ++c) {
            bool under_b =
                c >= b->left && c < b->left + b->width && r >= b->top && r < b->top + b->height;
            if (!under_b) {
                EXPECT_EQ(video_cells[r * 80 + c], original[r * 80 + c]) << r << "," << c;
            }
        }
    // Under the upper window too: what it covers is the original screen now.
    win_hide(b);
    EXPECT_EQ(screen(), original);

    // The hidden lower window kept its contents.
    win_show(a);
    EXPECT_EQ(screen_text(1, 1, 17), "lower window text");
    win_close_all();
    EXPECT_EQ(screen(), original);
    EXPECT_EQ(win_top(), nullptr);
}

TEST_F(Window, WritingIntoACoveredWindowAppearsWhenTheCoverGoes) {
    window* a = win_open(1, 1, 10, 40, 0, 0);
    win_show(a);
    window* b = win_open(21, 6, 8, 30, 0, 3);
    win_show(b);
    auto covered = screen();
    // Row 7 of a, from column 15 to 34: the part from screen column 20 on lies under b.
    win_puts_at(a, 15, 7, "0123456789ABCDEFGHIJ");
    EXPECT_EQ(screen_text(15, 7, 5), "01234");
    for (int c = 20; c < 40; ++c) EXPECT_EQ(video_cells[7 * 80 + c], covered[7 * 80 + c]);
    win_close(b);
    EXPECT_EQ(screen_text(15, 7, 20), "0123456789ABCDEFGHIJ");
    EXPECT_EQ(screen_attr(30, 7), 0x1B);
    // Reading a covered cell finds the window's own cell, not the cover's.
    win_show(b = win_open(21, 6, 8, 30, 0, 3));
    EXPECT_EQ(cell_char(win_get_cell(a, 30, 7)), 'F');
}

TEST_F(Window, NewlineOnTheLastLineScrollsTheSameOnBothPaths) {
    // Fast path: the window is on top. Cell path: another window is shown above it.
    std::vector<uint16_t> result[2];
    for (int covered = 0; covered < 2; ++covered) {
        win_reset();
        video_reset();
        window* w = win_open(3, 2, 6, 20, 0, 4);
        win_show(w);
        window* cover = nullptr;
        if (covered) {
            cover = win_open(10, 4, 3, 30, 1, 3);
            win_show(cover);
        }
        for (const char* line : {"one\n", "two\n", "three\n", "four\n", "five\n", "six"})
            win_puts(w, line);
        EXPECT_EQ(w->cursor_row, 3);
        if (cover) win_close(cover);
        result[covered] = screen();
        EXPECT_EQ(screen_text(3, 2, 6), "three ");
        EXPECT_EQ(screen_text(3, 4, 5), "five ");
        EXPECT_EQ(screen_text(3, 5, 4), "six ");
        EXPECT_EQ(screen_attr(5, 5), 0x1E);
    }
    EXPECT_EQ(result[0], result[1]);

    // Down: the first interior row comes free, the last is lost.
    window* w = win_top();
    win_scroll(w, 0);
    EXPECT_EQ(screen_text(3, 2, 4), "    ");
    EXPECT_EQ(screen_text(3, 3, 6), "three ");
    EXPECT_EQ(screen_text(3, 5, 5), "five ");
}

TEST_F(Window, PutcControlsAndTheRightEdge) {
    window* w = win_open(1, 1, 4, 12, 0, 0);
    win_show(w);
    win_puts(w, "ab\tc");  // tab to column 4
    EXPECT_EQ(screen_text(1, 1, 6), "ab  c ");
    win_puts(w, "\b\bX");  // backspace moves without erasing
    EXPECT_EQ(screen_text(1, 1, 6), "ab Xc ");
    win_puts(w, "0123456789");  // no wrap: the interior ends at column 10
    EXPECT_EQ(screen_text(0, 1, 12),
              "\xB3"
              "ab X012345\xB3");
    EXPECT_EQ(screen_text(0, 2, 12), "\xB3          \xB3");
    win_goto(w, 3, 2);
    win_printf(w, "%d-%s", 42, "z");
    win_goto(w, 5, 2);
    win_clear_eol(w);
    EXPECT_EQ(screen_text(1, 2, 10), "  42      ");
    // Outside the window nothing happens.
    EXPECT_EQ(win_puts_at(w, 12, 1, "x"), 0);
    EXPECT_EQ(win_goto(w, 1, 4), 0);
}

TEST_F(Window, PrintfCutsAtItsBufferAndTheLongFormDoesNot) {
    window* w = win_open(1, 1, 6, 70, 0, 0);
    win_show(w);
    const std::string line(60, 'x');
    // 61 characters for the first line and the newline leave 38 of the second.
    win_printf(w, "%s\n%s", line.c_str(), line.c_str());
    EXPECT_EQ(screen_text(1, 2, 60), std::string(38, 'x') + std::string(22, ' '));
    win_goto(w, 1, 3);
    win_printf_long(w, "%s\n%s", line.c_str(), line.c_str());
    EXPECT_EQ(screen_text(1, 4, 60), line);
}

TEST_F(Window, RecolouringKeepsHighlightedCells) {
    window* w = win_open(1, 1, 5, 20, 0, 2);
    win_show(w);
    win_puts_at(w, 1, 2, "marked line");
    win_hilite_line(w);
    EXPECT_EQ(screen_attr(3, 2), 0x5E);
    win_set_attr(w, WIN_ATTR_TEXT, 1, 15);
    win_set_attr(w, WIN_ATTR_BAR, 4, 15);
    EXPECT_EQ(screen_attr(3, 1), 0x1F);  // plain interior takes the new text attribute
    EXPECT_EQ(screen_attr(3, 2), 0x4F);  // the bar keeps being the bar
    EXPECT_EQ(screen_text(1, 2, 11), "marked line");
    win_lolite_line(w);
    EXPECT_EQ(screen_attr(3, 2), 0x1F);
    win_hilite_cells(2, 3);
    EXPECT_EQ(screen_attr(1, 2), 0x1F);
    EXPECT_EQ(screen_attr(2, 2), 0x4F);
    EXPECT_EQ(screen_attr(4, 2), 0x4F);
    EXPECT_EQ(screen_attr(5, 2), 0x1F);
}

TEST_F(Window, MonochromeAdapterRefusesColours) {
    video_set_mode(VIDEO_MODE_MONO);
    window* w = win_open(1, 1, 5, 20, 0, 4);  // yellow on blue asked for
    win_show(w);
    EXPECT_EQ(w->attr[WIN_ATTR_TEXT], 0x0F);
    EXPECT_EQ(screen_attr(1, 1), 0x0F);
    EXPECT_EQ(screen_attr(0, 0), 0x0F);
    win_set_attr(w, WIN_ATTR_ALL, 15, 0);  // black on white is allowed
    EXPECT_EQ(screen_attr(1, 1), 0xF0);
    video_set_mode(VIDEO_MODE_CO80);
    win_set_attr(w, WIN_ATTR_TEXT, 1, 14);
    EXPECT_EQ(screen_attr(1, 1), 0x1E);
}

TEST_F(Window, SchemesFollowMonoDisplay) {
    const struct {
        int16_t mono;
        int scheme;
        uint8_t border, title, bar, text;
    } cases[] = {
        {0, 0, 0x1B, 0x1B, 0x13, 0x1B}, {0, 1, 0x73, 0x39, 0x79, 0x79},
        {0, 2, 0x70, 0x70, 0x5E, 0x0E}, {0, 3, 0x4F, 0x4F, 0x4F, 0x4F},
        {0, 4, 0x1E, 0x1E, 0x1E, 0x1E}, {0, 5, 0x71, 0x7F, 0x5E, 0x71},
        {0, 6, 0x07, 0x0C, 0x5E, 0x1E}, {1, 0, 0x70, 0x70, 0x70, 0x70},
        {1, 1, 0x70, 0x70, 0x0F, 0x70}, {1, 2, 0x0F, 0x0F, 0x70, 0x0F},
        {1, 6, 0x70, 0x70, 0x0F, 0x70},
    };
    for (const auto& c : cases) {
        mono_display = c.mono;
        window* w = win_open(1, 1, 3, 10, 0, c.scheme);
        EXPECT_EQ(w->attr[0], c.border);
        EXPECT_EQ(w->attr[1], c.title);
        EXPECT_EQ(w->attr[2], c.bar);
        EXPECT_EQ(w->attr[3], c.text);
        win_close(w);
    }
}

TEST_F(Window, UnknownHandlesDoNothingAndNullMeansTheTop) {
    window* a = win_open(1, 1, 5, 20, 0, 0);
    window* b = win_open(1, 10, 5, 20, 0, 0);
    win_show(a);
    win_show(b);
    window foreign{};
    EXPECT_EQ(win_show(&foreign), 0);
    EXPECT_EQ(win_puts(&foreign, "x"), 0);
    EXPECT_EQ(win_get_cell(&foreign, 0, 0), 0);
    win_puts(nullptr, "top");
    EXPECT_EQ(screen_text(1, 10, 3), "top");
    EXPECT_EQ(win_find(nullptr), b);
    win_close(b);
    EXPECT_EQ(win_close(b), 0);  // closed: no longer in the stack
    EXPECT_EQ(win_top(), a);
    EXPECT_EQ(win_bottom(), a);
}

TEST_F(Window, NoFarMemoryGivesANullHandle) {
    far_set_free(100);
    EXPECT_EQ(win_open(1, 1, 10, 10, 0, 0), nullptr);
    EXPECT_EQ(win_top(), nullptr);
}

TEST_F(Window, ScreenSaveLayoutAndRestore) {
    fill_pattern();
    video_set_cursor(4, 9);
    auto original = screen();
    uint32_t free_before = far_free_bytes();
    uint8_t* saved = screen_save();
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(far_free_bytes(), free_before - SCREEN_SAVE_SIZE);
    // Cells little-endian, row by row; then cursor column and row counted from 1.
    EXPECT_EQ(saved[0], cell_char(original[0]));
    EXPECT_EQ(saved[1], cell_attr(original[0]));
    EXPECT_EQ(saved[2 * 1999 + 1], cell_attr(original[1999]));
    EXPECT_EQ(saved[4000] | saved[4001] << 8, 10);
    EXPECT_EQ(saved[4002] | saved[4003] << 8, 5);

    window* w = win_open(1, 1, 25, 80, 1, 0);
    win_show(w);
    win_goto(w, 3, 3);
    screen_restore(saved);
    EXPECT_EQ(screen(), original);
    EXPECT_EQ(video_cursor_row(), 4);
    EXPECT_EQ(video_cursor_col(), 9);
    win_reset();
    EXPECT_EQ(far_free_bytes(), free_before);
}
