// Airways: the three airway files in memory, the lookups on them, the expansion of a
// route leg along its airway, the stripping of inserted fixes, and the two airway
// listings of the "Airway operations" menu.
//
// Contract:
//   - `awy_open` loads the name index (airway.nam), the fix-to-airway index
//     (airway.pts) and every node of airway.nod of the directory named by AIRWAY_FILES:
//     a lookup or a search costs no system call. A file that cannot be opened or read ends
//     the program: "AIRWAY_NAME_OPEN", "AIRWAY_PTS_OPEN" or "AIRWAY_NODES_OPEN", ": "
//     and the system's reason on the error output, then "Abnormal program termination"
//     and exit status 3. `awy_close` releases everything; both are called again around
//     outside programs. `awy_reset` closes and forgets all state (tests).
//   - Without open airway files every lookup answers "none" (0 or -1); nothing fails.
//   - Node 0 means "none". Node reads outside the file give 0 and a blank node.
//     A damaged chain or airway (a loop, a header where a fix should be) ends the walk
//     as "not found"; no lookup reads past a table.
//   - `awy_expand` inserts the fixes between two route entries in flying order (via
//     `route_insert_fix`, inserted flag set) and sets the MEA of each leg it makes; it
//     does not recompute courses or the log: the caller does (the commands below do).
//     A leg that needs more room than the route table has is refused whole.
//   - The commands (Alt-E, F7, Alt-Y, "Display airway", "Fix airway usage") take the two
//     ignored arguments of every command and return 0. Those that change the route end
//     with `route_recompute_legs` and `navlog_compute`; Alt-E then shows the message of
//     a failed expansion in the error box, over the recomputed route.
#pragma once

#include <cstdint>
#include <string>

#include "navdb/airway_format.h"

// awy_expand results.
enum : int16_t {
    AWY_EXPANDED = 0,    // expanded (possibly with no fix between the two ends)
    AWY_DIRECT = 1,      // the leg is direct
    AWY_NO_START = 2,    // the start fix is not on the airway
    AWY_NO_END = 3,      // the end fix is not on the airway
    AWY_GAP = 4,         // a gap next to the end fix; the end entry was removed
    AWY_ROUTE_FULL = 5,  // the route table cannot take the fixes; nothing changed
    AWY_FAILED = 6,      // no such leg, or a node or fix the files do not hold; nothing changed
};

// The name index: header node indexes sorted by name, `awy_name_count` of them.
extern int16_t awy_names[AWY_MAX_AIRWAYS];
extern int16_t awy_name_count;

// Opens the airway files of AIRWAY_FILES (see the contract); ends the program when
// one cannot be opened.
void awy_open();
// The same for the directory `dir` ("" = current directory): 0, or 1, 2, 3 for the
// name, points or node file that could not be opened, with *error holding the
// message ("AIRWAY_PTS_OPEN: No such file or directory"). Nothing stays open on failure.
int awy_open_dir(const std::string& dir, std::string* error);
// Frees both tables and closes airway.nod; harmless when nothing is open.
void awy_close();
// True between a successful open and the close.
bool awy_is_open();
// Closes and forgets everything (tests start from here).
void awy_reset();

// Reads node `index` into `node`: 1, or 0 (and a blank node) when it is not in the file.
int awy_read_node(awy_node& node, int32_t index);

// On: nodes are read from airway.nod one at a time, a seek and a read each, as earlier
// versions did (the benchmarks compare the two); off (the default): from memory.
void awy_read_nodes_from_file(bool on);

// The header node of the airway of fix node `fix_index`, 0 when that is no fix node.
int16_t awy_header_of(int16_t fix_index);

// The first fix node of the fix with record pointer `ptr`, -1 when it lies on no
// airway (also for pointer -1 and pointers outside the table).
int16_t awy_pts_entry(int16_t ptr);

// The header node of the airway `name` (6 characters, upper case, blank-padded), 0 when
// there is none.
int16_t awy_find(const char name[AWY_NAME_LEN]);

// The fix node of the fix `ident` (5 characters) on the airway whose name begins with
// the first 5 characters of `name`; 0 when the identifier is unknown or the fix is not
// on such an airway. The fix is looked up in the open navigation database.
int16_t awy_fix_node(const char name[AWY_NAME_LEN], const char ident[5]);

// The same for the fix with record pointer `ptr`; 0 when it is on no such airway.
int16_t awy_fix_node_of(const char name[AWY_NAME_LEN], int16_t ptr);

// The fix node of route entry a on the airway: by the entry's record pointer when it
// has one, so that of two records with one identifier the one in the route counts;
// by its identifier otherwise. 0 when it is not on such an airway.
int16_t awy_point_node(const char name[AWY_NAME_LEN], int a);

// Inserts the fix of `node` after route entry a with the airway of the entry that then
// follows it and the inserted flag: 0, or 1 when the fix cannot be read or the table is
// full (nothing changed).
int16_t awy_insert_node(const awy_node& node, int a);

// Expands the leg from route entry a to a + 1 along the airway in entry a + 1's via.
int16_t awy_expand(int a);

// The message of an awy_expand result for the message line ("" for AWY_EXPANDED).
const char* awy_expand_message(int16_t code);

// Removes every inserted entry and recomputes the legs (the log is the caller's).
void awy_strip_inserted_points();
// Removes inserted fixes that neither turn the track nor change the MEA and recomputes
// the legs (the log is the caller's).
void awy_strip_redundant_points();
