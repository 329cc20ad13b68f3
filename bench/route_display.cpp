// Redrawing the route display over a full screen of the sample database, page by page.
// The weather page scans the pre-filter table once per row and reads every reporting
// station within three degrees; the name page looks every row up in the index.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "formats/config.h"
#include "navdb/navdb.h"
#include "planner/flight/aircraft.h"
#include "planner/flight/navlog.h"
#include "planner/route/display.h"
#include "planner/screen/window.h"
#include "planner/shell/startup.h"
#include "planner/state/route_table.h"

namespace {

// VORs along the California coast, San Francisco to San Diego.
constexpr const char* ROUTE[] = {"SFO", "OSI", "SJC", "SNS", "BSR", "PRB", "MQO", "GVO",
                                 "RZS", "VTU", "FIM", "VNY", "LAX", "SLI", "OCN", "MZB"};

bool open_route() {
    std::string dir = std::string(ZELM_SAMPLE_DB) + "/";
    setenv("NAV_FILES", dir.c_str(), 1);
    if (ap_open(AP_MODE_FULL) != AP_OPEN_OK) return false;
    config_reset();
    aircraft_reset();
    route_reset();
    operating_altitude = 6500;
    true_airspeed = 110.0f;
    for (const char* id : ROUTE) {
        char ident[5];
        std::memset(ident, ' ', 5);
        std::memcpy(ident, id, std::strlen(id));
        nav_record rec;
        if (ap_find(rec, ident) != AP_FOUND || route_insert_fix(rec, route_count - 1) != 0)
            return false;
    }
    navlog_calculate(route_table, flight_params, aircraft, winds_forecast);
    win_reset();
    route_display_reset();
    route_window_open();
    return true;
}

void BM_RouteRedraw(benchmark::State& state) {
    if (!open_route()) {
        state.SkipWithError("sample database not built");
        return;
    }
    current_page = int16_t(state.range(0));
    for (auto _ : state) route_redraw(0);
    state.SetItemsProcessed(state.iterations() * route_count);
    ap_reset();
}
BENCHMARK(BM_RouteRedraw)->DenseRange(0, ROUTE_PAGE_COUNT - 1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
