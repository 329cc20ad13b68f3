// A navigation record with a name and city, for the tests of the name search and its
// pattern: a California record at 37N 122W of the published data.
#pragma once

#include <cstdint>
#include <cstring>

#include "navdb/record.h"

namespace test_common {

inline nav_record named_record(const char* ident, const char* fac, const char* name,
                               const char* city = "", uint16_t runway = 5000,
                               uint8_t flags = 0x80) {
    nav_record r = nav_record_blank();
    std::memcpy(r.ident, ident, std::strlen(ident));
    std::memcpy(r.fac, fac, 3);
    std::memcpy(r.name, name, std::strlen(name));
    std::memcpy(r.city, city, std::strlen(city));
    std::memcpy(r.state, "CA", 2);
    std::memcpy(r.country, "US", 2);
    r.runway = runway;
    r.flags = flags;
    r.lat = 37 * 3600000;
    r.lon = 122 * 3600000;
    return r;
}

}  // namespace test_common
