// The route's history: undo and redo of the commands that change it, and whether it
// changed since it was loaded or saved.
//
// A state is the whole route table (waypoints with their log, side entries, cursor and
// name) with the flight parameters it was computed for (altitude, true airspeed, fuel
// burn), so that going back gives the route exactly as it was shown.
//
// Contract:
//   - The key loop calls `history_before` before a command that changes the route and
//     `history_after` once the command and the recomputation are done; a command that
//     changed nothing leaves no step. Steps are kept HISTORY_DEPTH deep, the oldest
//     dropped first; a new step forgets what could be redone.
//   - `history_undo` and `history_redo` put a state back as it was (nothing is
//     recomputed) and return false when there is nothing to go back or forward to.
//   - `route_mark_clean` records the route as it is now as the one on the disk (after a
//     load or a save); `route_is_changed` compares the route with it waypoint by
//     waypoint as a route file holds them, so undoing back to the saved route makes it
//     unchanged again. An empty route is never changed: there is nothing to lose.
//   - `history_reset` forgets everything (start-up, tests).
#pragma once

inline constexpr int HISTORY_DEPTH = 100;

void history_before();
void history_after();
bool history_undo();
bool history_redo();
bool history_can_undo();
bool history_can_redo();

void route_mark_clean();
bool route_is_changed();

void history_reset();
