// Weather reports of a route: the METARs and TAFs the Aviation Weather Center's data
// service answers, the file they are kept in beside the route, and which winds-aloft
// bulletin a flight needs.
//
// Contract (all pure, none throws):
//   - `wx_reports_from_json` reads a METAR or TAF answer (a JSON array of objects): the
//     station (`icaoId`), the report (`rawOb` / `rawTAF`) and its time (`obsTime` /
//     `issueTime` as Unix seconds, else `reportTime` / `issueTime` as an ISO text in
//     either "2026-11-18T11:00:00.000Z" or "2026-11-18 11:00:00.000Z" form). An empty
//     answer or "[]" is no reports; an answer that is no JSON array is refused (false).
//     Entries without a station or a report are skipped. Only the newest report of each
//     station is kept, in the order the stations first appear.
//   - The saved file is text: "ZELM WEATHER <fetched>" then one line per report,
//     "METAR|TAF <station> <time> <report on one line>", times as Unix seconds. Decoding
//     skips lines it cannot read and refuses a file without the first line.
//   - `windtemp_query_for` chooses the bulletin: the region by the route's middle
//     (Alaska, Hawaii, the western Pacific, else the contiguous US), the high levels
//     above 39,000 ft, and the forecast (06, 12, 24 h) whose period of use covers the
//     departure, from the newest bulletin issued by `now` (based on 00, 06, 12 or 18Z,
//     out about two hours later).
#pragma once

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

struct wx_report {
    std::string station;   // ICAO identifier, "KSFO"
    std::time_t time = 0;  // observation (METAR) or issue (TAF) time; 0 = unknown
    std::string text;      // the raw report on one line
};

struct wx_reports {
    std::time_t fetched = 0;
    std::vector<wx_report> metars, tafs;
};

bool wx_reports_from_json(std::string_view json, bool taf, std::vector<wx_report>& out);

std::string wx_reports_encode(const wx_reports& r);
bool wx_reports_decode(std::string_view text, wx_reports& out);

// The report of a station in a list, or null; a three-letter station also finds the
// report of its K identifier (HGT that of KHGT).
const wx_report* wx_report_of(const std::vector<wx_report>& list, std::string_view station);

// "25 min", "3 h 05 min", "2 d 4 h"; "?" for an unknown time.
std::string wx_age_text(std::time_t report, std::time_t now);
// "2026-11-18 10:56Z"; "?" for an unknown time.
std::string wx_utc_text(std::time_t t);

// The stations to show: those of `order` (the route's), then any other station with a
// METAR or a TAF, in the order of the reports.
std::vector<std::string> wx_report_stations(const wx_reports& r,
                                            const std::vector<std::string>& order);

struct windtemp_query {
    std::string region = "us";  // us, alaska, hawaii, other_pac
    std::string level = "low";  // low, high
    std::string fcst = "06";    // 06, 12, 24
};

// lat and lon in degrees, north and east positive.
windtemp_query windtemp_query_for(double lat, double lon, int cruise_altitude, std::time_t now,
                                  std::time_t departure);
