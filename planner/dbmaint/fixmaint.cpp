// Fix file maintenance: the menu, the form, the field routines and the five operations.
//
// One work record belongs to the window: lookups read into it, the form shows it, the
// field routines edit it, and additions and rewrites store it unchanged. All positions
// are (row, column) of the maintenance window, row first, as the form's table gives
// them; the toolkit's calls take (x, y), so every write goes through `put`.
#include "planner/dbmaint/fixmaint.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "navdb/navdb.h"
#include "navdb/path.h"
#include "navdb/textform.h"
#include "planner/dbmaint/write_failure.h"
#include "planner/screen/input.h"
#include "planner/screen/picklist.h"
#include "planner/screen/window.h"
#include "platform/clock.h"

namespace {

// The module's state during a run, put back by `fix_maintenance_reset`: the window,
// the record being edited, and route entry's readers and dialog, given by the caller
// of fix_maintenance_run.
struct fixmaint_state {
    window* maint_window = nullptr;
    nav_record work{};
    fix_maint_services services{};
    bool escaped = false;  // Esc left a field: the operation gives up, nothing is written
    bool leave = false;    // Esc at an identifier or after an inquiry: the window closes
} fixmaint_module;

window*& maint_window = fixmaint_module.maint_window;
nav_record& work = fixmaint_module.work;
fix_maint_services& services = fixmaint_module.services;
bool& escaped = fixmaint_module.escaped;
bool& leave = fixmaint_module.leave;

constexpr char TITLE[] = "Maintain fix file";
constexpr char FAC_TITLE[] = "FAC values";

struct label {
    int row, col;
    const char* text;
};
constexpr label LABELS[] = {
    {2, 1, "1. Facility ID:"},  {3, 1, "2. Facility type"}, {4, 1, "3. Facility freq."},
    {5, 1, "4. Facility name"}, {7, 1, "5. Facility city"}, {9, 1, "6. Facility state"},
    {10, 1, "7. Country"},      {2, 47, "8. Latitude"},     {4, 47, "9. Longitude"},
    {6, 46, "10. Variance"},    {7, 46, "11. Elevation"},   {8, 46, "12. Notam"},
    {9, 46, "13. Longest rwy"}, {10, 46, "14. Flags"},      {11, 46, "15. Source"},
    {12, 46, "16. Wx flags"},
};

// The "FAC values" help window: the facility type table, one line per row.
constexpr const char* FAC_HELP[] = {
    "A Airport",
    "   M Military  P Private",
    "   P Private",
    "   W Weather Rptng Pt.",
    "N NDB  C Compass",
    "       L Low-Power",
    "       M Medium-Power",
    "       H High-Power",
    "V VOR  <blank>  T Terminal",
    "       D DME    L Low-altitude",
    "       T TACAN  H High-altitude",
    "                U Unspecified",
    "I Intersection",
    "W Waypoint",
    "X Airway intersect",
    "P Airway turning pt",
    "B ARTCC boundary",
};

std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* fmt, ...) {
    char buf[160];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(buf, sizeof buf, fmt, args);
    va_end(args);
    return buf;
}

void put(int row, int col, const std::string& text) {
    win_puts_at(maint_window, col, row, text.c_str());
}

// Blanks a form row from `col` to the right frame.
void clear_from(int row, int col) {
    win_goto(maint_window, col, row);
    win_clear_eol(maint_window);
}

// What one input field gave: the characters typed (count >= 0) or the key that left it.
struct typed {
    int count;  // -1 when a leaving key ended the field
    int key;    // that key, else 0
    std::string text;
};

typed read_text(int row, int col, int length) {
    char buf[64];
    typed t{read_field(row, col, length, buf), 0, {}};
    if (t.count < 0) {
        t.key = field_key(buf);
        if (t.key == KEY_ESC) escaped = true;
    } else
        t.text.assign(buf, static_cast<std::size_t>(t.count));
    return t;
}

std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

bool in_airfile() {
    return ap_class_in_airfile(work.fac[0]);
}

// Form values, one routine per field.
void show_ident() {
    put(2, 20, format("%5.5s", work.ident));
}
void show_fac() {
    put(3, 20, std::string(work.fac, 3));
}
void show_freq() {
    char t[TEXT_FORM_SIZE];
    put(4, 20, freq_text(t, work.freq));
}
void show_lat() {
    char t[TEXT_FORM_SIZE];
    put(2, 60, lat_text(t, work.lat));
    put(3, 60, format("%.3f", work.lat / 1000.0));
    win_clear_eol(maint_window);
}
void show_lon() {
    char t[TEXT_FORM_SIZE];
    put(4, 60, lon_text(t, work.lon));
    put(5, 60, format("%.3f", work.lon / 1000.0));
    win_clear_eol(maint_window);
}
void show_var() {
    char t[TEXT_FORM_SIZE];
    // Also covers the E/W letter typed at (6, 66).
    put(6, 60, format("%-7s", var_text(t, work.var)));
}
void show_flags() {
    put(10, 60, format("0x%02x (%u)", work.flags, unsigned(work.flags)));
}
void show_flags_text() {
    put(13, 1, facility_flags_text(work));
}
void show_wx_text() {
    put(14, 1, weather_text(work));
}

// The pre-filter entry of the record shown: the stored one when the record is the
// current airfile.dat record, else the one it would get.
id1_entry shown_prefilter() {
    const int16_t ptr = ap_current_ptr();
    const auto table = ap_id1();
    if (!ap_last_was_int() && ptr >= 0 && static_cast<std::size_t>(ptr) < table.size())
        return table[static_cast<std::size_t>(ptr)];
    return id1_entry_of(work);
}

void show_record() {
    show_ident();
    show_fac();
    show_freq();
    put(6, 3, std::string(work.name, sizeof work.name));
    put(8, 3, std::string(work.city, sizeof work.city));
    put(9, 20, std::string(work.state, 2));
    put(10, 20, std::string(work.country, 2));
    show_lat();
    show_lon();
    show_var();
    put(7, 60, format("%d", work.elev));
    put(8, 60, std::string(work.notam, 4));
    put(9, 63, format("%u", unsigned(work.runway)));
    show_flags();
    put(11, 60, format("%3d", work.source));
    put(12, 60, format("%3d", work.wx));
    put(11, 20, format("PTR=%d", ap_current_ptr()));

    const std::time_t when = work.mtime;
    std::tm tm{};
    char stamp[64] = "";
    if (localtime_r(&when, &tm) != nullptr)
        std::strftime(stamp, sizeof stamp, "%a %b %e %H:%M:%S %Y", &tm);
    put(12, 1, stamp);

    if (in_airfile()) {
        const id1_entry e = shown_prefilter();
        put(13, 48, format("%6d %6d %2.2s %3d", e.lat, e.lon, e.fac, e.wx));
    } else {
        put(13, 48, std::string(16, ' '));
    }
    show_flags_text();
    show_wx_text();
}

void draw_labels() {
    for (const label& l : LABELS) put(l.row, l.col, l.text);
}

// Reports a write the database refused or could not do; true when it was done. A write
// the disk refused was undone by the database, which is opened again to go on.
bool written(int result, bool update) {
    if (result == 0) return true;
    if (result == AP_WRITE_FAILED)
        report_write_failure();
    else if (update && result == 1)
        error_box("Record not written: it is no longer the current record");
    else
        error_box(ap_last_error().empty() ? "Record not written" : ap_last_error().c_str());
    return false;
}

bool add_work() {
    return written(ap_add(work, true), false);
}
bool update_work() {
    return written(ap_update(work, true), true);
}

// Field 1 with the identifier unlocked (Copy): a free identifier replaces the work
// record's; one in use is refused and the previous one stays.
void field_ident() {
    typed t = read_text(2, 20, 5);
    char ident[IDENT_LEN + 1] = {};
    if (t.count >= 1)
        std::memcpy(ident, t.text.data(), std::min<std::size_t>(t.text.size(), IDENT_LEN));
    if (t.count < 1 || norm_field(ident, IDENT_LEN) != 0) {
        show_ident();
        return;
    }
    nav_record scratch;
    if (ap_find(scratch, ident) == AP_NOT_FOUND) {
        std::memcpy(work.ident, ident, IDENT_LEN);
    } else {
        put(2, 20, format("%5.5s", ident));
        error_box("ID already in use!");
    }
    show_ident();
}

// Field 2: asked until the code is valid; the table stands beside the form meanwhile.
void field_fac() {
    window* help = win_open_titled(40, 3, 20, 35, 4, 4, FAC_TITLE);
    for (int i = 0; i < int(std::size(FAC_HELP)); ++i) win_puts_at(help, 1, i + 1, FAC_HELP[i]);
    char code[3];
    for (;;) {
        char buf[3];
        int n = read_field(18, 1, 3, buf);
        if (n < 0 && field_key(buf) == KEY_ESC) {
            escaped = true;
            win_close(help);
            return;
        }
        // Another key that left the field is no code: it gets the first character's
        // message.
        if (n < 0) std::memset(buf, ' ', sizeof buf);
        for (int i = 0; i < 3; ++i)
            code[i] = char(std::toupper(static_cast<unsigned char>(buf[i])));
        if (const char* error = fac_code_error(code)) {
            error_box(error);
            continue;
        }
        break;
    }
    win_close(help);
    std::memcpy(work.fac, code, 3);
    show_fac();
}

void field_freq() {
    typed t = read_text(4, 20, 6);
    work.freq = typed_frequency(std::atof(t.text.c_str()));
    show_freq();
}

// Fields 4 and 5 keep what was typed as typed; 6, 7 and 12 turn it to capitals.
template <std::size_t N>
void field_text(int row, int col, char (&field)[N], bool capitals) {
    typed t = read_text(row, col, int(N));
    field_set(field, capitals ? upper(t.text) : t.text);
    put(row, col, std::string(field, N));
}

// What fields 8 and 9 do with the text typed: 1 when nothing was, 0 when `parse` took
// it into `value`; -1 after the box `illegal` when it did not (a null reader refuses
// every entry). The field is shown again in the first two cases.
int take_coordinate(const typed& t, int (*parse)(const char*, int32_t&), int32_t& value,
                    void (*show)(), const char* illegal) {
    if (t.count <= 0) {
        show();
        return 1;
    }
    int32_t parsed;
    if (!parse || parse(t.text.c_str(), parsed) != 0) {
        error_box(illegal);
        return -1;
    }
    value = parsed;
    show();
    return 0;
}

// Field 8: 0 when a latitude was typed, 1 when nothing was, 2 when a bearing and
// distance from a fix gave the latitude, the longitude and the variation.
int field_lat() {
    for (;;) {
        typed t = read_text(2, 60, 11);
        if (escaped) return 1;
        const bool rnav =
            (t.count < 0 && t.key == KEY_F1) ||
            (t.count > 0 && std::toupper(static_cast<unsigned char>(t.text[0])) == 'R');
        if (rnav) {
            if (!services.ask_bearing_distance ||
                services.ask_bearing_distance(work.lat, work.lon, work.var) != 0)
                continue;
            show_lat();
            show_lon();
            show_var();
            return 2;
        }
        const int r = take_coordinate(t, services.parse_latitude, work.lat, show_lat,
                                      ILLEGAL_LATITUDE_SPECIFICATION);
        if (r >= 0) return r;
    }
}

// Field 9: 0 when a longitude was typed, 1 when nothing was.
int field_lon() {
    for (;;) {
        const typed t = read_text(4, 60, 12);
        if (escaped) return 1;
        const int r = take_coordinate(t, services.parse_longitude, work.lon, show_lon,
                                      ILLEGAL_LONGITUDE_SPECIFICATION);
        if (r >= 0) return r;
    }
}

constexpr int VAR_MAX = 127;

void field_var() {
    for (;;) {
        const int n = std::atoi(read_text(6, 60, 5).text.c_str());
        if (escaped) return;
        const typed t = read_text(6, 66, 1);
        if (escaped) return;
        const char letter = t.count > 0 ? t.text[0] : ' ';
        if (n < 0) {
            error_box("Variance cannot be negative");
            continue;
        }
        // The record keeps the variation in one signed byte; a larger value would wrap
        // into another variation (200 W into 56 E).
        if (n > VAR_MAX) {
            error_box("Variance cannot exceed 127");
            continue;
        }
        if (n == 0) {
            work.var = 0;
        } else if (letter == 'E' || letter == 'e') {
            work.var = static_cast<int8_t>(-n);
        } else if (letter == 'W' || letter == 'w') {
            work.var = static_cast<int8_t>(n);
        } else {
            error_box("Variance must be E or W");
            continue;
        }
        show_var();
        return;
    }
}

int read_number(int row, int col, int length) {
    return std::atoi(read_text(row, col, length).text.c_str());
}

void field_elev() {
    work.elev = static_cast<int16_t>(read_number(7, 60, 5));
    put(7, 60, format("%5d", work.elev));
}
void field_runway() {
    work.runway = static_cast<uint16_t>(read_number(9, 63, 5));
    put(9, 63, format("%5d", work.runway));
}
void field_flags() {
    work.flags = static_cast<uint8_t>(read_number(10, 60, 3));
    show_flags();
    clear_from(13, 1);
    show_flags_text();
}
void field_source() {
    work.source = static_cast<uint8_t>(read_number(11, 60, 3));
    put(11, 60, format("%3d", work.source));
}
void field_wx() {
    work.wx = static_cast<uint8_t>(read_number(12, 60, 3));
    put(12, 60, format("%3d", work.wx));
    clear_from(14, 1);
    show_wx_text();
}

void run_field(int n) {
    switch (n) {
        case 1:
            field_ident();
            break;
        case 2:
            field_fac();
            break;
        case 3:
            field_freq();
            break;
        case 4:
            field_text(6, 3, work.name, false);
            break;
        case 5:
            field_text(8, 3, work.city, false);
            break;
        case 6:
            field_text(9, 20, work.state, true);
            break;
        case 7:
            field_text(10, 20, work.country, true);
            break;
        case 8:
            field_lat();
            break;
        case 9:
            field_lon();
            break;
        case 10:
            field_var();
            break;
        case 11:
            field_elev();
            break;
        case 12:
            field_text(8, 60, work.notam, true);
            break;
        case 13:
            field_runway();
            break;
        case 14:
            field_flags();
            break;
        case 15:
            field_source();
            break;
        case 16:
            field_wx();
            break;
        default:
            break;
    }
}

// The field-change loop; true when any field was entered.
bool change_fields(bool ident_locked) {
    bool entered = false;
    for (;;) {
        window* ask = win_open(1, 23, 3, 80, 0, 4);
        win_show(ask);
        win_puts_at(ask, 1, 1, "Field to change <ENTER to finish>?");
        char buf[2];
        const int n = read_field(1, 36, 2, buf);
        win_close(ask);
        if (n >= 0 && buf[0] == ' ') return entered;
        if (n < 0 && field_key(buf) == KEY_ESC) {
            escaped = true;
            return entered;
        }
        const int field = n > 0 ? std::atoi(std::string(buf, std::size_t(n)).c_str()) : 0;
        if (field < 1 || field > 16) {
            error_box("Illegal field selected!");
            continue;
        }
        if (field == 1 && ident_locked) {
            error_box("Can't change key!");
            continue;
        }
        run_field(field);
        if (escaped) return entered;
        entered = true;
    }
}

// The identifier prompt that starts every cycle: false when the user gave none. The
// identifier goes into the work record; `length` is what the pick list takes as typed.
bool ask_identifier(int& length) {
    win_clear(maint_window);
    draw_labels();
    char buf[IDENT_LEN + 1] = {};
    const int n = read_field(2, 20, IDENT_LEN, buf);
    if (n < 0 && field_key(buf) == KEY_ESC) leave = true;
    if (n < 1) return false;
    buf[n] = '\0';
    if (norm_field(buf, IDENT_LEN) != 0) return false;
    put(2, 20, format("%5.5s", buf));
    std::memcpy(work.ident, buf, IDENT_LEN);
    length = 0;
    while (length < int(IDENT_LEN) && buf[length] != ' ') ++length;
    return true;
}

// Change, Inquire, Delete and Copy find their record through the pick list.
int look_up(int length) {
    char ident[IDENT_LEN + 1];
    std::memcpy(ident, work.ident, IDENT_LEN);
    ident[IDENT_LEN] = '\0';
    nav_record found;
    const int r = pick_record(found, ident, length);
    if (r == AP_FOUND || r == AP_DELETED) work = found;
    return r == AP_NO_INDEX ? AP_NOT_FOUND : r;
}

// look_up, and the record found shown; "Record not found" is boxed here.
int look_up_and_show(int length) {
    const int r = look_up(length);
    if (r == AP_NOT_FOUND) {
        error_box("Record not found");
        return r;
    }
    show_record();
    return r;
}

// A one-line window over the bottom rows that shows `text` and waits for a key.
int bottom_prompt(int scheme, const char* text) {
    window* w = win_open(1, 23, 3, 80, 0, scheme);
    win_show(w);
    win_puts_at(w, 1, 1, text);
    const int key = get_key();
    win_close(w);
    return key;
}

void op_add(int) {
    char ident[IDENT_LEN];
    std::memcpy(ident, work.ident, IDENT_LEN);
    const int r = ap_find(work, ident);
    if (r == AP_FOUND || r == AP_DELETED) {
        show_record();
        error_box(r == AP_FOUND ? "That record is already defined"
                                : "This record has been deleted");
        return;
    }
    std::memcpy(work.ident, ident, IDENT_LEN);
    // Esc in any field gives the addition up: the record is not written.
    escaped = false;
    field_fac();
    if (escaped) return;
    if (in_airfile()) {
        field_freq();
        if (!escaped) field_text(6, 3, work.name, false);
        if (!escaped) field_text(8, 3, work.city, false);
    } else {
        work.freq = 0;
        field_set(work.name, "");
        field_set(work.city, "");
    }
    if (!escaped) field_text(9, 20, work.state, true);
    if (!escaped) field_text(10, 20, work.country, true);
    if (escaped) return;
    if (field_lat() != 2) {
        if (escaped || field_lon() == 1) return;
        if (in_airfile())
            field_var();
        else
            work.var = 0;
    }
    if (escaped) return;
    if (in_airfile()) {
        field_elev();
        if (!escaped) field_text(8, 60, work.notam, true);
        if (!escaped) field_runway();
    } else {
        work.elev = 0;
        field_set(work.notam, "");
        work.runway = 0;
    }
    if (!escaped) field_flags();
    if (!escaped) field_source();
    if (!escaped) field_wx();
    if (!escaped) change_fields(true);
    if (escaped) return;
    work.status = ' ';
    work.mtime = static_cast<int32_t>(clock_now());
    add_work();
}

void op_change(int length) {
    const int r = look_up_and_show(length);
    if (r == AP_NOT_FOUND) return;
    // The record looked up is the one rewritten, whatever the fields read meanwhile.
    const ap_positions looked_up = ap_save_positions();
    if (r == AP_DELETED) {
        const int key = bottom_prompt(3, "Record has been deleted!  Undelete (y or n)?  ");
        if (key != 'Y' && key != 'y') return;
        work.status = ' ';
        work.mtime = static_cast<int32_t>(clock_now());
        ap_restore_positions(looked_up);
        update_work();
        return;
    }
    escaped = false;
    if (change_fields(true)) work.mtime = static_cast<int32_t>(clock_now());
    // Esc gives the change up: the record stays as it is on the disk.
    if (escaped) return;
    ap_restore_positions(looked_up);
    update_work();
}

void op_inquire(int length) {
    const int r = look_up_and_show(length);
    if (r == AP_NOT_FOUND) return;
    if (r == AP_DELETED) {
        error_box("Record is marked for deletion");
        return;
    }
    // Esc here closes the maintenance window at once.
    if (bottom_prompt(5, "Strike any key to continue...") == KEY_ESC) leave = true;
}

void op_delete(int length) {
    const int r = look_up_and_show(length);
    if (r == AP_NOT_FOUND) return;
    const ap_positions looked_up = ap_save_positions();
    if (r == AP_DELETED) {
        error_box("Record already marked for deletion");
        return;
    }
    if (!ask_yes_no("Really delete?")) return;
    work.status = 'd';
    work.mtime = static_cast<int32_t>(clock_now());
    ap_restore_positions(looked_up);
    if (update_work()) error_box("Deleting...");
}

void op_copy(int length) {
    const int r = look_up_and_show(length);
    if (r == AP_NOT_FOUND) return;
    if (r == AP_DELETED) {
        error_box("Record has been deleted");
        return;
    }
    char original[IDENT_LEN];
    std::memcpy(original, work.ident, IDENT_LEN);
    const bool entered = change_fields(false);
    if (entered && std::memcmp(original, work.ident, IDENT_LEN) != 0)
        work.mtime = static_cast<int32_t>(clock_now());
    // The index takes one entry per identifier: a copy under one in use could never be
    // found again.
    nav_record scratch;
    if (ap_find(scratch, work.ident) != AP_NOT_FOUND) {
        error_box("ID already in use!");
        return;
    }
    add_work();
}

// Runs one operation's cycle of identifier prompts until an empty one.
void cycle(void (*operation)(int length)) {
    int length = 0;
    while (!leave && ask_identifier(length)) operation(length);
}

void draw_menu() {
    win_clear(maint_window);
    put(2, 1, "Add/Change/Inquire/Delete Fixes/Airports");
    put(4, 10, "A = Add fixes/navaids");
    put(6, 10, "C = Change fixes/navaids");
    put(8, 10, "I = Inquire fixes/navaids");
    put(10, 10, "D = Delete fixes/navaids");
    put(12, 10, "X = Copy info to new ID");
    put(14, 20, "Your choice?  ");
}

}  // namespace

void fix_maintenance_reset() {
    fixmaint_module = {};
}

int16_t fix_maintenance_run(const fix_maint_services& with) {
    services = with;
    maint_window = win_open_titled(3, 6, 16, 75, 0, 6, TITLE);
    work = nav_record{};
    leave = false;
    for (;;) {
        if (leave) break;
        draw_menu();
        const int key = get_key();
        if (key > 32 && key < 256) win_putc(maint_window, key);
        if (key == KEY_ENTER || key == KEY_ESC || key == 'E' || key == 'e' || key == KEY_ALT_X)
            break;
        const int choice = std::toupper(key < 128 ? key : 0);
        // Add, change, delete and copy write the database; inquiry only reads it.
        if (ap_read_only() && (choice == 'A' || choice == 'C' || choice == 'D' || choice == 'X')) {
            error_box(AP_READ_ONLY_MESSAGE);
            continue;
        }
        switch (choice) {
            case 'A':
                cycle(op_add);
                break;
            case 'C':
                cycle(op_change);
                break;
            case 'I':
                cycle(op_inquire);
                break;
            case 'D':
                cycle(op_delete);
                break;
            case 'X':
                cycle(op_copy);
                break;
            default:
                break;
        }
    }
    win_close(maint_window);
    maint_window = nullptr;
    return 0;
}
