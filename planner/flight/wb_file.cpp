// The weight-and-balance file, parsed one statement a line.
#include "planner/flight/wb_file.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <vector>

#include "planner/flight/text_split.h"
#include "platform/files.h"

namespace {

// Turns a weight-and-balance text into a checked wb_aircraft. wb_parse takes the text line by
// line, cuts the comment, splits the rest into words and hands them to statement, which picks a
// handler by keyword or treats the line as an envelope point. The handlers share one parser
// holding the aircraft built so far, the line number and the open envelope; the first refusal
// fills the caller's error and ends the parse. Order counts: stations come before a limit that
// names them, points after their envelope. complete then checks the required parts and fills in
// defaults before the aircraft is handed out.
constexpr std::size_t KEY_MAX = 12;

struct parser {
    wb_aircraft a;
    // The caller's error object, not owned. It must be set before the first statement runs, since
    // fail writes through it without a check.
    wb_file_error* error;
    int line = 0;
    bool has_empty = false, has_density = false;
    // Kept apart from the aircraft, 0 meaning not given, so that complete can fall back on
    // max_takeoff wherever that line stands in the file.
    double max_ramp = 0, max_landing = 0;
    wb_envelope* open_envelope = nullptr;  // the envelope whose vertices follow

    // Returns false so that a handler can report and leave in one step with return p.fail(...).
    bool fail(const std::string& reason) {
        error->line = line;
        error->reason = reason;
        return false;
    }
};

// The words from `first` on, joined by single blanks.
std::string rest(const std::vector<std::string>& w, std::size_t first) {
    std::string s;
    for (std::size_t i = first; i < w.size(); ++i) s += (s.empty() ? "" : " ") + w[i];
    return s;
}

// The whole word must be a finite number. strtod stops at the x of "12x", so the end pointer is
// checked; "1e999" sets errno, which is why errno is cleared first; "inf" and "nan" parse without
// an error and need the isfinite test. An empty word would otherwise pass as 0.
bool number(const std::string& word, double& value) {
    if (word.empty()) return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtod(word.c_str(), &end);
    return *end == '\0' && errno == 0 && std::isfinite(value);
}

// Barring '+' from keys is what lets limit split its station list at every '+'. The cast matters
// because isalnum is undefined for a negative char, as a non-ASCII byte can be.
bool valid_key(const std::string& key) {
    if (key.empty() || key.size() > KEY_MAX) return false;
    for (char c : key)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

// Gives the position in a.stations, or -1 for an unknown key. Upper and lower case differ.
// Positions stay good during the parse because stations are only ever appended.
int station_index(const wb_aircraft& a, const std::string& key) {
    for (std::size_t i = 0; i < a.stations.size(); ++i)
        if (a.stations[i].key == key) return int(i);
    return -1;
}

// A number word that must be above zero (or at least zero with `zero_ok`).
bool positive(parser& p, const std::string& word, const char* what, double& value,
              bool zero_ok = false) {
    if (!number(word, value))
        return p.fail(std::string("\"") + word + "\" is no number (" + what + ")");
    if (value < 0 || (!zero_ok && value == 0))
        return p.fail(std::string(what) + " must be above 0");
    return true;
}

// Handles both station and tank lines; they share one list, one set of keys and one count. In
// "station front 37 - Front seats" the words from index 4 on make the label "Front seats"; without
// them the key serves as label.
bool station(parser& p, const std::vector<std::string>& w, bool tank) {
    const char* kind = tank ? "tank" : "station";
    if (w.size() < 4)
        return p.fail(std::string(kind) + " needs a key, an arm, a " +
                      (tank ? "capacity" : "maximum (or -)") + " and a label");
    if (!valid_key(w[1]))
        return p.fail("\"" + w[1] + "\" is no station key (1-12 letters, digits or _)");
    if (station_index(p.a, w[1]) >= 0) return p.fail("station \"" + w[1] + "\" given twice");
    if (p.a.stations.size() >= std::size_t(WB_MAX_STATIONS))
        return p.fail("more than " + std::to_string(WB_MAX_STATIONS) + " stations and tanks");
    wb_station s;
    s.key = w[1];
    s.tank = tank;
    // Any finite arm is accepted, zero and negative included, since a station may lie ahead of the
    // datum.
    if (!number(w[2], s.arm)) return p.fail("\"" + w[2] + "\" is no number (arm)");
    // Only a plain station may give "-", which leaves max at 0 for no maximum. A tank needs a real
    // capacity, because wb_loads shares the plan's fuel by it.
    if (tank || w[3] != "-") {
        if (!positive(p, w[3], tank ? "capacity" : "maximum", s.max)) return false;
    }
    s.label = w.size() > 4 ? rest(w, 4) : s.key;
    p.a.stations.push_back(s);
    return true;
}

bool limit(parser& p, const std::vector<std::string>& w) {
    if (w.size() < 3) return p.fail("limit needs stations joined by +, a maximum and a label");
    if (p.a.combined.size() >= std::size_t(WB_MAX_COMBINED))
        return p.fail("more than " + std::to_string(WB_MAX_COMBINED) + " limits");
    wb_combined c;
    std::string keys = w[1];
    // Cuts the list at each '+'. For "front+rear" the first pass finds the plus at 5 and takes
    // "front", then start is 6; the second finds none, takes "rear" to the end and stops.
    for (std::size_t start = 0;;) {
        std::size_t plus = keys.find('+', start);
        std::string key = keys.substr(start, plus == std::string::npos ? plus : plus - start);
        int i = station_index(p.a, key);
        // Also refuses an empty key, as in "front++rear" or a trailing '+', because no stored
        // station has an empty key.
        if (i < 0) return p.fail("limit names \"" + key + "\", no station given before it");
        c.stations.push_back(i);
        if (plus == std::string::npos) break;
        start = plus + 1;
    }
    if (!positive(p, w[2], "maximum", c.max)) return false;
    c.label = w.size() > 3 ? rest(w, 3) : keys;
    p.a.combined.push_back(c);
    return true;
}

// Reached for a line that does not start with a lower-case letter. With no envelope open such a
// line has no meaning, so its first word is reported as an unknown keyword.
bool vertex(parser& p, const std::vector<std::string>& w) {
    if (!p.open_envelope) return p.fail("\"" + w[0] + "\" is no keyword");
    if (w.size() != 2) return p.fail("an envelope point is a CG and a weight");
    wb_vertex v;
    // The CG may be zero or negative, depending on where the datum lies; the weight below must be
    // above zero.
    if (!number(w[0], v.cg)) return p.fail("\"" + w[0] + "\" is no number (CG)");
    if (!positive(p, w[1], "weight", v.weight)) return false;
    if (p.open_envelope->vertices.size() >= std::size_t(WB_MAX_VERTICES))
        return p.fail("more than " + std::to_string(WB_MAX_VERTICES) + " envelope points");
    p.open_envelope->vertices.push_back(v);
    return true;
}

// The envelope before a new keyword (or the end) must be a polygon.
bool close_envelope(parser& p) {
    if (p.open_envelope && p.open_envelope->vertices.size() < 3)
        return p.fail("envelope \"" + p.open_envelope->name + "\" has fewer than 3 points");
    // The pointer aims into the envelopes vector, so it is dropped before another envelope is
    // appended, which could move the elements and leave it dangling.
    p.open_envelope = nullptr;
    return true;
}

bool statement(parser& p, const std::vector<std::string>& w) {
    const std::string& k = w[0];
    // The first character alone decides: lower case is a keyword, anything else an envelope point.
    // "Empty 1500 arm 39" is therefore taken as a point and refused.
    const bool keyword = !k.empty() && std::islower(static_cast<unsigned char>(k[0]));
    if (!keyword) return vertex(p, w);
    // Runs for every keyword, so an envelope with too few points is reported at the line of the
    // keyword that ends it, not at its own line.
    if (!close_envelope(p)) return false;
    if (k == "aircraft") {
        p.a.description = rest(w, 1);
        return true;
    }
    if (k == "empty") {
        if (w.size() != 4 || (w[2] != "arm" && w[2] != "moment"))
            return p.fail("empty is a weight, then \"arm\" or \"moment\" and its value");
        double weight = 0, value = 0;
        if (!positive(p, w[1], "empty weight", weight)) return false;
        if (!number(w[3], value)) return p.fail("\"" + w[3] + "\" is no number (" + w[2] + ")");
        p.a.empty_weight = weight;
        // Only the moment is kept, whichever form was given: "empty 1500 arm 39" stores 1500 x 39
        // = 58500 lb-in. The value may be negative, unlike the weight.
        p.a.empty_moment = w[2] == "arm" ? wb_moment(weight, value) : value;
        p.has_empty = true;
        return true;
    }
    if (k == "fuel_density") {
        if (w.size() < 2 || w.size() > 3)
            return p.fail("fuel_density is lb per unit, then the unit");
        if (!positive(p, w[1], "fuel density", p.a.fuel_density)) return false;
        p.a.fuel_unit = w.size() == 3 ? w[2] : "gal";
        p.has_density = true;
        return true;
    }
    if (k == "max_ramp" || k == "max_takeoff" || k == "max_landing") {
        if (w.size() != 2) return p.fail(k + " is one weight");
        // The takeoff limit goes straight into the aircraft; the other two wait in the parser for
        // complete to settle their defaults.
        double* target = k == "max_ramp"      ? &p.max_ramp
                         : k == "max_takeoff" ? &p.a.max_takeoff
                                              : &p.max_landing;
        return positive(p, w[1], k.c_str(), *target);
    }
    if (k == "station" || k == "tank") return station(p, w, k == "tank");
    if (k == "limit") return limit(p, w);
    if (k == "envelope") {
        if (p.a.envelopes.size() >= std::size_t(WB_MAX_ENVELOPES))
            return p.fail("more than " + std::to_string(WB_MAX_ENVELOPES) + " envelopes");
        p.a.envelopes.push_back({w.size() > 1 ? rest(w, 1) : "Normal", {}});
        // Points on the following lines go to this element. The pointer holds because nothing is
        // appended to envelopes until close_envelope has cleared it.
        p.open_envelope = &p.a.envelopes.back();
        return true;
    }
    return p.fail("\"" + k + "\" is no keyword");
}

// What the whole file must have given, checked at its end.
bool complete(parser& p) {
    if (!close_envelope(p)) return false;
    if (!p.has_empty) return p.fail("no empty weight (empty W arm A)");
    if (p.a.max_takeoff <= 0) return p.fail("no maximum takeoff weight (max_takeoff)");
    if (p.a.stations.empty()) return p.fail("no station");
    if (p.a.envelopes.empty()) return p.fail("no envelope");
    // The density is asked for only when there is a tank, so an aircraft file without tanks may
    // leave it out.
    for (const wb_station& s : p.a.stations)
        if (s.tank && !p.has_density) return p.fail("tanks but no fuel_density");
    // With max_takeoff 2300 and no max_ramp line, the ramp limit becomes 2300 as well; landing
    // works the same way.
    p.a.max_ramp = p.max_ramp > 0 ? p.max_ramp : p.a.max_takeoff;
    p.a.max_landing = p.max_landing > 0 ? p.max_landing : p.a.max_takeoff;
    return true;
}

}  // namespace

// Builds into a local parser and moves the result to out only after complete has passed, so a
// refused file changes nothing but the error.
bool wb_parse(std::string_view text, wb_aircraft& out, wb_file_error& error) {
    parser p;
    p.error = &error;
    for (std::string_view line : text_lines(text)) {
        ++p.line;
        // Measured before the comment is cut, so a long comment counts towards the limit too.
        if (line.size() > std::size_t(WB_LINE_MAX))
            return p.fail("longer than " + std::to_string(WB_LINE_MAX) + " characters");
        if (line.find('\0') != std::string_view::npos) return p.fail("not a text line");
        // Without a ';' find gives npos, and substr then keeps the whole line.
        line = line.substr(0, line.find(';'));
        const std::vector<std::string_view> found = text_words(line);
        const std::vector<std::string> w(found.begin(), found.end());
        if (!w.empty() && !statement(p, w)) return false;
    }
    ++p.line;  // what the file lacks is missing at its end
    if (!complete(p)) return false;
    out = std::move(p.a);
    return true;
}

bool wb_read_text(const std::string& path, const char* what, std::string& text,
                  wb_file_error& error) {
    switch (file_read_all(path, 64 * 1024, text)) {
        case FILE_READ_OK:
            return true;
        case FILE_READ_OPEN: {
            // errno is read first, because the call that builds the error text may change it.
            const bool missing = errno == ENOENT;
            error = {0, file_error_text(path), missing};
            return false;
        }
        case FILE_READ_TOO_LARGE:
            // Leaving out the third member sets missing back to false, so a flag from an earlier
            // call does not linger.
            error = {0, path + ": too large for " + what};
            return false;
        default:
            error = {0, file_error_text(path)};
            return false;
    }
}

bool wb_read_file(const std::string& path, wb_aircraft& out, wb_file_error& error) {
    std::string text;
    if (!wb_read_text(path, "a weight-and-balance file", text, error)) return false;
    return wb_parse(text, out, error);
}

std::string wb_error_text(const std::string& name, const wb_file_error& error) {
    if (error.line == 0) return error.reason;
    return name + " line " + std::to_string(error.line) + ": " + error.reason;
}
