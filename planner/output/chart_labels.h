// Labels that do not overlap: each label is placed near its point where no label placed
// before it and no reserved area (the legend, the scale, the symbols of the points) lies,
// or left out.
//
// A label goes first where the chart puts it (at (x + 8, y + 4) below the point or
// (x + 8, y - 10) above it, as asked), then at the other one of the two, then to the
// left of the point below and above, then at the point's height right and left of it.
// The first of these places that overlaps nothing taken and lies on the canvas is
// used; when none is free the label is dropped. So the labels placed first (the route's
// own fixes before the navaids and facilities near them) keep their places. A label
// whose text already stands at the same point is drawn once.
#pragma once

#include <string>
#include <vector>

#include "platform/graphics/canvas.h"

struct gr_box {
    int x0, y0, x1, y1;  // pixels, [x0, x1) x [y0, y1)
};
bool gr_boxes_overlap(const gr_box& a, const gr_box& b);

struct label_layout {
    std::vector<gr_box> taken;
    struct placed {
        int x, y;
        std::string text;
    };
    std::vector<placed> labels;  // the anchor and text of every label drawn
};

// The box a label's text covers at its top-left corner (x, y), a pixel round it.
gr_box label_box(int x, int y, int chars);

// Keeps an area free of labels.
void label_reserve(label_layout& layout, const gr_box& box);

// Places and draws the label (5 characters at most, up to a NUL, padding blanks
// dropped) of the point (x, y) in `colour`. False when it was left out.
bool label_place(canvas& c, label_layout& layout, int x, int y, const char* label, bool above,
                 int colour);

// Draws a text whose place is fixed (a grid label) only when it overlaps nothing taken;
// true when drawn, the area then taken.
bool label_fixed(canvas& c, label_layout& layout, int x, int y, const std::string& text,
                 int colour);
