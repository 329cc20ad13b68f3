// The name pattern, the configuration's record filter and the scan of a name search.
#include "planner/fixes/name_match.h"

#include <cstring>

#include "formats/config.h"
#include "navdb/data_view.h"
#include "navdb/navdb.h"
#include "platform/break.h"

namespace {

char capital(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

int name_match(const char* field, int width, const char* pattern) {
    for (int s = 0; s < width; ++s) {
        int f = s;
        const char* p = pattern;
        for (;;) {
            if (*p == '\0') return 1;
            if (*p == '*') {
                const char c = p[1];
                if (c == '\0') return 1;
                while (f < width && capital(field[f]) != c) ++f;
                // The skip never backs up: a later start would find no c either.
                if (f >= width) return 0;
                ++f;
                p += 2;
                continue;
            }
            if (f >= width) break;
            if (*p != '?' && *p != capital(field[f])) break;
            ++f;
            ++p;
        }
    }
    return 0;
}

int record_excluded(const nav_record& r) {
    switch (r.fac[0]) {
        case 'A':
            if (!(r.flags & NAV_FLAG_ILS) && ils_only_nearest) return 1;
            return min_runway != 0 && int(r.runway) <= int(min_runway) ? 1 : 0;
        case 'V':
            switch (r.fac[2]) {
                case 'T':
                    return include_tvor ? 0 : 1;
                case 'L':
                    return include_lvor ? 0 : 1;
                case 'H':
                    return include_hvor ? 0 : 1;
                default:
                    return 0;
            }
        default:
            return 0;
    }
}

int name_search_scan(const char* classes, const char* pattern,
                     const std::function<bool(const nav_record&)>& found) {
    ap_seek_nav(0);
    // Every record of the classes asked is read: from the mapped data file.
    ap_view_refresh();
    break_flag = 0;
    int examined = 0;
    const int32_t count = ap_nav_count();
    for (int32_t i = 0; i < count && !break_flag; ++i) {
        // The table is fetched each time: a span is only valid until the database changes.
        const auto table = ap_id1();
        if (static_cast<std::size_t>(i) >= table.size()) break;
        const char cls = table[static_cast<std::size_t>(i)].fac[0];
        if (cls == '\0' || std::strchr(classes, cls) == nullptr) continue;
        ++examined;
        nav_record r;
        if (ap_view_read_recno(r, i) != 0) continue;
        if (record_excluded(r)) continue;
        if (!name_match(r.name, sizeof r.name, pattern) &&
            !name_match(r.city, sizeof r.city, pattern))
            continue;
        if (!found(r)) break;
    }
    return examined;
}
