// Placing the chart's labels so that none covers another.
#include "planner/output/chart_labels.h"

#include <algorithm>

#include "planner/output/chart.h"

namespace {

bool on_canvas(const gr_box& b) {
    return b.x0 >= 0 && b.y0 >= 0 && b.x1 <= CANVAS_WIDTH && b.y1 <= CANVAS_HEIGHT;
}

bool free_at(const label_layout& layout, const gr_box& b) {
    return std::none_of(layout.taken.begin(), layout.taken.end(),
                        [&](const gr_box& t) { return gr_boxes_overlap(t, b); });
}

}  // namespace

bool gr_boxes_overlap(const gr_box& a, const gr_box& b) {
    // The far edges are exclusive, so boxes that only share an edge do not overlap.
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

gr_box label_box(int x, int y, int chars) {
    // Characters are 8 x 8 pixels: 3 of them at (100, 50) give 99 to 125 across and 49 to 59 down.
    return {x - 1, y - 1, x + 8 * chars + 1, y + 8 + 1};
}

void label_reserve(label_layout& layout, const gr_box& box) {
    layout.taken.push_back(box);
}

bool label_place(canvas& c, label_layout& layout, int x, int y, const char* label, bool above,
                 int colour) {
    std::string text;
    // Stops after 5 characters, so a full identifier field needs no NUL.
    for (int i = 0; i < 5 && label[i]; ++i) text += label[i];
    while (!text.empty() && text.back() == ' ') text.pop_back();
    if (text.empty()) return false;
    // A repeat counts as placed and returns true without drawing. Without this test it would find
    // its own first copy in the way and take a second place.
    for (const auto& p : layout.labels)
        if (p.x == x && p.y == y && p.text == text) return true;
    const int n = int(text.size()), w = 8 * n;
    const gr_point below{x + 8, y + 4}, over{x + 8, y - 10};
    // The left-hand places subtract the text width w, so the text ends 8 or 10 pixels short of the
    // point.
    const gr_point places[] = {
        above ? over : below, above ? below : over, {x - 8 - w, y + 4},
        {x - 8 - w, y - 10},  {x + 10, y - 4},      {x - 10 - w, y - 4},
    };
    for (const gr_point& p : places) {
        gr_box b = label_box(p.x, p.y, n);
        if (!on_canvas(b) || !free_at(layout, b)) continue;
        layout.taken.push_back(b);
        layout.labels.push_back({x, y, text});
        chart_colour(c, colour);
        gr_text(c, p.x, p.y, text);
        return true;
    }
    return false;
}

bool label_fixed(canvas& c, label_layout& layout, int x, int y, const std::string& text,
                 int colour) {
    // Unlike label_place, this tries one place only, and the text is not entered in layout.labels.
    gr_box b = label_box(x, y, int(text.size()));
    if (!free_at(layout, b)) return false;
    layout.taken.push_back(b);
    chart_colour(c, colour);
    gr_text(c, x, y, text);
    return true;
}
