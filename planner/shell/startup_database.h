// The planner's database at start-up: open it with its index and pre-filter
// table, and refuse to run on data files of another version.
//
// Contract. startup_open_database opens the navigation database in mode 1
// and checks the version record. On a mismatch it beeps, gives the terminal
// back, writes "\nFILE VERSIONS DO NOT MATCH\n" on the standard output and
// ends the program with exit status 0. A database that cannot be opened is
// no mismatch: the message names the file that failed and the exit status
// is 1. It returns only when the versions match.
#pragma once

// Opens the database (mode 1) and checks its version; see above.
void startup_open_database();

// True when the database is open and its version record "*****" is found,
// not marked deleted, and its name begins with the data version "V3.3.0 ".
bool data_version_ok();
