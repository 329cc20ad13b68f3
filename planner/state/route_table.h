// The route table: the one ordered list of waypoints from the departure point (index 0)
// to the destination (index route_count - 1), with a parallel array of side entries.
//
// Contract:
//   - `route_wpt[0 .. route_count-1]` and `route_side[...]` hold the route; nothing is
//     ever placed at index ROUTE_CAPACITY (100) or beyond. An operation that would need
//     a 101st point is refused with a result code and leaves the table unchanged; no
//     operation here opens a window.
//   - Insertions and deletions move records: keep indices, never pointers, across them.
//   - `route_reset` empties the table and the route-wide values it owns (tests, new route).
//   - Every change that moves or adds waypoints is followed by the navigation-log
//     computation, which the key loop runs once after the command that made it.
//   - Database access goes through the open navigation database (navdb/navdb.h);
//     without an open database, references are simply not found.
#pragma once

#include <cstdint>

#include "formats/fix_waypoint.h"
#include "formats/waypoint.h"

struct nav_record;

constexpr int ROUTE_CAPACITY = 100;
// What the pilot is told when a point would not fit (the count is ROUTE_CAPACITY's).
inline constexpr char ROUTE_FULL_MESSAGE[] = "Route is full: 100 waypoints at most";

// Reference VOR search limits.
constexpr double ROUTE_REF_MAX_DIST = 100.0;     // nm, a VOR farther away is not used
constexpr int ROUTE_REF_BOX = 200;               // hundredths of a degree, pre-filter box
constexpr uint16_t ROUTE_HIGH_ALTITUDE = 18000;  // feet: from here only high VORs

// The table and the route-wide values it owns, in one place; every module names them
// by the references below.
struct route_table_state {
    waypoint wpt[ROUTE_CAPACITY];
    side_entry side[ROUTE_CAPACITY];
    int16_t count = 0;   // waypoints in the table, 0 = empty route
    int16_t cursor = 0;  // current waypoint, 0 .. count-1
    char name[13] = "";  // route file last loaded or saved, NUL-terminated; "" = new
};
extern route_table_state route_table;

inline waypoint (&route_wpt)[ROUTE_CAPACITY] = route_table.wpt;
inline side_entry (&route_side)[ROUTE_CAPACITY] = route_table.side;
inline int16_t& route_count = route_table.count;
inline int16_t& route_cursor = route_table.cursor;
inline char (&route_name)[13] = route_table.name;

// Empties the table: count, cursor and name 0/empty, every record blank.
void route_reset();

// Sets record i and side entry i to their blank values.
void route_blank_waypoint(int i);

// Makes room for a new blank waypoint at after + 1 (after = -1 opens index 0).
// Returns 0, or 1 when the table is full (nothing changes; the caller tells the pilot
// ROUTE_FULL_MESSAGE).
int16_t route_open_slot(int after);
// The operations of this header on a table given (the flight computations are handed
// the table; the forms without one work on `route_table`).
int16_t route_open_slot(route_table_state& t, int after);
void route_delete_waypoint(route_table_state& t, int i);
void route_remove_computed(route_table_state& t);
int route_real_start(const route_table_state& t, int i);
int route_real_end(const route_table_state& t, int i);
void route_set_leg(route_table_state& t, int i);

// Deletes waypoint i; the next leg becomes direct when its via differs from record i's.
void route_delete_waypoint(int i);

// Inserts a database fix as waypoint after + 1 and finishes it. Its side entry gets the
// record pointer `rec_ptr`, by default that of the record the database read last. A field
// elevation below sea level gives altitude 0 (the altitude is unsigned).
// Returns 0, or 1 when the table is full (nothing changes).
constexpr int16_t ROUTE_PTR_LAST_READ = -2;
int16_t route_insert_fix(const nav_record& rec, int after, int16_t rec_ptr = ROUTE_PTR_LAST_READ);

// Completes a newly inserted waypoint: altitude, reference VOR, the legs to and from it.
int16_t route_finish_waypoint(int i);

// Gives a point of no station (a lat/lon, RNAV or computed point) the magnetic model's
// variation for today; a reference VOR near enough replaces it with the VOR's own. Out
// at sea no VOR is, and 0 would turn every magnetic heading there by the whole variation.
void route_set_model_variation(waypoint& w);

// Gives waypoint i the nearest usable DME-equipped VOR within 100 nm as RNAV reference;
// at altitude >= 18000 only high VORs qualify. Without one, nothing changes.
void route_assign_reference(int i, uint16_t altitude);

// Removes computed points, then sets course and distance of every leg.
void route_recompute_legs();

// Removes every "**TOC"/"**TOD" point, giving its leg's distance back to the leg before.
void route_remove_computed();

// The ends of the real leg record i belongs to, passing over computed points: the last
// real point at or before i, and the next real point after i (the destination at the
// latest).
int route_real_start(int i);
int route_real_end(int i);

// Some waypoint of the route has the identifier `ident`.
bool route_has_ident(const char ident[5]);

// The database record waypoint i came from: the record its side entry points at while
// that record still has the waypoint's identifier, else the first record with the
// identifier (several records may share one, and the first need not be the one the
// pilot chose). AP_FOUND, AP_NOT_FOUND, or AP_DELETED for a record marked deleted.
int route_db_record(nav_record& rec, int i);

// Course and distance of leg i -> i+1 into record i.
void route_set_leg(int i);
