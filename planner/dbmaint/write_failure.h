// What a maintenance command does after the database refused one of its writes.
//
// The database gives a refused write back (AP_WRITE_FAILED), and the planner does not
// end the session on it, which would lose the pilot's unsaved route. By then the
// database has undone the change and is closed. `report_write_failure` shows the report
// (ap_last_error()) in an error box and opens the database again, at its last saved
// state, so that the command goes on; a database that cannot be opened again is said
// in a second box, and the planner goes on without it as after the DOS shell.
#pragma once

#include <cstddef>
#include <string>

void report_write_failure();

// `text` for a one-line box `width` columns wide: when it is longer, every path in it
// is cut to its file name.
std::string box_line(const std::string& text, std::size_t width);
