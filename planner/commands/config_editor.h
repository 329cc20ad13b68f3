// The table of rows of the full-screen configuration editor ("Change configuration",
// planner/commands/config_command.h).
//
// Contract:
//   - `config_edit` edits the parameters of `config` (formats/config.h) in place; a page
//     outside 0-4 typed there becomes 0. Changing "Display version" redraws the route
//     display when the editor closes.
//   - The rows name the fields of `config` in the editor's order; nothing is written to
//     the configuration file here ("Save configuration" does that).
#pragma once

#include <cstdint>

#include "formats/config.h"

// Kinds of an editor row; a negative kind -k is a text field of k bytes.
enum : int8_t { CFG_YES_NO = 0, CFG_INT = 1, CFG_INT_REDRAW = 2 };

// One row of the editor's table; the table ends with a row whose name is empty.
struct config_param {
    const char* name;
    int8_t kind;
    void* value;
};

// The editor's rows in editor order (28 rows and the empty end row).
extern const config_param config_params[];
constexpr int CONFIG_PARAM_COUNT = 28;

// The editor's steps, in window `w` of the editor: draws parameter i (name, and its
// value 25 columns right of it), and edits parameter j until a key leaves it (Esc,
// Alt-X, Up, Down or another key that leaves an input field), which it returns.
