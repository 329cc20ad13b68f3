// The export and import commands over the exchange library.
#include "planner/commands/exchange_commands.h"

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "navdb/path.h"
#include "planner/exchange/exchange.h"
#include "planner/exchange/exchange_route.h"
#include "planner/route/display.h"
#include "planner/route/route_files.h"
#include "planner/screen/input.h"
#include "planner/screen/status.h"
#include "planner/screen/window.h"
#include "planner/state/flight_params.h"
#include "planner/state/route_table.h"
#include "platform/files.h"

namespace {

// Moves the route between the planner and flight plan files through small dialogs. Export picks a
// format and a name, builds the file's bytes in memory, and writes them only after any question
// about replacing a file. Import reads and parses a file into a separate result, and changes the
// route only after that has succeeded and the pilot has agreed. Both end in show_result, while
// failures go through an error box and return early.
constexpr int DIALOG_WIDTH = 80;
constexpr int TEXT_WIDTH = DIALOG_WIDTH - 4;  // interior less a blank at either side
constexpr int NAME_FIELD = 40;                // characters of a typed file name
constexpr int RESULT_TOP = 3;                 // screen row of the result window
constexpr int RESULT_MAX_LINES = 18;          // interior lines it may have

const char FORMAT_PROMPT[] =
    "Format: G GPX  F .fpl  X .fms  I ICAO  M MSFS  R FlightGear  L LNM  K KML";
const char ANY_KEY[] = "Press any key";

struct format_key {
    char key;
    xc_format format;
};
constexpr format_key format_keys[] = {{'G', XC_GPX},    {'F', XC_FPL}, {'X', XC_FMS},
                                      {'I', XC_ICAO},   {'M', XC_PLN}, {'R', XC_FGFS},
                                      {'L', XC_LNMPLN}, {'K', XC_KML}};

// The width bounds the copy, so the field needs no terminator. Trailing blanks go: "KSFO  " with
// width 6 gives "KSFO", and a field of blanks alone gives "", which callers take as no answer.
std::string field_text(const char* field, std::size_t width) {
    std::string s(field, width);
    std::size_t end = s.find_last_not_of(' ');
    return end == std::string::npos ? "" : s.substr(0, end + 1);
}

// Reads a text field of up to `length` characters at (x, y) of the top window: the text,
// "" for an empty answer, or false for Esc (other leaving keys are refused).
bool ask_text(int y, int x, int length, std::string& text) {
    std::vector<char> field(static_cast<std::size_t>(length) + 1);
    for (;;) {
        int n = read_field(y, x, length, field.data());
        if (n >= 0) {
            text = field_text(field.data(), static_cast<std::size_t>(n));
            return true;
        }
        // After a negative count the buffer tells which key left the field, so it must not be
        // cleared before this test.
        if (field_key(field.data()) == KEY_ESC) return false;
        beep();
    }
}

// Text cut into lines of at most `width` characters, broken at blanks where it can be.
std::vector<std::string> wrap(const std::string& text, std::size_t width) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t n = std::min(width, text.size() - at);
        if (at + n < text.size()) {
            // The search includes the character just past the line, so a word that exactly fills
            // the width stays whole: "ABCDE FG" at width 5 gives "ABCDE" and "FG".
            std::size_t blank = text.rfind(' ', at + n);
            // A blank at or before the line's start would make the piece empty or reach back into
            // an earlier line; without a usable blank the word is cut at the width.
            if (blank != std::string::npos && blank > at) n = blank - at;
        }
        lines.push_back(text.substr(at, n));
        at += n;
        while (at < text.size() && text[at] == ' ') ++at;
    }
    return lines;
}

// Shows the lines in a window over the route display until a key is pressed.
void show_result(const char* title, std::vector<std::string> lines) {
    // One line is kept free for the key prompt. With 20 lines, 16 stay, "... and 4 lines more" is
    // the seventeenth and the prompt the eighteenth; the count has to be taken before the resize.
    if (lines.size() > static_cast<std::size_t>(RESULT_MAX_LINES) - 1) {
        std::size_t more = lines.size() - (RESULT_MAX_LINES - 2);
        lines.resize(RESULT_MAX_LINES - 2);
        lines.push_back("... and " + std::to_string(more) + " lines more");
    }
    lines.push_back(ANY_KEY);
    int height = static_cast<int>(lines.size()) + 2;
    window* w = win_open_titled(1, RESULT_TOP, height, DIALOG_WIDTH, 1, 4, title);
    if (!w) return;
    for (std::size_t i = 0; i < lines.size(); ++i)
        win_puts_at(w, 2, static_cast<int>(i) + 1, lines[i].substr(0, TEXT_WIDTH).c_str());
    get_key();
    win_close(w);
}

// The message of an error box, short enough for its line.
void report(const std::string& text) {
    error_box(text.substr(0, 56).c_str());
}

// Sets the format only when it returns true; keys outside the table beep and the wait goes on.
bool choose_format(window* w, xc_format& format) {
    win_puts_at(w, 2, 1, FORMAT_PROMPT);
    for (;;) {
        int key = get_key();
        if (key == KEY_ESC) return false;
        // toupper is defined only for character values, so key codes from 128 up are passed by
        // unchanged.
        int upper = key < 128 ? std::toupper(key) : key;
        for (const format_key& f : format_keys) {
            if (f.key == upper) {
                format = f.format;
                return true;
            }
        }
        beep();
    }
}

}  // namespace

std::string export_default_name(const char* extension) {
    std::string base = route_name;
    std::size_t dot = base.rfind('.');
    // A dot in first place does not start an extension: "TRIP.RTE" becomes "TRIP", but ".TRIP"
    // stays whole.
    if (dot != std::string::npos && dot > 0) base.resize(dot);
    if (base.empty()) base = route_ends_name();
    return base + extension;
}

const cmd_entry cmd_export_plan = {
    .name = "export-plan",
    .keys = {0, 0},
    .label = "Export flight plan",
    .exec = export_flight_plan,
    .flags = CMD_CHANGES_NOTHING,
};
const cmd_entry cmd_import_plan = {
    .name = "import-plan",
    .keys = {0, 0},
    .label = "Import flight plan",
    .exec = import_flight_plan,
    .flags = CMD_CHANGES_ROUTE,
};

cmd_result export_flight_plan() {
    if (route_count == 0) {
        error_box("No route to export!");
        return CMD_UNCHANGED;
    }
    window* w = win_open_titled(1, 10, 4, DIALOG_WIDTH, 1, 4, "Export flight plan");
    if (!w) return CMD_UNCHANGED;
    xc_format format = XC_GPX;
    std::string typed;
    std::string name;
    bool go = choose_format(w, format);
    if (go) {
        name = export_default_name(xc_format_extension(format));
        std::string prompt = "File <" + name + ">: ";
        win_puts_at(w, 2, 2, prompt.c_str());
        go = ask_text(2, 2 + static_cast<int>(prompt.size()), NAME_FIELD, typed);
    }
    win_close(w);
    if (!go) return CMD_UNCHANGED;
    if (!typed.empty()) name = typed;
    // An existing file of another case is the one replaced, as route files are.
    std::string path = file_resolve(build_path(name, route_dir, xc_format_extension(format)));

    xc_output out;
    if (!xc_export(format, xc_plan_of_route(), out)) {
        report(out.error);
        return CMD_UNCHANGED;
    }
    if (std::FILE* f = file_open(path.c_str(), "rb")) {
        std::fclose(f);
        std::string question = "File " + path.substr(0, 40) + " exists.  Replace it?";
        if (!ask_yes_no(question.c_str())) return CMD_UNCHANGED;
    }
    std::string bytes = format == XC_ICAO ? out.bytes + "\n" : out.bytes;
    std::string error;
    if (!xc_write_file(path, bytes, error)) {
        report(error);
        return CMD_UNCHANGED;
    }
    std::vector<std::string> lines{"Written to " + path};
    if (format == XC_ICAO) {
        lines.push_back("");
        for (const std::string& l : wrap(out.bytes, TEXT_WIDTH)) lines.push_back(l);
    }
    if (!out.mended.empty()) {
        lines.push_back("");
        lines.push_back("Names changed to fit the format:");
        std::string all;
        for (const std::string& m : out.mended) all += (all.empty() ? "" : ",  ") + m;
        for (const std::string& l : wrap(all, TEXT_WIDTH)) lines.push_back(l);
    }
    show_result("Export flight plan", lines);
    return CMD_DONE;
}

cmd_result import_flight_plan() {
    window* w = win_open_titled(1, 10, 3, DIALOG_WIDTH, 1, 4, "Import flight plan");
    if (!w) return CMD_UNCHANGED;
    const char prompt[] = "Flight plan file: ";
    win_puts_at(w, 2, 1, prompt);
    std::string name;
    bool go = ask_text(1, 2 + static_cast<int>(sizeof prompt - 1), NAME_FIELD, name);
    win_close(w);
    if (!go || name.empty()) return CMD_UNCHANGED;
    std::string path = build_path(name, route_dir, "");

    std::string bytes, error;
    if (!xc_read_file(path, bytes, error)) {
        report(error);
        return CMD_UNCHANGED;
    }
    xc_import_result in;
    if (!xc_import(bytes, xc_database_lookup, in, xc_database_airway_exit)) {
        report(in.error);
        return CMD_UNCHANGED;
    }
    if (route_count > 0 && !ask_yes_no("Replace the route with the imported one?"))
        return CMD_UNCHANGED;
    std::vector<std::string> notes = in.notes;
    if (xc_route_from_import(in, &notes) != 0) {
        error_box(ROUTE_FULL_MESSAGE);
        return CMD_UNCHANGED;
    }
    status_route();
    int user = 0;
    for (const xc_import_point& p : in.points) user += p.found ? 0 : 1;
    std::string summary = "Imported " + std::to_string(in.points.size()) + " points from " + path;
    std::vector<std::string> lines{summary};
    if (user > 0)
        lines.push_back(std::to_string(user) + (user == 1 ? " point is" : " points are") +
                        " not in the database within 1 nm: taken as lat/lon points");
    if (in.altitude > 0)
        lines.push_back("Cruise altitude " + std::to_string(in.altitude) + " ft from the plan");
    for (const std::string& n : notes)
        for (const std::string& l : wrap(n, TEXT_WIDTH)) lines.push_back(l);
    show_result("Import flight plan", lines);
    return CMD_DONE;
}
