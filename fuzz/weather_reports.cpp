// Weather service answers and saved report files from anywhere: the readers never fail
// on them, a report they keep has a station and a text, and every report has a category
// or none.
#include "planner/flight/weather_reports.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "planner/flight/flight_category.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<wx_report> reports;
    for (bool taf : {false, true}) {
        if (!wx_reports_from_json(text, taf, reports)) continue;
        for (const wx_report& r : reports)
            if (r.station.empty() || r.text.empty()) std::abort();
    }
    wx_reports saved;
    if (wx_reports_decode(text, saved)) {
        wx_reports again;
        if (!wx_reports_decode(wx_reports_encode(saved), again) ||
            again.metars.size() != saved.metars.size())
            std::abort();
    }
    wx_category c = metar_category(text);
    if (c < WX_CAT_NONE || c > WX_CAT_LIFR) std::abort();
    return 0;
}
