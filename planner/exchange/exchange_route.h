// The exchange codecs joined to the route table, the open database and files: what
// the planner's export and import commands and the `routex` utility share.
//
// Contract:
//   - `xc_plan_of_route` takes the route table as it stands (computed points included),
//     with each database fix's state from its record and the data cycle from the
//     database's version record; nothing changes.
//   - `xc_database_lookup` offers every record of an identifier the index holds.
//   - `xc_plan_of_route` takes the route's own cruise altitude and airspeed (those of
//     its first cruise waypoint; the ones in force when it has none), whatever the
//     session's values are: `xc_route_cruise`.
//   - `xc_route_from_import` replaces the route table with every imported point: a fix
//     found in the database goes in as route entry inserts it (its record, reference
//     VOR, altitude) with the airway the file names for its leg, a bearing/distance
//     point as an RNAV point on its navaid, any other point as a lat/lon point
//     ("-LTLN", "UW ") whose name is the file's. The plan's cruise altitude (and an
//     ICAO speed) becomes the one in force, so each point takes it. An ICAO route's
//     airways are expanded through the airway files; a leg that cannot be is said in
//     `notes`. The route name is cleared; the caller recomputes the log. A result with
//     more points than the table holds changes nothing and gives 1.
//   - `xc_database_airway_exit` is the airway look-up of the ICAO import over the open
//     airway files.
//   - Files: `xc_read_file` reads a whole file (found case-insensitively, as the
//     planner's files are) of at most XC_MAX_FILE_BYTES; `xc_write_file` writes a
//     temporary file beside the target, flushes it to the disk and renames it into
//     place, so a failure leaves any old file as it was. Both give false with a message
//     naming the file.
#pragma once

#include <string>

#include "planner/exchange/exchange.h"

xc_plan xc_plan_of_route();

std::vector<xc_candidate> xc_database_lookup(const char ident[IDENT_LEN]);

void xc_route_cruise(uint16_t& altitude, float& tas);

bool xc_database_airway_exit(const std::string& airway, const xc_candidate& entry,
                             const char exit[IDENT_LEN], xc_candidate& found);

int xc_route_from_import(const xc_import_result& in, std::vector<std::string>* notes = nullptr);

// The AIRAC cycle "YYNN" of a data cycle as the database's version record names it:
// "2013.10" -> "1310", "1310" as it is, an effective date anywhere in it ("NASR
// 2026-02-19") -> its cycle ("2602"); empty for anything else.
std::string xc_airac_cycle(const std::string& data_cycle);

bool xc_read_file(const std::string& path, std::string& bytes, std::string& error);
bool xc_write_file(const std::string& path, const std::string& bytes, std::string& error);
