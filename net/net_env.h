// Base addresses of the services, from the environment so that a mirror or a test
// server can stand in, and the cache folder. Each trailing '/' is dropped.
//   WEATHER_URL  default https://aviationweather.gov/api/data
//   NASR_URL     default https://nfdc.faa.gov/webContent/28DaySub
//   cache        $XDG_CACHE_HOME/zelm, else $HOME/.cache/zelm; "" when neither is set
#pragma once

#include <string>

std::string weather_base_url();
std::string nasr_base_url();
std::string net_cache_dir();
// Creates `dir` and its parents; false when it cannot be made.
bool net_make_dirs(const std::string& dir);
// The escaped form of a query value (letters, digits, "-._~" and "," stay).
std::string url_escape(const std::string& value);
