// The planner's weight and balance: file, loading and the route's fuel.
#include "planner/flight/wb_session.h"

#include <filesystem>

#include "formats/route_file.h"
#include "navdb/path.h"
#include "planner/flight/aircraft.h"
#include "planner/flight/route_check.h"
#include "planner/flight/wb_file.h"
#include "planner/state/flight_params.h"
#include "planner/state/route_table.h"
#include "platform/files.h"

namespace {

constexpr double VFR_RESERVE_HOURS = 0.5;  // as the route's fuel check
constexpr double IFR_RESERVE_HOURS = 0.75;

}  // namespace

wb_session_state wb_session;

void wb_session_reset() {
    wb_session = wb_session_state{};
}

// The read flag and name are set before the file is tried, so a missing or damaged file is not
// read again at each call: wb_current_aircraft then answers null until the name changes or this
// runs again. The pointer returned leads into wb_session, so a later reload or reset changes what
// it shows.
const wb_aircraft* wb_reload() {
    wb_session.read_for = aircraft_name;
    wb_session.read = true;
    wb_session.have = false;
    wb_session.error.clear();
    if (aircraft_name[0] == '\0') return nullptr;
    const std::string name = std::string(aircraft_name) + WB_FILE_EXT;
    const std::string path = build_path(nav_files_dir(), "", name);
    wb_aircraft a;
    wb_file_error error;
    // Reading into a local keeps a half-read aircraft out of the session when the read fails.
    if (wb_read_file(path, a, error)) {
        wb_session.aircraft = std::move(a);
        wb_session.have = true;
        return &wb_session.aircraft;
    }
    // No file is no weight and balance, not a fault; any other failure is shown.
    if (!error.missing) wb_session.error = wb_error_text(name, error);
    return nullptr;
}

const wb_aircraft* wb_current_aircraft() {
    if (!wb_session.read || wb_session.read_for != aircraft_name) return wb_reload();
    return wb_session.have ? &wb_session.aircraft : nullptr;
}

wb_fuel_plan wb_route_fuel() {
    wb_fuel_plan f;
    f.runup = aircraft.runup_fuel;
    for (int i = 0; i < route_count; ++i) f.total += route_wpt[i].fuel;
    // With the total equal to the run-up fuel, the flight itself burns nothing.
    if (route_count < 2) f.total = f.runup;  // no plan yet: taxi and run-up only
    // At a burn of 10 an hour the reserve is 5 for a VFR altitude and 7.5 otherwise.
    f.reserve = (vfr_altitude(operating_altitude) ? VFR_RESERVE_HOURS : IFR_RESERVE_HOURS) *
                cruise_fuel_burn;
    f.preset = wb_session.loading.fuel_from_plan;
    return f;
}

bool wb_current_view(wb_view& out) {
    const wb_aircraft* a = wb_current_aircraft();
    if (!a) return false;
    // The fuel comes first: the loads need plan plus reserve, and the result needs those loads
    // with the run-up and total.
    out.fuel = wb_route_fuel();
    out.load = wb_loads(*a, wb_session.loading, out.fuel.total + out.fuel.reserve);
    out.result = wb_compute(*a, out.load, out.fuel.runup, out.fuel.total);
    return true;
}

std::vector<std::string> wb_route_warnings() {
    wb_view v;
    if (!wb_current_view(v)) {
        if (wb_session.error.empty()) return {};
        return {"W&B: " + wb_session.error + " (no weight and balance)"};
    }
    return wb_warnings(wb_session.aircraft, v.result);
}

std::string wb_loading_path(const std::string& route_path) {
    return route_file_sibling(route_path, WB_LOADING_EXT);
}

std::string wb_loading_save(const std::string& route_path) {
    const std::string path = wb_loading_path(route_path);
    if (path.empty()) return "No name for the loading file beside " + route_path;
    // A route nobody loaded gets no file beside it, unless one is there to be replaced.
    bool loaded = !wb_session.loading.fuel_from_plan;
    // Any nonzero station load counts as loaded, as does fuel not taken from the plan.
    for (const auto& [key, value] : wb_session.loading.load) loaded = loaded || value != 0;
    std::error_code ec;
    // The error code overload reports a failed lookup as false instead of throwing.
    if (!loaded && !std::filesystem::exists(file_resolve(path), ec)) return "";
    std::string error;
    if (!wb_loading_write(path, wb_session.loading, aircraft_name, error))
        return "Loading not saved: " + error;
    return "";
}

std::string wb_loading_restore(const std::string& route_path) {
    const std::string path = wb_loading_path(route_path);
    wb_loading l;
    wb_file_error error;
    bool missing = false;
    // An empty path skips the read and leaves `l` at its defaults, so the session gets an empty
    // loading.
    if (path.empty() || wb_loading_read(path, l, error, missing)) {
        wb_session.loading = l;
        return "";
    }
    // Only a file that exists but cannot be read gets past here; the session's loading then stays
    // as it was.
    if (missing) {
        wb_session.loading = wb_loading{};
        return "";
    }
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path is the name.
    std::string name = path.substr(path.rfind('/') + 1);
    return wb_error_text(name, error);
}
