// The rules of a fix record that the maintenance form and the information page apply:
// the check of a typed facility type code, the stored form of a typed frequency, and the
// descriptions of a record's facility flags and weather products. Pure functions of
// their arguments.
#pragma once

#include <cstdint>
#include <string>

#include "navdb/record.h"

// The facility flags description of a record ("Flags:  ILS ", " VOR flags:  OTS-CLASS-I",
// " Usage: E/R-HIGH SID", ...), also shown on the waypoint information page.
std::string facility_flags_text(const nav_record& r);
// "Weather reporting:  SA FT ..." ; empty when the record reports no weather.
std::string weather_text(const nav_record& r);

// The check of a typed facility type code (three characters, capitals): null when it
// is valid, else the message of the first bad character ("1st character bad!", ...).
const char* fac_code_error(const char code[3]);

// The stored frequency of a typed number: up to 137.99 it is MHz (hundredths of a MHz),
// above that kHz.
int16_t typed_frequency(double f);
