// Printing the navigation log.
#include "planner/commands/print_commands.h"

#include <csignal>
#include <cstdio>
#include <ctime>

#include "planner/output/print_plan.h"
#include "planner/screen/input.h"
#include "platform/files.h"
#include "platform/printer.h"
#include "platform/text_escape.h"

namespace {

// A printer command that stops reading must not end the planner with SIGPIPE: the
// write fails instead and is reported.
struct ignore_sigpipe {
    // Holds the earlier SIGPIPE setting, which the destructor puts back; the object must therefore
    // live until the pipe is closed.
    struct sigaction old {};
    ignore_sigpipe() {
        struct sigaction ign {};
        ign.sa_handler = SIG_IGN;
        sigaction(SIGPIPE, &ign, &old);
    }
    ~ignore_sigpipe() { sigaction(SIGPIPE, &old, nullptr); }
};

void report(const std::string& message) {
    // An empty message means success, so callers can pass the result of print_to_printer straight
    // in.
    if (!message.empty()) error_box(message.c_str());
}

}  // namespace

std::string print_to_printer(const std::string& text) {
    // Comes before the printer is started and lasts to the end of the function, so the write,
    // flush and close are covered on each return path.
    ignore_sigpipe guard;
    std::FILE* out = printer_stream();
    if (!out) return "Unable to start the printer command";
    bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    // The flush stands first so that it runs even after a short write. Buffered text may reach the
    // pipe only here, so fwrite alone cannot show success.
    written = std::fflush(out) == 0 && written;
    // Closed even after a failed write, so the stream is not left open for the next job.
    int status = printer_close();
    if (!written || status != 0) return "Printer command failed--nothing printed";
    return "";
}

const cmd_entry cmd_print_plan = {
    .name = "print-plan",
    .keys = {KEY_ALT_P, 0},
    .label = "Print flight plan",
    .exec = print_flight_plan,
    .flags = CMD_CHANGES_NOTHING,
};
const cmd_entry cmd_plan_to_file = {
    .name = "plan-to-file",
    .keys = {KEY_ALT_L, 0},
    .label = "Output plan to file",
    .exec = plan_to_file,
    .flags = CMD_CHANGES_NOTHING,
};
const cmd_entry cmd_top_of_page = {
    .name = "top-of-page",
    .keys = {0, 0},
    .label = "Top-of-Page",
    .exec = print_top_of_page,
    .flags = CMD_CHANGES_NOTHING,
};

namespace {

// The log as it leaves the planner: names and cities come from the database and from
// files others hand over, so a control byte in them is escaped.
std::string plan_text_out() {
    return text_escape_lines(print_plan_text(std::time(nullptr)));
}

}  // namespace

cmd_result print_flight_plan() {
    report(print_to_printer(plan_text_out()));
    return CMD_DONE;
}

cmd_result plan_to_file() {
    std::string error;
    if (!file_replace(PRINT_LOG_FILE, plan_text_out(), &error))
        error_box("Unable to write printlog.lst--old file kept");
    return CMD_DONE;
}

cmd_result print_top_of_page() {
    report(print_to_printer("\f\r"));
    return CMD_DONE;
}
