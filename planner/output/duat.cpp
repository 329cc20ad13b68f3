// The DUAT form fields, the template substitution and the runduat command line.
#include "planner/output/duat.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "geo/geodesy.h"
#include "planner/fixes/wx_station.h"
#include "planner/state/flight_params.h"
#include "planner/state/route_table.h"
#include "platform/process.h"
#include "platform/text_escape.h"

namespace {

// An identifier up to its first blank, at most `n` characters.
std::string ident_text(const char* ident, int n) {
    std::string s;
    for (int i = 0; i < n && ident[i] != ' ' && ident[i] != '\0'; ++i) s += ident[i];
    return s;
}

bool filable(const waypoint& w) {
    // strchr also finds the terminating NUL, so an empty type has to be ruled out separately.
    return std::strchr("AVNI", w.fac[0]) != nullptr && w.fac[0] != '\0';
}

bool direct(const char via[6]) {
    return std::memcmp(via, "D->", 3) == 0 || std::memcmp(via, "D  ", 3) == 0;
}

std::string station_name(const char ident[5]) {
    char name[5];
    return wx_station_name(name, ident);
}

// One fix of the route notation.
std::string fix_text(int i) {
    const waypoint& w = route_wpt[i];
    char buf[48];
    // These points are written as navaid, radial and distance: OAK, 90 (after add_variation) and
    // 24.6 nm give OAK090025. At half a mile or less the navaid's name alone stands for the point.
    if ((w.ident[0] == '-' || w.ident[0] == '*') && w.ident[1] == 'R') {
        if (route_side[i].flags & SIDE_INSERTED) return "";
        if (w.ref_dist > 0.5f) {
            int radial = int(add_variation(w.radial, w.ref_var));
            if (radial == 0) radial = 360;
            std::snprintf(buf, sizeof buf, "%3.3s%03d%03.0f ", w.ref_ident, radial,
                          double(w.ref_dist));
        } else {
            std::snprintf(buf, sizeof buf, "%3.3s ", w.ref_ident);
        }
        return buf;
    }
    if (w.ident[0] == '-') {
        // Rounded to whole minutes (60000 units) before the split, so 59.6 minutes carries into
        // the degrees instead of printing as 60.
        int32_t lat = (w.lat + 30000) / 60000, lon = (w.lon + 30000) / 60000;
        std::snprintf(buf, sizeof buf, "%02d%02dN/%03d%02dW ", int(lat / 60), int(lat % 60),
                      int(lon / 60), int(lon % 60));
        return buf;
    }
    return ident_text(w.ident, 5) + " ";
}

}  // namespace

// A via belongs to the leg arriving at its entry, so the airway leaving fix i is read from entry i
// + 1. An airport, OAK direct, X by V25, SAC by V25 and an airport direct give "OAK V25 SAC ": X
// lies inside the airway, and the airports at the two ends are left out.
std::string duat_route_text() {
    std::string out;
    for (int i = 0; i < route_count; ++i) {
        const waypoint& w = route_wpt[i];
        const bool last = i == route_count - 1;
        if (i == 0) {
            if (w.fac[0] != 'A') out += fix_text(0);
            continue;
        }
        // Two equal direct vias do not make an airway, so the fix between them is still named.
        if (!last && std::memcmp(w.via, route_wpt[i + 1].via, 6) == 0 && !direct(w.via)) continue;
        if (w.fac[0] == '*') continue;
        // Type X hides the fix's name, but the airway leaving it is still written.
        if (w.fac[0] != 'X' && !(last && w.fac[0] == 'A')) out += fix_text(i);
        if (!last && !direct(route_wpt[i + 1].via))
            out += ident_text(route_wpt[i + 1].via, 6) + " ";
    }
    return out.empty() ? "DIRECT" : out;
}

duat_fields duat_collect(int departure_time, const std::string& dir) {
    duat_fields f;
    // N123AB.DAT gives N123AB. The cast is needed because isalnum is undefined for negative char
    // values.
    for (int i = 0; i < 8 && std::isalnum(static_cast<unsigned char>(aircraft_name[i])); ++i)
        f.text[0] += aircraft_name[i];
    if (route_count > 0) {
        const waypoint& first = route_wpt[0];
        const waypoint& last = route_wpt[route_count - 1];
        if (filable(first))
            f.text[1] = station_name(first.ident);
        else
            f.bad_departure = true;
        if (filable(last))
            f.text[3] = station_name(last.ident);
        else
            f.bad_destination = true;
        // eta is in seconds: 5430 rounds to 91 minutes, written 0131.
        uint32_t minutes = (uint32_t(last.eta) + 30) / 60;
        char buf[16];
        std::snprintf(buf, sizeof buf, "%02u%02u", unsigned(minutes / 60), unsigned(minutes % 60));
        f.text[5] = buf;
        f.text[8] = ident_text(first.ident, 4) + ident_text(last.ident, 4);
    }
    f.text[2] = std::to_string(operating_altitude / 100);
    f.text[4] = duat_route_text();
    char written[5] = {'*', '*', '*', '*', '*'};
    for (int i = 0; i < route_count; ++i) {
        nav_record station;
        if (!nearest_wx_station(station, route_wpt[i].lat, route_wpt[i].lon, WX_MASK_FD)) continue;
        // Only the last station written is compared, so A, A, B, A comes out as A, B, A. A
        // waypoint with no station found leaves that memory unchanged.
        if (std::memcmp(station.ident, written, 5) == 0) continue;
        f.text[6] += station_name(station.ident);
        std::memcpy(written, station.ident, 5);
    }
    char time[16];
    std::snprintf(time, sizeof time, "%04d", departure_time);
    f.text[7] = time;
    f.text[9] = dir + "winds.dat";
    // Escaping comes last so that it covers all the fields, including field 8, which
    // duat_command_line passes on.
    for (std::string& t : f.text) t = text_escape(t);
    return f;
}

std::string duat_fill(std::string_view body, const duat_fields& fields) {
    std::string out;
    int underscores = 0;
    for (char c : body) {
        // Three underscores have been held back and this character decides: a digit picks a field,
        // anything else vanishes with them. So ____1 loses all four underscores and leaves a
        // literal 1.
        if (underscores == 3) {
            if (c >= '0' && c <= '9') out += fields.text[std::size_t(c - '0')];
            underscores = 0;  // a code, or a character dropped with the underscores
            continue;
        }
        if (c == '_') {
            ++underscores;
            continue;
        }
        out.append(std::size_t(underscores), '_');
        underscores = 0;
        out += c;
    }
    // At the end of the text one or two held underscores are still text; three with nothing after
    // them are dropped.
    if (underscores < 3) out.append(std::size_t(underscores), '_');
    return out;
}

bool duat_output_name_ok(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           !text_has_controls(name);
}

std::string duat_command_line(const std::string& dir, const duat_fields& fields) {
    // dir is joined without a separator, so it must already end in a slash.
    const std::string program = (dir.empty() ? "./" : dir) + "runduat";
    return shell_quote(program) + " " + shell_quote(fields.text[8]);
}
