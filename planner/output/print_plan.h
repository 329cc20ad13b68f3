// The printed navigation log: header, the route in filing notation, one block per
// checkpoint with courses, distances, times and the identifying navaid, and the NOTAM
// sources of the navaids used.
//
// Contract: `print_plan_text` is the whole log as text, from the route table as the last
// navigation-log computation left it, with names, cities and NOTAM sources looked up
// in the open database by identifier. It changes nothing. Lines end in '\n' (the
// printer command gets them as they are). A reference that is not in the database
// prints with blank name and city, elevation 0 and no frequency. A leg or arrival time
// that is unknown prints as "----", and so does every remaining time that includes one.
#pragma once

#include <ctime>
#include <string>

// The log with `now` (local time) as its preparation time.
std::string print_plan_text(std::time_t now);

// "Thu Dec 24 13:02:19 2026\n" for a local time.
std::string print_plan_date(std::time_t now);

// The route in filing notation: "KSFO..SFO.V25.SNS..KSNS".
std::string print_plan_filing_route();
