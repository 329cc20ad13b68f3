// The out-of-service scan.
#include "planner/commands/ots_scan.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "navdb/navdb.h"
#include "planner/dbmaint/write_failure.h"
#include "planner/screen/input.h"
#include "planner/screen/menu.h"
#include "planner/screen/status.h"
#include "planner/screen/window.h"

// Finds V and N records that carry a chosen out-of-service flag, shows them one by one and clears
// the flags of those answered with Y. Two menus run first; their entries only store a mask or an
// order in ots_scan_module, through the ots_mask and ots_order references. ots_scan then passes
// both to ots_collect, which gathers and sorts copies of the records with their file positions.
// Clearing goes by that position and reads the record anew, so the listed copies serve for display
// only.
ots_scan_state ots_scan_module;

// Assigns new values into the same object, so ots_mask and ots_order, which refer to its members,
// stay valid.
void ots_scan_reset() {
    ots_scan_module = {};
}

namespace {

constexpr char TITLE[] = "Scan/update OTS navaids";

// The menu entries: each sets the mask or the order of the next scan.
template <uint8_t Mask>
cmd_result set_mask() {
    ots_mask = Mask;
    return CMD_DONE;
}
template <int Order>
cmd_result set_order() {
    ots_order = Order;
    return CMD_DONE;
}

const cmd_entry MASK_I = {
    .name = "ots-class-i",
    .keys = {0, 0},
    .label = nullptr,
    .exec = set_mask<NAV_FLAG_OTS_I>,
    .flags = 0,
};
const cmd_entry MASK_II = {
    .name = "ots-class-ii",
    .keys = {0, 0},
    .label = nullptr,
    .exec = set_mask<NAV_FLAG_OTS_II>,
    .flags = 0,
};
const cmd_entry MASK_ALL = {
    .name = "ots-all",
    .keys = {0, 0},
    .label = nullptr,
    .exec = set_mask<NAV_FLAG_OTS_I | NAV_FLAG_OTS_II>,
    .flags = 0,
};
const cmd_entry ORDER_NOTAM = {
    .name = "ots-by-notam",
    .keys = {0, 0},
    .label = nullptr,
    .exec = set_order<OTS_ORDER_NOTAM>,
    .flags = 0,
};
const cmd_entry ORDER_STATE = {
    .name = "ots-by-state",
    .keys = {0, 0},
    .label = nullptr,
    .exec = set_order<OTS_ORDER_STATE>,
    .flags = 0,
};
const cmd_entry ORDER_NAME = {
    .name = "ots-by-name",
    .keys = {0, 0},
    .label = nullptr,
    .exec = set_order<OTS_ORDER_NAME>,
    .flags = 0,
};

const menu_item MASK_MENU[] = {
    {"Scan Class I NOTAM'd navaids", nullptr, &MASK_I},
    {"Scan Class II NOTAM'd navaids", nullptr, &MASK_II},
    {"Scan all NOTAM'd navaids", nullptr, &MASK_ALL},
    {"", nullptr, nullptr},
};
const menu_item ORDER_MENU[] = {
    {"NOTAM ID scan order", nullptr, &ORDER_NOTAM},
    {"State/Province scan order", nullptr, &ORDER_STATE},
    {"Facility name order", nullptr, &ORDER_NAME},
    {"", nullptr, nullptr},
};

// Byte-wise comparison of fixed-width fields, in turn.
template <std::size_t N>
int compare(const char (&a)[N], const char (&b)[N]) {
    // Both fields must have the same width N or the call does not compile. Bytes compare by value,
    // so capitals sort before small letters.
    return std::memcmp(a, b, N);
}

bool before(const nav_record& a, const nav_record& b, int order) {
    int c = 0;
    switch (order) {
        case OTS_ORDER_STATE:
            // A later field is compared only while the earlier ones tie: two records of one state
            // and city are ordered by name.
            if ((c = compare(a.state, b.state)) == 0 && (c = compare(a.city, b.city)) == 0)
                c = compare(a.name, b.name);
            break;
        case OTS_ORDER_NAME:
            if ((c = compare(a.country, b.country)) == 0) c = compare(a.name, b.name);
            break;
        default:
            // Any order value other than state or name ends up here, OTS_ORDER_NOTAM included.
            if ((c = compare(a.notam, b.notam)) == 0) c = compare(a.ident, b.ident);
            break;
    }
    // Equal records must give false, since the sort needs a strict ordering.
    return c < 0;
}

// Clears the out-of-service bits of the record at airfile.dat position `pos`, read
// again so that the rewrite carries what is on disk now; true when it was rewritten.
bool clear_ots(int32_t pos) {
    nav_record r;
    if (ap_read_recno(r, pos) != 0) {
        error_box("Record not found");
        return false;
    }
    // Both classes are cleared even when the scan asked for one; the other flag bits keep their
    // values.
    r.flags = static_cast<uint8_t>(r.flags & ~(NAV_FLAG_OTS_I | NAV_FLAG_OTS_II));
    const int result = ap_update(r, true);
    if (result == 0) return true;
    if (result == AP_WRITE_FAILED) {
        report_write_failure();
        return false;
    }
    error_box(ap_last_error().empty() ? "Record not written" : ap_last_error().c_str());
    return false;
}

}  // namespace

int ots_collect(uint8_t mask, int order, ots_entry* list) {
    int n = 0;
    const int32_t count = ap_nav_count();
    for (int32_t i = 0; i < count && n < OTS_SCAN_MAX; ++i) {
        const auto table = ap_id1();
        // The count and the table come from separate calls, so the index is checked against the
        // table before use.
        if (static_cast<std::size_t>(i) >= table.size()) break;
        const char cls = table[static_cast<std::size_t>(i)].fac[0];
        if (cls != 'V' && cls != 'N') continue;
        nav_record r;
        // A record that cannot be read is left out and the scan goes on.
        if (ap_read_recno(r, i) != 0) continue;
        if (r.flags & mask) list[n++] = ots_entry{r, i};
    }
    // Sorting comes after the cut at OTS_SCAN_MAX: of 120 matching records the last 20 in file
    // order are missing whatever the order chosen. Ties keep their file order.
    std::stable_sort(list, list + n, [order](const ots_entry& a, const ots_entry& b) {
        return before(a.rec, b.rec, order);
    });
    return n;
}

const cmd_entry cmd_ots_scan = {
    .name = "ots-scan",
    .keys = {0, 0},
    .label = "OTS navaid scan",
    .exec = ots_scan,
    .flags = CMD_CHANGES_DATABASE,
};

cmd_result ots_scan() {
    window* w = win_open_titled(2, 4, 23, 77, 0, 6, TITLE);
    win_goto(w, 1, 1);
    const cmd_entry* chosen = run_menu(4, 4, MASK_MENU, nullptr);
    if (chosen) chosen->exec();
    // Leaving either menu makes chosen null, which skips the scan below.
    if (chosen) chosen = run_menu(4, 4, ORDER_MENU, nullptr);
    if (chosen) {
        chosen->exec();
        // The room for the list counts against the planner's memory like every work
        // table; the list itself lives in it.
        void* room = mem_alloc(static_cast<uint32_t>(OTS_SCAN_MAX * sizeof(ots_entry)));
        // Given back however the list ends (a key source that gives out throws).
        struct room_release {
            void* room;
            ~room_release() { mem_free(room); }
        } release{room};
        ots_entry* list = static_cast<ots_entry*>(room);
        const int n = ots_collect(ots_mask, ots_order, list);
        win_goto(w, 1, 1);
        for (int k = 0; k < n; ++k) {
            const nav_record& r = list[k].rec;
            // Width and precision are both given, so a short name is padded and a long one cut to
            // 42 characters and the columns line up.
            win_printf_long(w, "\n%5.5s %3.3s %3.3s %42.42s %x\n    %26.26s %2.2s %2.2s", r.ident,
                            r.notam, r.fac, r.name, unsigned(r.flags), r.city, r.state, r.country);
            win_puts(w, "\nClear OTS? ");
            const int key = get_key();
            // Any key but Y or y moves on to the next record, and CLEARED appears only after a
            // successful rewrite.
            if ((key == 'Y' || key == 'y') && clear_ots(list[k].pos)) {
                win_puts(w, "  -- CLEARED --");
                status_memory();
            }
        }
    }
    win_close(w);
    // CMD_DONE means that both menus were answered, even if no record was cleared.
    return chosen ? CMD_DONE : CMD_UNCHANGED;
}
