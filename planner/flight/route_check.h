// Checks a pilot expects of a planned route, beyond what the log computes: a leg the
// aircraft cannot fly, a cruise altitude that does not clear the departure or
// destination field by more than 1000 ft, a cruise altitude below a leg's MEA, a cruise
// altitude wrong for the direction of flight, and more fuel than the aircraft can carry
// with its reserve. They warn and never block.
//
// Contract:
//   - Pure over the route table, the flight parameters and the aircraft record it is
//     handed; run it after the navigation log (it reads the log's groundspeeds,
//     altitudes and totals).
//   - Order: unflyable legs first (nothing after them means much), then the fields,
//     then leg by leg in route order, then the fuel.
//   - Legs are those between real points (computed points only split them); a leg's
//     MEA is the highest of the segments it is made of.
//   - The altitude checks need a cruise altitude: with `operating_altitude` 0 there is
//     none to check.
//   - The hemispheric rule judges a leg only where the log flies it level at the cruise
//     altitude: a leg flown wholly in the climb or the descent is not judged.
//   - Hemispheric rule, by the magnetic course of the leg (true course plus the
//     variation at its start): thousands + 500 ft is VFR, below 18000 ft and checked
//     from 3500 ft on, odd thousands + 500 for courses 000-179 and even thousands + 500
//     for 180-359; whole thousands are IFR, odd thousands eastbound and even westbound
//     (above FL410 every fourth thousand: 410, 450 ... east, 430, 470 ... west). Any
//     other altitude fits no rule.
//   - Fuel: the total at a point above the aircraft's fuel on board less the reserve,
//     30 minutes (VFR altitude) or 45 minutes (any other) at the cruise fuel burn. An
//     aircraft without a fuel on board is not checked.
#pragma once

#include <string>
#include <vector>

#include "planner/flight/aircraft.h"
#include "planner/state/flight_params.h"
#include "planner/state/route_table.h"

enum route_warning_kind {
    WARN_UNFLYABLE,
    WARN_LOW_CRUISE,
    WARN_BELOW_MEA,
    WARN_HEMISPHERIC,
    WARN_FUEL_RESERVE,
    WARN_WEIGHT_BALANCE,  // the loading breaks a limit (wb_session.h)
};

struct route_warning {
    route_warning_kind kind;
    int from, to;      // the leg's real end points; for fuel both are the point
    std::string text;  // one line for the list, with the identifiers
};

// Every warning of the route, in the order above.
std::vector<route_warning> route_check(const route_table_state& route,
                                       const flight_params_state& params,
                                       const aircraft_record& ac);

// True when the cell of column type `type` (planner/route/display.h) at waypoint a
// shows a value one of the checks finds wrong: MEA (21) of the leg leaving a, To/From
// (2) of a leg whose altitude breaks the hemispheric rule, Alt (17) and FL (20) of a
// point reached at that cruise altitude, Fuel (12) and TFuel (13) beyond the reserve.
bool route_cell_warning(const route_table_state& route, const flight_params_state& params,
                        const aircraft_record& ac, int type, int a);

// The parts, for the cells and for tests.
// Fuel the total may reach at the cruise burn and the reserve; negative when the
// aircraft gives no fuel on board.
double route_fuel_limit(const flight_params_state& params, const aircraft_record& ac);
// True when `altitude` suits a magnetic course by the hemispheric rule.
bool hemispheric_ok(unsigned altitude, double magnetic_course);
// True when the VFR reserve applies (thousands + 500 ft below 18000 ft).
bool vfr_altitude(unsigned altitude);
