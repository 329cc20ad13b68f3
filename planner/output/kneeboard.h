// The kneeboard: the navigation log as a PDF a pilot prints and clips to the leg, drawn
// with cairo.
//
// Page 1 (and more when the route needs them): a header with the route's name, the
// departure and destination with their names, field elevations and frequencies where
// the database has them, the aircraft, cruise altitude and TAS, the preparation date,
// the data cycle of the database and where the winds came from; the route in filing
// notation; then two lines per checkpoint, each for the leg flown into it: identifier,
// frequency, airway, magnetic course, altitude, wind, magnetic heading, groundspeed,
// leg distance, ETE, blank ETA and ATA boxes to write in and leg fuel, and below them
// the name, the flight phase (climb, cruise, descent), the distance and fuel remaining.
// The top of climb and top of descent have rows of their own. Then the totals, the fuel
// reserve check and the warnings of "Check route". Distance, ETE, groundspeed, heading,
// frequency and fuel are the route window's own cells, so paper and screen agree.
//
// The page after the log: the route chart (chart.h) and the vertical profile
// (profile.h) as vector graphics in colours for paper, then, when given, the extra
// content of `kneeboard_options::extra` (the weight and balance) in the rest of it.
//
// Reads the route table as the last navigation-log computation left it, the database
// (names, elevations, frequencies, data cycle) and the flight parameters; changes none
// of them.
#pragma once

#include <cairo.h>

#include <ctime>
#include <string>
#include <string_view>

struct kneeboard_paper {
    const char* name;      // "half-letter", "a5", "letter", "a4"
    double width, height;  // points, portrait
};
// Half letter: the kneeboard's own size.
extern const kneeboard_paper KNEEBOARD_HALF_LETTER;
// The paper of a name (case does not matter; "halfletter" and "statement" also name
// half letter); false for a name it does not know.
bool kneeboard_paper_of(std::string_view name, kneeboard_paper& paper);
// The names known, for messages: "half-letter, a5, letter, a4".
const char* kneeboard_paper_names();

// A rectangle of a page, in points from its top-left corner.
struct kneeboard_area {
    double x, y, width, height;
};

// More page content: `draw` is called with the page's context, the free area below the
// profile and the area a whole page gives within its margins; it may end the page
// (cairo_show_page) and draw further pages.
struct kneeboard_extra {
    void (*draw)(cairo_t* cr, const kneeboard_area& free, const kneeboard_area& page,
                 void* context) = nullptr;
    void* context = nullptr;
};

struct kneeboard_options {
    kneeboard_paper paper = KNEEBOARD_HALF_LETTER;
    std::time_t now = 0;                     // the preparation time, local
    const kneeboard_extra* extra = nullptr;  // none when null
};

// Where the route's winds came from, for the header: set by whatever gives them (a
// forecast: "WINDS.TXT, valid 241800Z for use 1400-2100Z"; "entered by hand"). The
// header always says how many points have a wind, and none when none has.
extern std::string kneeboard_winds_source;

// The PDF as bytes. False with `error` when cairo fails.
bool kneeboard_pdf(const kneeboard_options& options, std::string& bytes, std::string& error);

// The PDF written to `path` through a temporary file renamed into place: a failure
// leaves any earlier file as it was. False with `error` naming the file and the reason.
bool kneeboard_write(const kneeboard_options& options, const std::string& path, std::string& error);
