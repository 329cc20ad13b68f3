// Which records are the user's own.
//
// A user record is one whose NFDC flag is clear: the user added it rather than
// receiving it with the published data. wptsave saves the live ones and navpurge marks
// them deleted; both leave the version record "*****" alone.
#pragma once

#include <cstring>

#include "navdb/record.h"

// A live user record, not the version record.
inline bool is_live_user_record(const nav_record& r) {
    return r.status != 'd' && (r.flags & NAV_FLAG_NFDC) == 0 &&
           std::memcmp(r.ident, AP_VERSION_IDENT, IDENT_LEN) != 0;
}
