// The recovery file: a route in progress is never thrown away by the end of the
// session.
//
// While the route is changed (planner/route/route_history.h) it is kept in the recovery
// file RECOVERY_NAME in the route directory (ROUTE_FILES), in the route file format;
// the key loop brings the file up to date after every command (`recovery_update`), and
// when SIGHUP or SIGTERM ends the planner (the terminal went away, the system shuts
// down) the route as it stands at that moment, also in the middle of a command, is
// written there before the program ends. A route that is not changed (saved, loaded
// and left alone, empty) has no recovery file.
//
// At the next start `recovery_offer` asks whether to take the route back; Yes loads it
// (it is then a changed route, with no name), No removes the file. Nothing is offered
// when there is no file. An orderly end after the pilot was asked about saving removes
// it (`recovery_discard`).
//
// Writing the file is best effort: a route directory that cannot be written loses the
// recovery, never the session.
#pragma once

#include <string>

inline constexpr char RECOVERY_NAME[] = "ZELM.RCV";
inline constexpr char RECOVERY_QUESTION[] =
    "The route of the last session was not saved.  Recover it?";

// The path of the recovery file in the route directory.
std::string recovery_path();

// Start-up: composes the path and installs the SIGHUP and SIGTERM writer (after the
// terminal's own handlers, which it then calls).
void recovery_start();
// Before a command that may change the route: a signal while it runs writes the route
// as it stands.
void recovery_command_starts();
// After a command: writes or removes the file as the route is changed or not.
void recovery_update();
// Start-up: the question, when there is a file. True when a route was taken back.
bool recovery_offer();
// Removes the file.
void recovery_discard();
// Forgets the path and the image last written; the signal handlers stay (tests).
void recovery_reset();
