// Placing a bulletin's stations with the database's forecast stations.
#include "planner/dbmaint/wx_forecast.h"

#include <span>

#include "navdb/navdb.h"
#include "planner/fixes/wx_station.h"

// Walks the pre-filter table for entries with a wind forecast bit, reads each one's record and
// joins it to the bulletin by short name. The `found` flags, one for each row, drop a second
// station of the same row and afterwards yield the unknown list.
std::vector<forecast_station> wx_forecast_stations(const winds_bulletin& b,
                                                   std::vector<std::string>& unknown) {
    std::vector<forecast_station> placed;
    std::vector<bool> found(b.stations.size(), false);
    ap_positions saved = ap_save_positions();
    std::span<const id1_entry> id1 = ap_id1();
    for (std::size_t i = 0; i < id1.size(); ++i) {
        if (!(id1[i].wx & WX_MASK_FD)) continue;
        nav_record r;
        if (ap_seek_nav(int32_t(i)) != 0 || ap_next_nav(r) != AP_NEXT_OK || r.status == 'd')
            continue;
        char name[5];
        std::string shortname = wx_station_name(name, r.ident);
        while (!shortname.empty() && shortname.back() == ' ') shortname.pop_back();
        const winds_station_row* row = winds_bulletin_station(b, shortname);
        if (!row) continue;
        // The lookup returns a pointer into `b.stations`, so the difference is the row's index.
        const auto k = std::size_t(row - b.stations.data());
        if (found[k]) continue;
        found[k] = true;
        placed.push_back({r.lat, r.lon, k});
    }
    // The loop's seeks moved the database's positions.
    ap_restore_positions(saved);
    unknown.clear();
    for (std::size_t k = 0; k < b.stations.size(); ++k)
        if (!found[k]) unknown.push_back(b.stations[k].ident);
    return placed;
}
