// Writing the kneeboard PDF from the planner.
#include "planner/commands/kneeboard_command.h"

#include <cstdlib>
#include <ctime>
#include <string>

#include "planner/output/kneeboard.h"
#include "planner/output/wb_page.h"
#include "planner/screen/input.h"

// Writes the navigation log as a PDF from the menu, taking the paper from the environment and
// adding a weight and balance page when there is one to draw.
const cmd_entry cmd_print_to_pdf = {
    .name = "print-to-pdf",
    .keys = {0, 0},
    .label = "Print to PDF",
    .exec = print_to_pdf,
    .flags = CMD_CHANGES_NOTHING,
};

cmd_result print_to_pdf() {
    kneeboard_options options;
    options.now = std::time(nullptr);
    // An unset or empty variable leaves the default paper in options.
    if (const char* name = std::getenv("KNEEBOARD_PAPER"); name && *name) {
        if (!kneeboard_paper_of(name, options.paper)) {
            std::string text = std::string("KNEEBOARD_PAPER: not ") + kneeboard_paper_names();
            // Messages are cut to 56 characters for the error box; the list of paper names may
            // lose its end.
            error_box(text.substr(0, 56).c_str());
            return CMD_UNCHANGED;
        }
    }
    // The weight and balance gets a page of its own where the aircraft has a .wb file.
    const kneeboard_extra wb = wb_page_extra();
    // options holds only a pointer, so wb must stay alive until kneeboard_write returns.
    if (wb.draw) options.extra = &wb;
    std::string error;
    if (!kneeboard_write(options, KNEEBOARD_PDF, error)) {
        error_box(error.substr(0, 56).c_str());
        return CMD_UNCHANGED;
    }
    std::string done =
        std::string("Navigation log written to ") + KNEEBOARD_PDF + " (" + options.paper.name + ")";
    show_msg(0, 0, MSG_CLEAR_ALL, done.c_str());
    return CMD_UNCHANGED;
}
