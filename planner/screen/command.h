// A command is an entry: its name, its keys, its menu label, its function, and flags
// saying what it changes. The file that implements a command exports its entry; the
// shell's lists and menus name entries, and the key loop runs them through
// `command_run` (planner/shell/main_loop.h), which does what the flags ask around the
// call, so that no command recomputes or redraws by itself:
//   CMD_CHANGES_ROUTE     the route table: the loop keeps the route as it was for undo,
//                         and when the command did something it recomputes the
//                         navigation log and redraws the route display once
//   CMD_CHANGES_FLIGHT    the flight parameters, aircraft or winds: the same
//   CMD_CHANGES_DATABASE  the navigation database (records and their index)
//   CMD_ON_REAL_POINT     the command works on the waypoint under the cursor, which may
//                         not be a computed point (top of climb): there it only beeps
// A command with none of the CHANGES flags changes nothing the loop must look after.
#pragma once

#include <cstdint>

enum cmd_flags : uint8_t {
    CMD_CHANGES_NOTHING = 0,
    CMD_CHANGES_ROUTE = 1,
    CMD_CHANGES_FLIGHT = 2,
    CMD_CHANGES_DATABASE = 4,
    CMD_ON_REAL_POINT = 8,
};

// What a command did:
//   CMD_DONE       it may have changed what its flags name: the loop recomputes the log
//                  and redraws the route display
//   CMD_SHOWN      it changed the route and left it shown as it must stand (a loaded
//                  route keeps the log of its file): the loop redraws nothing
//   CMD_UNCHANGED  it refused, was cancelled or found nothing to do: the loop leaves
//                  the screen as the command left it
// Either way the loop compares the route with what it was before, for undo.
enum class cmd_result : uint8_t { unchanged, done, shown };
inline constexpr cmd_result CMD_UNCHANGED = cmd_result::unchanged;
inline constexpr cmd_result CMD_DONE = cmd_result::done;
inline constexpr cmd_result CMD_SHOWN = cmd_result::shown;

using cmd_function = cmd_result (*)();

inline constexpr int CMD_KEY_COUNT = 2;

struct cmd_entry {
    const char* name;              // "enter-new-route": for lists, tests and messages
    uint16_t keys[CMD_KEY_COUNT];  // hot keys of the key loop; 0 for none
    const char* label;             // the menu text, null for a command of no menu
    cmd_function exec;
    uint8_t flags;  // cmd_flags

    bool has_key(int key) const {
        for (uint16_t k : keys)
            if (k != 0 && k == key) return true;
        return false;
    }
    bool tracks_route() const { return (flags & (CMD_CHANGES_ROUTE | CMD_CHANGES_FLIGHT)) != 0; }
};
