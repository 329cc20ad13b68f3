// The route chart: the route, or the current leg with every facility near it, drawn on
// the 640 x 480 canvas (platform/graphics/canvas.h) on a plain latitude/longitude chart,
// with the weather-radar returns of "radarxxx.dat" underneath.
//
// Chart mapping. The box of latitudes and longitudes (internal units) is scaled into
// W x H pixels, W = the canvas's maximum x - 15, H = its maximum y, keeping the
// proportions of the canvas's aspect ratio (xa, ya): R = (W x 100 / H) x xa / ya; when
// the longitude span S_lon >= R x (S_lat / 100) the longitudes fill the width
// (X_s = S_lon / W, Y_s = X_s x ya / xa, or X_s / xa x ya when X_s > 10 xa, and the
// latitudes are centred with a margin v = (H - S_lat / Y_s) / 2); otherwise the
// latitudes fill the height (Y_s = S_lat / H, X_s = Y_s x xa / ya, or Y_s / ya x xa when
// Y_s > 10 ya, and the longitudes are centred with h = (W - S_lon / X_s) / 2). Origin
// X0 = max lon + h X_s, Y0 = max lat + v Y_s; a point is at x = (X0 - lon) / X_s,
// y = (Y0 - lat) / Y_s in integer division: north up, west left, no correction for the
// convergence of the meridians. A scale is never below 1.
//
// Symbols, in colour 12: airport a circle of radius 6 with thick vertical ticks 6-9
// pixels (times xa / ya) above and below and thin ticks 6-9 pixels left and right; route
// fix a flat filled triangle; VOR, reference navaid and intersection a circle of radius 3;
// NDB circles of radius 2, 4 and 6. Labels (5 characters at most) at (x + 8, y + 4)
// below the point or (x + 8, y - 10) above it; where another label already stands the
// label moves round its point or is left out (chart_labels.h), the route's own fixes
// placed first. A grid, a distance scale and a legend frame both charts (chart_frame.h).
// Route lines in colour 14 on background 1.
// In the black-and-white mode no colour is set: everything is drawn in the canvas's
// own colour 15 on 0, and radar cells in patterns by level instead of colours.
//
// Radar file: one cell a line, the first 9 characters used. Columns 1-3 latitude in
// tenths of a degree, 4-6 west longitude in tenths of a degree less 50 degrees, 7 the
// level. A line whose three values are not all nonzero numbers is skipped. Each cell
// is a solid square of 0.3 degrees around its centre in the level's colour: 1 green (2),
// 2 yellow (14), 3 red (4), 4 magenta (5), and 5 to 9, the most intense returns, light
// magenta (13), so that they are neither hidden nor taken for weaker ones.
//
// The two drawings read the route table, the database and the configuration ("Radar
// file", "NDB's -- include", "Intersections--include" and the filters of the nearest-
// facility search) and change none of them; the database's current positions are put
// back afterwards.
#pragma once

#include <cstdint>
#include <cstdio>

#include "platform/graphics/canvas.h"

struct nav_record;

// Kinds of plot items.
inline constexpr int16_t PLOT_AIRPORT = 0;
inline constexpr int16_t PLOT_FIX = 1;
inline constexpr int16_t PLOT_NAVAID = 2;

// Colours of the chart.
inline constexpr int CHART_BACKGROUND = 1;
inline constexpr int CHART_ROUTE = 14;
inline constexpr int CHART_SYMBOL = 12;
inline constexpr int CHART_LABEL = 11;
inline constexpr int CHART_LABEL_TWEB = 10;

// The radar file, in the current directory.
inline constexpr char RADAR_FILE_NAME[] = "radarxxx.dat";

// One point to draw: a route entry or the navaid an entry is referenced to.
struct plot_item {
    int32_t lat, lon;  // internal units
    int16_t kind;      // PLOT_*
    int16_t angle;     // degrees: the course leaving the fix, or the RNAV radial
    int16_t colour;    // of the label: CHART_LABEL, or CHART_LABEL_TWEB
    char label[6];     // NUL-terminated, 5 characters at most
};
// The most plot items a route gives: an entry and its reference navaid.
inline constexpr int PLOT_ITEMS_PER_ENTRY = 2;

struct chart_map {
    int32_t x0, y0;  // origin, internal units
    int32_t xs, ys;  // internal units a pixel, at least 1
};

struct chart_box {
    int32_t min_lat, max_lat, min_lon, max_lon;
};

chart_map chart_mapping(const canvas& c, const chart_box& box);
gr_point chart_point(const chart_map& m, int32_t lat, int32_t lon);
// The box widened by `nm` nautical miles: its north-west corner projected on 315
// degrees and its south-east corner on 135.
chart_box chart_widen(const chart_box& box, double nm);

// Colour, fill and background setters that do nothing in the black-and-white mode.
void chart_colour(canvas& c, int colour);
void chart_start(canvas& c);

void chart_airport(canvas& c, int x, int y);
void chart_fix(canvas& c, int x, int y);
void chart_navaid(canvas& c, int x, int y);
void chart_ndb(canvas& c, int x, int y);
// The label's first 5 characters (up to a NUL) in `colour`, above or below the point; a
// blank-padded identifier field draws as its identifier.
void chart_label(canvas& c, int x, int y, const char* label, bool above, int colour);

// One radar line: true with the cell's centre (internal units) and level, false when
// the line is skipped.
struct radar_cell {
    int32_t lat, lon;
    int level;
};
bool radar_parse(const char* line, radar_cell& cell);
// The level's colour (levels 1-9).
int radar_colour(int level);
// Draws the cells of an open radar file; the fill settings are put back afterwards.
void chart_radar_file(canvas& c, const chart_map& m, std::FILE* file);
// The overlay as the chart draws it: only when "Radar file" is on and the file exists.
void chart_radar(canvas& c, const chart_map& m);

// The plot items of the route, two at most an entry, into `items` (room for
// route_count x PLOT_ITEMS_PER_ENTRY). Returns how many.
int chart_plot_items(plot_item* items);

// "Graph route" on the canvas. Returns 0, or 1 when the route has fewer than two
// entries (nothing drawn) or no room for its items could be found (an error box said so).
int chart_draw_route(canvas& c);

// The leg close-up on the canvas: the current leg, its neighbours and the facilities in
// its box. Returns 0, or 1 when the route is empty. `unknown` counts the navigation
// records of a type the chart does not know, which are skipped.
int chart_draw_leg(canvas& c, int& unknown);
