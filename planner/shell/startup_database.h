// The planner's database at start-up: open it with its index and pre-filter
// table, and refuse to run on data files of another version.
//
// Contract. startup_open_database opens the navigation database in mode 1
// and checks the version record. On a mismatch it beeps, gives the terminal
// back, writes "\nFILE VERSIONS DO NOT MATCH\n" on the standard output and
// ends the program with exit status 0. A database that cannot be opened is
// no mismatch: the message names the file that failed and the exit status
// is 1. It returns only when the versions match. It first names the database's
// failure handler (ap_on_failure): damage to the index, wherever it is met, ends the
// program with status 1 and the report "\n  ERROR WHILE READING FILE - Record Number
// <n>\n", a failed allocation aborts after its report; a refused write only fails its
// command (AP_WRITE_FAILED), so that a full disk costs the pilot a change, not the
// session and the route.
//
// show_data_cycle writes, on the message line of the route window, which data cycle
// the version record names ("Navigation data NASR 2026-02-19"), and how old it is
// once its cycle is past its validity (28 days; 56 for en-route-only data), and puts
// the cycle's effective date in the title: a pilot must not plan on data that are no
// longer current without knowing it.
#pragma once

#include <ctime>
#include <string>

// Opens the database (mode 1) and checks its version; see above.
void startup_open_database();

// True when the database is open and its version record "*****" is found,
// not marked deleted, and its name begins with the data version "V3.3.0 ".
bool data_version_ok();

// The line for the version record's name (its 42 characters): the text after the data
// version, with " -- N days old, out of date" when its effective date lies more days
// before `now` than its cycle is valid (data_cycle_of); "" when the name holds nothing
// after the version.
std::string data_cycle_text(const char* name, std::time_t now);

// Shows data_cycle_text of the open database's version record on line 18 of the route
// window, with a beep when the data are out of date.
void show_data_cycle();
