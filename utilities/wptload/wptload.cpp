// wptload: adds the records of userwpts.dat (current directory) to the navigation
// database, each to the file its class letter calls for. A record whose identifier is
// already in the database is not written; both records are shown instead, the
// database's first.
//
// Every addition reaches the disk before the next record is looked at; a write the disk
// refuses takes that record out again and ends the program with status 1 (the database
// library's report). An input that ends in a partial record, or cannot be read to its
// end, is reported on the error stream after the summary (exit status 1 when the end could
// not be read; a trailing partial record is left out, as ever, with a warning). A record
// whose identifier holds a control character is refused, and the fields of the records
// shown have theirs escaped.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "formats/version.h"
#include "navdb/navdb.h"
#include "navdb/path.h"
#include "navdb/record.h"
#include "navdb/textform.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/text_escape.h"
#include "platform/usage.h"
#include "utilities/open_database.h"
#include "utilities/program_end.h"

namespace {

constexpr char INPUT_NAME[] = "userwpts.dat";

void append(std::string& s, const char* format, auto... args) {
    char buf[256];
    const int n = std::snprintf(buf, sizeof buf, format, args...);
    if (n > 0) s.append(buf, std::min(static_cast<std::size_t>(n), sizeof buf - 1));
}

// A character field as the terminal is shown it: up to its NUL, control bytes escaped.
std::string shown(const char* field, std::size_t width) {
    return text_escape(cp437_to_utf8(std::string(field, strnlen(field, width))));
}

// The record as the conflict report shows it, field by field, in UTF-8.
std::string record_dump(const nav_record& r) {
    char freq[TEXT_FORM_SIZE], lat[TEXT_FORM_SIZE], lon[TEXT_FORM_SIZE], var[TEXT_FORM_SIZE];
    const std::string stars(30, '*');
    const std::time_t mtime = r.mtime;
    const char* changed = std::ctime(&mtime);

    std::string s = "\n" + stars;
    s += "\nID: <" + shown(r.ident, sizeof r.ident) + "> FAC: <" + shown(r.fac, sizeof r.fac) +
         "> Freq: " + freq_text(freq, r.freq);
    s += "\nName: <" + shown(r.name, sizeof r.name) + ">\nCity: <" + shown(r.city, sizeof r.city) +
         "> State: <" + shown(r.state, sizeof r.state) + "> Country <" +
         shown(r.country, sizeof r.country) + ">";
    s += "\nNotam: <" + shown(r.notam, sizeof r.notam) + ">";
    append(s, " Longest rwy: %u Flags: 0x%x\nLat: %s  Lon: %s", static_cast<unsigned>(r.runway),
           static_cast<unsigned>(r.flags), lat_text(lat, r.lat), lon_text(lon, r.lon));
    append(s, "\nVariance:  %s  Elevation %d", var_text(var, r.var), static_cast<int>(r.elev));
    append(s, "\nLast modified:  %s", changed != nullptr ? changed : "?\n");
    return s + stars;
}

void reopen() {
    close_database_or_stop();
    open_database_or_stop(AP_MODE_FULL);
}

}  // namespace

int main(int argc, char** argv) {
    usage_check(argc, argv, 0, PROGRAM_VERSION,
                "usage: wptload\n"
                "Adds the records of userwpts.dat in the current directory to the database\n"
                "in NAV_FILES, refusing identifiers already there.\n");
    std::FILE* in = file_open(INPUT_NAME, "rb");
    if (in == nullptr) {
        std::perror("Can't find input file.");
        abnormal_end();
    }
    open_database_or_stop(AP_MODE_FULL);
    if (ap_read_only()) {
        ap_close();
        stop_program("wptload: " + nav_files_dir() + ": " + AP_READ_ONLY_MESSAGE);
    }

    uint8_t bytes[NAV_RECORD_SIZE];
    int read = 0, stored = 0, refused = 0;
    bool full = false;
    std::size_t got;
    while ((got = std::fread(bytes, 1, sizeof bytes, in)) == sizeof bytes) {
        const nav_record rec = nav_record_decode(bytes);
        nav_record existing;
        const int found = ap_find(existing, rec.ident);
        if (found == AP_NO_INDEX) {
            std::printf("\nFatal programming error--status 3");
            abnormal_end();
        }
        ++read;
        // An identifier is typed and shown: a control character in it is damage.
        if (text_has_controls(std::string_view(rec.ident, sizeof rec.ident))) {
            std::printf("\nRefused <%s>: control characters in the identifier",
                        shown(rec.ident, sizeof rec.ident).c_str());
            ++refused;
            continue;
        }
        if (found == AP_NOT_FOUND) {
            std::string line;
            append(line, "\nAdding %5.5s", rec.ident);
            std::fputs(cp437_to_utf8(line).c_str(), stdout);
            const int added = ap_add(rec, false);
            if (database_failed(added)) ap_end_on_failure(added);
            if (added != AP_ADD_OK) {
                std::printf("\n%s", ap_last_error().c_str());
                full = true;
                break;
            }
            // Every addition reaches the disk before the next record is looked at.
            reopen();
            ++stored;
            continue;
        }
        std::printf(
            "\n***  Cannot overwrite existing record  ***************************************");
        if (found == AP_DELETED)
            std::printf("\n  Database record was marked for deletion--purge deletes and retry");
        std::printf("\n ** NFDC record listed, then user **");
        std::fputs(record_dump(existing).c_str(), stdout);
        std::fputs(record_dump(rec).c_str(), stdout);
    }

    const bool read_error = std::ferror(in) != 0;
    close_database_or_stop();
    std::fclose(in);
    std::printf("\n\nRead %d records, stored %d", read, stored);
    if (refused > 0) std::printf(", refused %d", refused);
    std::fflush(stdout);
    if (read_error) {
        std::fprintf(stderr, "\n%s: read error; the records after the %d read were not loaded\n",
                     INPUT_NAME, read);
        return output_checked(1);
    }
    // A partial record is no record and is left out, but not without a word.
    if (got > 0 && !full)
        std::fprintf(stderr, "\n%s ends in a partial record of %zu bytes; it was not loaded\n",
                     INPUT_NAME, got);
    return output_checked(full ? 1 : 0);
}
