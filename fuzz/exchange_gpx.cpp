// GPX files from anywhere: the reader never crashes and refuses with a reason; what it
// takes, written again as GPX, reads back as the same points.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "navdb/path.h"
#include "planner/exchange/exchange.h"

namespace {

std::vector<xc_candidate> nothing(const char*) {
    return {};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    xc_import_result in;
    bool ok = xc_import(bytes, nothing, in);
    if (!ok && (in.error.empty() || !in.points.empty())) std::abort();
    if (!ok) return 0;
    if (in.points.empty() || in.points.size() > XC_MAX_POINTS) std::abort();

    xc_plan plan;
    for (const xc_import_point& p : in.points) {
        xc_point x{};
        waypoint_blank(x.wpt);
        field_set(x.wpt.ident, "-LTLN");
        field_set(x.wpt.fac, "UW ");
        field_set(x.wpt.name, p.name);
        x.wpt.lat = p.lat;
        x.wpt.lon = p.lon;
        plan.points.push_back(x);
    }
    xc_output out;
    if (!xc_export(XC_GPX, plan, out)) std::abort();
    xc_import_result again;
    if (!xc_import(out.bytes, nothing, again)) std::abort();
    if (again.points.size() != in.points.size()) std::abort();
    for (std::size_t i = 0; i < in.points.size(); ++i) {
        // Six decimals of a degree are 3.6 thousandths of an arc-second.
        if (std::abs(again.points[i].lat - in.points[i].lat) > 2) std::abort();
        if (std::abs(again.points[i].lon - in.points[i].lon) > 2) std::abort();
    }
    return 0;
}
