// The loading of a route and its text file.
#include "planner/flight/wb_loading.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "platform/files.h"

namespace {

// Keeps a route's loading as text and turns it into one load per station. wb_loading_read fetches
// the text and wb_loading_parse fills a wb_loading from it; wb_loading_text writes the same format
// back for wb_loading_write. wb_loads then matches the keyed loads to an aircraft's stations, in
// station order. A load must be a whole, finite number of at least zero, and the first bad line
// ends the parse.
bool number(const std::string& word, double& value) {
    char* end = nullptr;
    errno = 0;
    value = std::strtod(word.c_str(), &end);
    return !word.empty() && *end == '\0' && errno == 0 && std::isfinite(value) && value >= 0;
}

}  // namespace

std::vector<double> wb_loads(const wb_aircraft& a, const wb_loading& l, double preset_fuel) {
    double capacity = 0;
    int tanks = 0;
    for (const wb_station& s : a.stations) {
        if (!s.tank) continue;
        capacity += s.max;
        ++tanks;
    }
    std::vector<double> out;
    for (const wb_station& s : a.stations) {
        if (s.tank && l.fuel_from_plan) {
            // Tanks of 30 and 10 with 20 units of plan fuel get 20 x 30 / 40 = 15 and 5. If no
            // tank has a capacity the fuel is split evenly; tanks is at least 1 here because s is
            // one.
            out.push_back(capacity > 0 ? preset_fuel * s.max / capacity : preset_fuel / tanks);
            continue;
        }
        // Tanks come this way too when their fuel is typed.
        auto it = l.load.find(s.key);
        out.push_back(it == l.load.end() ? 0.0 : it->second);
    }
    return out;
}

bool wb_loading_parse(std::string_view text, wb_loading& out, wb_file_error& error) {
    wb_loading l;
    std::istringstream in{std::string(text)};
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        line = line.substr(0, line.find(';'));
        std::istringstream words(line);
        std::string keyword, key, value, extra;
        if (!(words >> keyword)) continue;
        auto fail = [&](const std::string& reason) {
            error = {n, reason};
            return false;
        };
        if (keyword == "load") {
            double v = 0;
            // A word after the value makes the second read succeed, and the line is refused.
            if (!(words >> key >> value) || (words >> extra))
                return fail("load is a station and its load");
            if (!number(value, v)) return fail("\"" + value + "\" is no load");
            // A key given twice keeps its last load.
            l.load[key] = v;
            continue;
        }
        if (!(words >> value) || (words >> extra)) return fail(keyword + " takes one value");
        if (keyword == "aircraft") {
            // wb_loading_text writes "-" for no name, since a bare "aircraft" would be refused for
            // lack of a value.
            l.aircraft = value == "-" ? "" : value;
            continue;
        }
        if (keyword == "fuel") {
            if (value != "plan" && value != "typed") return fail("fuel is \"plan\" or \"typed\"");
            l.fuel_from_plan = value == "plan";
            continue;
        }
        return fail("\"" + keyword + "\" is no keyword");
    }
    out = std::move(l);
    return true;
}

std::string wb_loading_text(const wb_loading& l, const std::string& aircraft_name) {
    std::string text = "; ZELM loading of the route beside this file\n";
    text += "aircraft " + (aircraft_name.empty() ? std::string("-") : aircraft_name) + "\n";
    text += std::string("fuel ") + (l.fuel_from_plan ? "plan" : "typed") + "\n";
    char line[64];
    // The map runs in key order, so the same loading gives the same text.
    for (const auto& [key, value] : l.load) {
        std::snprintf(line, sizeof line, "load %s %.1f\n", key.c_str(), value);
        text += line;
    }
    return text;
}

bool wb_loading_read(const std::string& path, wb_loading& out, wb_file_error& error,
                     bool& missing) {
    // Cleared first, so that a file which exists but is refused is not taken for an absent one.
    missing = false;
    std::string text;
    if (!wb_read_text(path, "a loading file", text, error)) {
        missing = error.missing;
        return false;
    }
    return wb_loading_parse(text, out, error);
}

bool wb_loading_write(const std::string& path, const wb_loading& l,
                      const std::string& aircraft_name, std::string& error) {
    return file_replace(path, wb_loading_text(l, aircraft_name), &error);
}
