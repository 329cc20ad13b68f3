// The DUAT access command.
#include "planner/commands/duat_command.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "planner/commands/dos_shell.h"
#include "planner/dbmaint/write_failure.h"
#include "planner/output/duat.h"
#include "planner/screen/input.h"
#include "planner/screen/status.h"
#include "planner/screen/window.h"
#include "planner/state/flight_params.h"
#include "planner/state/route_table.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/text_escape.h"

// Turns the route and a template into a filled request file, then runs an outside program on it.
// The template is read completely before the pilot is asked anything, and the output is written
// before the screen is given up, so failures up to that point return with the planner's screen
// still in place. The departure time is the only state kept between runs: an accepted answer
// becomes the next default.
duat_command_state duat_command_module;

void duat_command_reset() {
    duat_command_module = {};
}

namespace {

constexpr size_t OUTPUT_NAME_MAX = 79;
// A form is a page of text; anything far larger is no form.
constexpr std::size_t FORM_MAX = 1 << 20;

// The box line holds 58 characters beside its prompt: a long path is cut to its name.
constexpr std::size_t BOX_TEXT = 58;

void report(const std::string& what, int error) {
    error_box(box_line(what + ": " + std::strerror(error), BOX_TEXT).c_str());
}

// Asks the departure time; false when the pilot left with Esc or another leaving key.
bool ask_departure_time() {
    window* w = win_open(15, 8, 6, 50, 0, 4);
    win_set_title(w, "DUAT access");
    win_show(w);
    char now[8];
    win_goto(w, 1, 1);
    win_printf(w, "It is now %s UTC", hhmm(now, utc_minutes()));
    win_puts(w, "\n<ESC> to exit");
    win_printf(w, "\nDeparture time<%04d>? ", duat_departure_time);
    char answer[5] = {};
    // Column 23 follows the prompt: 15 characters up to "<", four digits and ">? " make 22.
    int typed = read_field(3, 23, 4, answer);
    win_close(w);
    if (typed < 0) return false;
    int value;
    // An empty or non-numeric answer keeps the time offered, and the command goes on with it.
    if (typed > 0 && std::sscanf(answer, "%d", &value) == 1) duat_departure_time = value;
    return true;
}

}  // namespace

const cmd_entry cmd_duat = {
    .name = "duat",
    .keys = {KEY_ALT_D, 0},
    .label = "DUAT access",
    .exec = duat_access,
    .flags = CMD_CHANGES_NOTHING,
};

cmd_result duat_access() {
    if (route_count < 2) {
        error_box("Must have at least two points on route");
        return CMD_UNCHANGED;
    }
    const std::string dir = route_dir;
    // Only a regular file is read: a FIFO or a device there would hang the command. The
    // box names the file looked for, where the pilot must put it.
    const std::string form_path = dir + DUAT_FORM_FILE;
    std::string text;
    const int got = file_read_all(form_path, FORM_MAX, text);
    if (got == FILE_READ_OPEN) {
        error_box(box_line(file_error_text("Form file " + form_path), BOX_TEXT).c_str());
        return CMD_UNCHANGED;
    }
    if (got != FILE_READ_OK) {
        report("Form file " + form_path, got == FILE_READ_TOO_LARGE ? EFBIG : errno ? errno : EIO);
        return CMD_UNCHANGED;
    }
    const std::size_t line_end = std::min(text.find('\n'), text.size());
    std::string output_name = text.substr(0, line_end);
    const std::string body = text.substr(std::min(line_end + 1, text.size()));
    if (!output_name.empty() && output_name.back() == '\r') output_name.pop_back();
    if (output_name.size() > OUTPUT_NAME_MAX) output_name.resize(OUTPUT_NAME_MAX);
    // The form comes from anyone: its output stays a file of the route directory.
    if (!duat_output_name_ok(output_name)) {
        error_box((text_escape(output_name, 20) + ": " + DUAT_OUTPUT_NAME_REFUSED).c_str());
        return CMD_UNCHANGED;
    }
    if (!ask_departure_time()) return CMD_UNCHANGED;

    duat_fields fields = duat_collect(duat_departure_time, dir);
    if (fields.bad_departure) error_box("Illegal departure fix");
    if (fields.bad_destination) error_box("Illegal destination fix");
    std::string output_path = dir + output_name;
    std::string error;
    if (!file_replace(output_path, duat_fill(body, fields), &error)) {
        // The box names the file as the form does, without the database directory.
        if (error.compare(0, dir.size(), dir) == 0) error.erase(0, dir.size());
        error_box(error.c_str());
        return CMD_UNCHANGED;
    }
    // An argument with a leading '-' would reach runduat as an option.
    if (!fields.text[8].empty() && fields.text[8][0] == '-') {
        error_box(DUAT_DASH_REFUSED);
        return CMD_UNCHANGED;
    }
    suspend_to_dos();
    run_command_line(duat_command_line(dir, fields));
    resume_from_dos();
    return CMD_DONE;
}
