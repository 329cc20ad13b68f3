// Route table: record layouts, slots, deletion with the via rule, computed points.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "formats/config.h"
#include "planner/route/entry.h"
#include "planner/screen/window.h"
#include "planner/state/route_table.h"
#include "platform/terminal/keyboard.h"
#include "platform/terminal/video.h"

namespace {

// Pins the byte layout of the two route records and checks how the table opens slots, deletes
// waypoints and drops computed points. Waypoints get one-letter names and side entries get their
// starting index as rec_ptr, so after a shift the tests can see whether both arrays moved
// together. The table is global, so make_route and the capacity test begin by resetting it. Text
// fields are fixed in width and unterminated, which is why this helper needs a length.
std::string text(const char* field, size_t n) {
    return std::string(field, n);
}

// Fills the table with waypoints named by single letters, with vias and distances.
void make_route(const std::string& names, const std::vector<const char*>& vias = {}) {
    route_reset();
    for (size_t k = 0; k < names.size(); ++k) {
        // Appends: on the empty table route_count - 1 is -1, the value for inserting at the front.
        ASSERT_EQ(route_open_slot(route_count - 1), 0);
        waypoint& w = route_wpt[k];
        w.ident[0] = names[k];
        // Legs of 10, 20, 30 and so on differ from one another, so a sum shows which legs were
        // merged.
        w.distance = 10.0 * static_cast<double>(k + 1);
        // Waypoints beyond the end of `vias` keep the direct via that opening a slot gave them.
        if (k < vias.size()) std::memcpy(w.via, vias[k], 6);
        route_side[k].rec_ptr = int16_t(k);
    }
}

// Reads only the first letter of each identifier, so a blank waypoint shows up as a space.
std::string idents() {
    std::string s;
    for (int i = 0; i < route_count; ++i) s += route_wpt[i].ident[0];
    return s;
}

TEST(WaypointRecord, ByteOffsetsArePinned) {
    waypoint w;
    waypoint_blank(w);
    std::memcpy(w.ident, "KSFO ", 5);
    std::memcpy(w.fac, "A  ", 3);
    // Multi-byte values use different bytes so that their order is visible: 0x1234 must be stored
    // low byte first, as 34 12.
    w.freq = 0x1234;
    std::memcpy(w.name, "SAN FRANCISCO INTL  ", 20);
    w.lat = 0x01020304;
    // Negative values check the sign: -2 must come out as fe ff ff ff in two's complement.
    w.lon = -2;
    w.range = 1.0;
    w.true_course = 2.0;
    w.distance = -2.0;
    std::memcpy(w.via, "V25   ", 6);
    w.mea = 0x0506;
    std::memcpy(w.ref_ident, "SFO  ", 5);
    std::memcpy(w.ref_fac, "VDH", 3);
    w.ref_var = -17;
    w.radial = 1.0f;
    w.ref_dist = 2.0f;
    w.ete = 0x0708;
    w.eta = 0x090a;
    w.reserved_91 = 0;
    w.reserved_93 = 0;
    w.groundspeed = -2.0f;
    std::memcpy(w.reserved_99, "\x11\x22\x33\x44", 4);
    w.tas = 0.5f;
    w.fuel = 4.0f;
    w.altitude = 0xfedc;
    w.alt_mark = 'H';
    w.tas_mark = 'C';
    w.wind_dir = -1;
    w.wind_speed = 0x0b0c;

    uint8_t b[WAYPOINT_SIZE];
    waypoint_encode(w, b);
    struct field {
        size_t offset;
        std::vector<uint8_t> bytes;
    };
    // The layout has no padding: the one-byte ref_var at 78 puts the float after it at the odd
    // offset 79. Copying an ordinary aligned struct would not give these offsets. Entries may show
    // just the start of a field, as with the name at 10, which runs on to 29.
    const field fields[] = {
        {0, {'K', 'S', 'F', 'O', ' '}},
        {5, {'A', ' ', ' '}},
        {8, {0x34, 0x12}},
        {10, {'S', 'A', 'N'}},
        {30, {0x04, 0x03, 0x02, 0x01}},
        {34, {0xfe, 0xff, 0xff, 0xff}},
        {38, {0, 0, 0, 0, 0, 0, 0xf0, 0x3f}},
        {46, {0, 0, 0, 0, 0, 0, 0x00, 0x40}},
        {54, {0, 0, 0, 0, 0, 0, 0x00, 0xc0}},
        {62, {'V', '2', '5', ' ', ' ', ' '}},
        {68, {0x06, 0x05}},
        {70, {'S', 'F', 'O', ' ', ' '}},
        {75, {'V', 'D', 'H'}},
        {78, {0xef}},
        {79, {0, 0, 0x80, 0x3f}},
        {83, {0, 0, 0, 0x40}},
        {87, {0x08, 0x07}},
        {89, {0x0a, 0x09}},
        {91, {0, 0, 0, 0}},
        {95, {0, 0, 0, 0xc0}},
        {99, {0x11, 0x22, 0x33, 0x44}},
        {103, {0, 0, 0, 0x3f}},
        {107, {0, 0, 0x80, 0x40}},
        {111, {0xdc, 0xfe}},
        {113, {'H', 'C'}},
        {115, {0xff, 0xff}},
        {117, {0x0c, 0x0b}},
    };
    for (const field& f : fields)
        EXPECT_EQ(std::vector<uint8_t>(b + f.offset, b + f.offset + f.bytes.size()), f.bytes)
            << "offset " << f.offset;

    waypoint back;
    waypoint_decode(b, back);
    uint8_t again[WAYPOINT_SIZE];
    waypoint_encode(back, again);
    // Comparing whole encodings also covers bytes the table leaves out, such as the rest of the
    // name.
    EXPECT_EQ(0, std::memcmp(b, again, WAYPOINT_SIZE));
}

TEST(SideEntry, ByteOffsetsArePinned) {
    // Five different floats, so that two swapped fields would change the bytes. The packed size is
    // 2 + 5 * 4 + 1 = 23.
    side_entry s{0x0102, 1.0f, 2.0f, -2.0f, 0.5f, 4.0f, SIDE_INSERTED | SIDE_STRIP};
    uint8_t b[SIDE_ENTRY_SIZE];
    side_entry_encode(s, b);
    const uint8_t expected[SIDE_ENTRY_SIZE] = {0x02, 0x01, 0, 0, 0x80, 0x3f, 0,   0,
                                               0,    0x40, 0, 0, 0,    0xc0, 0,   0,
                                               0,    0x3f, 0, 0, 0x80, 0x40, 0x03};
    EXPECT_EQ(0, std::memcmp(b, expected, SIDE_ENTRY_SIZE));
    side_entry back;
    side_entry_decode(b, back);
    EXPECT_EQ(back.rec_ptr, 0x0102);
    EXPECT_FLOAT_EQ(back.total_fuel, 4.0f);
    // The two flags are separate bits, 1 and 2 in some order, and together give 3.
    EXPECT_EQ(back.flags, 3);
}

TEST(WaypointRecord, BlankValuesTakeTheDefaultWindAndKeepTheReservedBytes) {
    config_reset();
    default_wind_dir = 270;
    default_wind_speed = 15;
    waypoint w;
    // Written before blanking, because waypoint_blank has to leave these bytes as it finds them.
    std::memcpy(w.reserved_99, "abcd", 4);
    // A leftover value, so that the 0 below shows the field was really cleared.
    w.altitude = 999;
    waypoint_blank(w);
    EXPECT_EQ(text(w.ident, 5), "     ");
    EXPECT_EQ(text(w.via, 6), "D->   ");
    EXPECT_EQ(0, std::memcmp(w.reserved_99, "abcd", 4));
    EXPECT_EQ(w.altitude, 0);
    EXPECT_EQ(w.alt_mark, 'D');
    EXPECT_EQ(w.tas_mark, 'D');
    EXPECT_EQ(w.wind_dir, 270);
    EXPECT_EQ(w.wind_speed, 15);
    side_entry s;
    side_entry_blank(s);
    // -1 stands for no known record, since 0 is a valid pointer. The course and headings also
    // start at -1, outside the range of real directions, whereas wca starts at 0.
    EXPECT_EQ(s.rec_ptr, -1);
    EXPECT_FLOAT_EQ(s.mean_course, -1.0f);
    EXPECT_FLOAT_EQ(s.true_heading, -1.0f);
    EXPECT_FLOAT_EQ(s.mag_heading, -1.0f);
    EXPECT_FLOAT_EQ(s.wca, 0.0f);
    EXPECT_EQ(s.flags, 0);
    // Puts the global wind defaults back so that later tests do not inherit 270 at 15.
    config_reset();
}

struct open_slot_case {
    const char* route;
    int after;
    const char* result;  // '_' is the blank new waypoint
};

TEST(RouteTable, OpenSlot) {
    const open_slot_case cases[] = {
        {"", -1, "_"},                            // empty table: count 1, blank record 0
        {"ABC", -1, "_ABC"},                      // before the first
        {"ABC", 0, "A_BC"},                       // in the middle
        {"ABC", 1, "AB_C"},  {"ABC", 2, "ABC_"},  // after the last: nothing moves
    };
    config_reset();
    for (const open_slot_case& c : cases) {
        SCOPED_TRACE(std::string(c.route) + " after " + std::to_string(c.after));
        make_route(c.route);
        ASSERT_EQ(route_open_slot(c.after), 0);
        std::string got = idents();
        // Makes the blank waypoint visible as '_', to match the notation of the cases.
        std::replace(got.begin(), got.end(), ' ', '_');
        EXPECT_EQ(got, c.result);
        int k = c.after + 1;
        EXPECT_EQ(route_side[k].rec_ptr, -1);
        EXPECT_EQ(text(route_wpt[k].via, 6), "D->   ");
        // The moved records kept their side entries.
        for (int i = k + 1; i < route_count; ++i) EXPECT_EQ(route_side[i].rec_ptr, i - 1);
    }
}

TEST(RouteTable, FullTableRefusesAnInsertionAndChangesNothing) {
    route_reset();
    for (int k = 0; k < ROUTE_CAPACITY; ++k) {
        ASSERT_EQ(route_open_slot(k - 1), 0);
        route_wpt[k].ident[0] = char('A' + k % 26);
    }
    // The last record is the one a shift would push out of a full table, so it is kept for
    // comparison.
    uint8_t before[WAYPOINT_SIZE];
    waypoint_encode(route_wpt[ROUTE_CAPACITY - 1], before);
    // The table only refuses; route entry tells the pilot in an error box.
    win_reset();
    video_reset();
    EXPECT_EQ(route_open_slot(10), 1);
    // No window was open after win_reset, so a null top shows that the table itself reported
    // nothing.
    EXPECT_EQ(win_top(), nullptr);
    key_script({'x', KEY_CTRL_Z});
    EXPECT_EQ(entry_open_slot(10), 1);
    // Both keys must be used up: if the box closed on 'x', Ctrl-Z would be left over.
    EXPECT_EQ(key_script_left(), 0u);
    key_script_reset();
    EXPECT_EQ(route_count, ROUTE_CAPACITY);
    uint8_t after[WAYPOINT_SIZE];
    waypoint_encode(route_wpt[ROUTE_CAPACITY - 1], after);
    EXPECT_EQ(0, std::memcmp(before, after, WAYPOINT_SIZE));
    // Index 11 is where the new slot would have opened; it still holds its own letter, L.
    EXPECT_EQ(route_wpt[11].ident[0], 'A' + 11);
}

// A null next_via means that nothing followed the deleted waypoint, so there is no via to check.
struct delete_case {
    const char* route;
    std::vector<const char*> vias;
    int index;
    const char* result;
    const char* next_via;  // via of the waypoint that moved into `index`
};

TEST(RouteTable, DeleteWithViaRule) {
    // A via describes the leg arriving at its waypoint. Deleting A from the third case leaves B
    // with D->, because A's own via was D-> and not V25.
    const delete_case cases[] = {
        // The next leg is on another airway than the deleted point's: it becomes direct.
        {"ABC", {"D->   ", "V25   ", "V27   "}, 1, "AC", "D->   "},
        // Same airway on both sides: the airway stays.
        {"ABC", {"D->   ", "V25   ", "V25   "}, 1, "AC", "V25   "},
        {"ABC", {"D->   ", "V25   ", "V25   "}, 0, "BC", "D->   "},
        {"ABC", {"D->   ", "V25   ", "V25   "}, 2, "AB", nullptr},  // the last
        {"A", {"D->   "}, 0, "", nullptr},
    };
    for (const delete_case& c : cases) {
        SCOPED_TRACE(std::string(c.route) + " delete " + std::to_string(c.index));
        make_route(c.route, c.vias);
        route_delete_waypoint(c.index);
        EXPECT_EQ(idents(), c.result);
        if (c.next_via) {
            EXPECT_EQ(text(route_wpt[c.index].via, 6), c.next_via);
        }
        // Entries from the gap onwards move down by one: deleting index 1 of ABC must leave
        // pointers 0 and 2.
        for (int i = 0; i < route_count; ++i)
            EXPECT_EQ(route_side[i].rec_ptr, i < c.index ? i : i + 1);
    }
}

TEST(RouteTable, RemoveComputedPointsRestoresTheLegs) {
    make_route("ATBUC");  // T and U are made computed below
    std::memcpy(route_wpt[1].ident, "**TOC", 5);
    // Nothing else about this record is changed, so the identifier alone has to mark it as
    // computed.
    std::memcpy(route_wpt[3].ident, "**TOD", 5);
    // B keeps V25 after the removal because the computed point before it carries the same via;
    // with differing vias the deletion rule would make the leg direct.
    std::memcpy(route_wpt[2].via, "V25   ", 6);
    std::memcpy(route_wpt[1].via, "V25   ", 6);  // a TOC carries the via of its leg
    route_cursor = 4;
    route_remove_computed();
    EXPECT_EQ(idents(), "ABC");
    // Removing a computed point joins the two legs it split: A takes over T's 20 and B takes over
    // U's 40.
    EXPECT_DOUBLE_EQ(route_wpt[0].distance, 10.0 + 20.0);
    EXPECT_DOUBLE_EQ(route_wpt[1].distance, 30.0 + 40.0);
    EXPECT_EQ(text(route_wpt[1].via, 6), "V25   ");
    // Two points before the cursor disappear, so 4 becomes 2 and it still stands on C.
    EXPECT_EQ(route_cursor, 2);

    // The cursor stays when it is not beyond the removed point.
    make_route("ATB");
    std::memcpy(route_wpt[1].ident, "**TOC", 5);
    route_cursor = 0;
    route_remove_computed();
    EXPECT_EQ(route_cursor, 0);
    EXPECT_EQ(route_count, 2);
}

}  // namespace
