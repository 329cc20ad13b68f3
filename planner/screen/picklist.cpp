// Pick list over the identifier index.
#include "planner/screen/picklist.h"

#include <cctype>
#include <cstring>

#include "navdb/index.h"
#include "planner/screen/input.h"
#include "planner/screen/window.h"

namespace {

constexpr int MAX_KEY = 5;                // identifier length
constexpr int PAGE_LINES = 10;            // lines listed on one page
constexpr int MAX_HITS = PAGE_LINES + 1;  // the eleventh tells that there are more

const char PICK_TITLE[] = "Multiple database hits -- Select desired";

// Reads a hit into the caller's record. A hit whose record number names no record
// (a damaged index) reads as a blank record and counts as not found.
int read_hit(nav_record &record, int32_t recno) {
    if (ap_read_recno(record, recno) != 0) {
        record = nav_record_blank();
        return AP_NOT_FOUND;
    }
    return record.status == 'd' ? AP_DELETED : AP_FOUND;
}

// Adds index keys beginning with key[0..length) to hits until there are MAX_HITS or the
// scan ends (end of the index, a key with another beginning, or the first longer key
// after keys that are the text itself, which sort first). Keys below the prefix (left
// over from positioning) are passed over. `exact` tells whether the hits so far are
// keys equal to the text.
void scan(ix_desc *index, const char *key, int length, int32_t *hits, int &count, bool &exact) {
    ix_entry entry;
    while (count < MAX_HITS) {
        const int stepped = ix_next(&entry, index);
        if (stepped < 0 && stepped != IX_END) ap_index_failed(stepped);
        if (stepped != 1) return;
        int cmp = std::strncmp(entry.key, key, static_cast<size_t>(length));
        if (cmp < 0) continue;
        if (cmp > 0) return;
        const bool same = entry.key[length] == '\0';
        if (exact && !same) return;
        exact = same;
        hits[count++] = entry.recno;
    }
}

}  // namespace

int pick_record(nav_record &record, const char *text, int length) {
    if (length > MAX_KEY) length = MAX_KEY;
    char key[MAX_KEY + 1] = {};
    int n = 0;
    while (n < length && text[n] != '\0') {
        key[n] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[n])));
        n++;
    }
    if (n == 0) return AP_NOT_FOUND;

    if (length == MAX_KEY) {
        char ident[IDENT_LEN];
        std::memset(ident, ' ', sizeof ident);
        std::memcpy(ident, key, static_cast<size_t>(n));
        return ap_find(record, ident);
    }
    ix_desc *index = ap_index();
    if (index == nullptr) return AP_NO_INDEX;

    int32_t hits[MAX_HITS];
    int count = 0;
    window *pick = nullptr;
    bool first_page = true;

    ix_entry position;
    const int positioned = ix_position_before(key, n, &position, index);
    if (positioned < 0) return ap_index_failed(positioned);
    bool exact = false;
    for (;;) {
        scan(index, key, n, hits, count, exact);
        if (count == 0) {
            if (pick != nullptr) win_close(pick);
            return AP_NOT_FOUND;
        }
        if (count == 1 && first_page) return read_hit(record, hits[0]);

        if (first_page) {
            pick = win_open_titled(4, 4, 13, 70, 1, 4, PICK_TITLE);
            if (pick == nullptr) return AP_NOT_FOUND;
            first_page = false;
        }
        win_clear(pick);
        int listed = count < PAGE_LINES ? count : PAGE_LINES;
        for (int i = 0; i < listed; i++) {
            read_hit(record, hits[i]);
            win_goto(pick, 1, i + 1);
            win_printf(pick, "%d. %5.5s %3.3s %20.20s %20.20s %2.2s %2.2s", i + 1, record.ident,
                       record.fac, record.name, record.city, record.state, record.country);
        }
        bool more = count == MAX_HITS;
        win_puts(pick, more ? "\nSelect by number, <CR> to try more"
                            : "\nSelect by number, <CR> to quit");

        for (;;) {
            int k = get_key_or_break();
            if (k == KEY_ESC || k == KEY_CTRL_C) {
                win_close(pick);
                return AP_NOT_FOUND;
            }
            if (k == KEY_ENTER) {
                if (!more) {
                    win_close(pick);
                    return AP_NOT_FOUND;
                }
                hits[0] = hits[PAGE_LINES];
                count = 1;
                break;
            }
            // "1".."9" choose their line; "0" chooses the tenth.
            int line = k == '0' ? PAGE_LINES : k - '0';
            if (k >= '0' && k <= '9' && line <= listed) {
                win_close(pick);
                return read_hit(record, hits[line - 1]);
            }
            beep();
        }
    }
}
