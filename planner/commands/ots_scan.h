// The out-of-service scan ("OTS navaid scan"): the VORs and NDBs flagged out of service
// by NOTAM, listed in a chosen order, each offered for clearing.
//
// Two pop-up menus choose the NOTAM classes (I, II or both) and the order (NOTAM
// identifier; state, city, name; country, name). At most OTS_SCAN_MAX records are
// listed, the first ones in airfile.dat order that carry a flag of the classes chosen.
//
// Contract:
//   - Only records whose pre-filter class is V or N are read.
//   - "Y" at "Clear OTS? " clears both out-of-service bits of the record listed, found
//     again by its position in airfile.dat (not by its identifier, which an NDB may
//     share), and rewrites it with flushing. A rewrite that fails is reported in an
//     error box and the record stays as it was; after one the disk refused, the
//     database is opened again (report_write_failure) and the scan goes on.
//   - The room for the list is taken from the planner's allocation (which ends the
//     program when memory runs out) and given back before the window closes.
#pragma once

#include <cstdint>

#include "navdb/record.h"
#include "planner/screen/command.h"

inline constexpr int OTS_SCAN_MAX = 100;

// Scan orders.
enum : int { OTS_ORDER_NOTAM = 1, OTS_ORDER_STATE = 2, OTS_ORDER_NAME = 3 };

// The module's state, put back by `ots_scan_reset`: the class mask (NAV_FLAG_OTS_I,
// NAV_FLAG_OTS_II or both) and order of the next scan, set by the two menus.
struct ots_scan_state {
    uint8_t mask = NAV_FLAG_OTS_I | NAV_FLAG_OTS_II;
    int order = OTS_ORDER_NOTAM;
};
extern ots_scan_state ots_scan_module;

inline uint8_t& ots_mask = ots_scan_module.mask;
inline int& ots_order = ots_scan_module.order;

void ots_scan_reset();

// "OTS navaid scan".
extern const cmd_entry cmd_ots_scan;
cmd_result ots_scan();

// One retained record and its position in airfile.dat.
struct ots_entry {
    nav_record rec;
    int32_t pos;
};
// Fills `list` (room for OTS_SCAN_MAX entries) with the records of the scan for `mask`,
// sorted by `order`; returns how many.
int ots_collect(uint8_t mask, int order, ots_entry* list);
