// The weight-and-balance file and the loading file on any text: a file the parser takes
// must also compute, plot and print without fault.
#include "planner/flight/wb_file.h"

#include <cstdint>
#include <string_view>
#include <vector>

#include "planner/flight/wb.h"
#include "planner/flight/wb_loading.h"
#include "planner/flight/wb_plot.h"
#include "planner/flight/wb_report.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    wb_loading loading;
    wb_file_error error;
    wb_loading_parse(text, loading, error);
    wb_aircraft a;
    if (!wb_parse(text, a, error)) return 0;
    const std::vector<double> load = wb_loads(a, loading, 30);
    const wb_result r = wb_compute(a, load, 1.4, 20);
    wb_plot_layout(a, r, 0, 0, 500, 400);
    wb_report(a, load, r, {1.4, 20, 4.2, true});
    wb_warnings(a, r);
    return 0;
}
