// rnavfind: for each identifier typed, lists in "<ident>.RNV" every VOR/DME and VORTAC
// of the navigation database from which the fix can be set up in an RNAV receiver, as
// a magnetic radial and a distance. Asks again until an empty line is given.
//
// The database is found through NAV_FILES; the lists are written in the current
// directory. Exit status 0 at the end of the questions, 1 when the database cannot be
// opened. Index input/output errors end the program with the index library's report.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "formats/version.h"
#include "geo/rnav_reference.h"
#include "navdb/navdb.h"
#include "navdb/path.h"
#include "navdb/record.h"
#include "navdb/textform.h"
#include "platform/files.h"
#include "platform/usage.h"
#include "utilities/open_database.h"

namespace {

// References farther than this (nm) are not listed; below the second the distance has
// a decimal.
constexpr double RNAV_MAX_DISTANCE = 199.5;
constexpr double RNAV_DECIMAL_DISTANCE = 99.5;

// A VOR with DME (VOR/DME or VORTAC), other than the fix itself, and not deleted.
bool is_reference(const nav_record& vor, const nav_record& fix) {
    return vor.status != 'd' && vor.fac[0] == 'V' && (vor.fac[1] == 'D' || vor.fac[1] == 'T') &&
           std::memcmp(vor.ident, fix.ident, IDENT_LEN) != 0;
}

// Writes the line of every reference within reach of the fix, in airfile.dat order.
void write_references(std::FILE* out, const nav_record& fix) {
    nav_record vor;
    ap_seek_nav(0);
    while (ap_next_nav(vor) == AP_NEXT_OK) {
        if (!is_reference(vor, fix)) continue;
        const rnav_reference ref = rnav_reference_of(vor.lat, vor.lon, vor.var, fix.lat, fix.lon);
        if (ref.distance >= RNAV_MAX_DISTANCE) continue;
        char freq[TEXT_FORM_SIZE];
        freq_text(freq, vor.freq);
        if (ref.distance < RNAV_DECIMAL_DISTANCE) {
            std::fprintf(out, "\n%3.3s %s %5.1f %4.1f", vor.ident, freq, ref.magnetic_radial,
                         ref.distance);
        } else {
            std::fprintf(out, "\n%3.3s %s %5.1f  %3.0f", vor.ident, freq, ref.magnetic_radial,
                         ref.distance);
        }
    }
}

// Answers one typed line; false when it was empty and the questions end.
bool answer(const std::string& line) {
    const std::string file_name = line + ".RNV";

    std::vector<char> field(line.begin(), line.end());
    field.resize(std::max<std::size_t>(field.size(), IDENT_LEN) + 1, '\0');
    if (norm_field(field.data(), IDENT_LEN) != 0) return false;
    char ident[IDENT_LEN];
    std::memcpy(ident, field.data(), IDENT_LEN);

    std::printf("ID = %.5s", ident);
    // The lists go in the current directory: a line naming another directory is no
    // valid file name here.
    // Written under a temporary name and renamed into place when whole.
    file_replacement list;
    std::string error;
    if (line.find('/') != std::string::npos || !list.open(file_name, &error)) {
        std::printf("\nCan't create %s", file_name.c_str());
        return true;
    }
    std::FILE* out = list.stream();

    nav_record fix;
    const int found = ap_find(fix, ident);
    if (found == AP_NOT_FOUND || found == AP_NO_INDEX) {
        std::printf("Can't find that one!");
    } else if (found == AP_DELETED) {
        std::printf("That one has been deleted!");
    } else {
        write_references(out, fix);
    }
    if (!list.commit(&error)) std::printf("\nCan't write %s", file_name.c_str());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    usage_check(argc, argv, 0, PROGRAM_VERSION,
                "usage: rnavfind\n"
                "Asks for identifiers and lists the RNAV references of each from the\n"
                "database in NAV_FILES.\n");
    open_database_or_stop(AP_MODE_FULL);
    for (;;) {
        std::printf("\nID to find RNAV for? ");
        std::fflush(stdout);
        std::string line;
        // The end of the input ends the questions as an empty line does.
        if (!std::getline(std::cin, line)) break;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!answer(line)) break;
    }
    close_database_or_stop();
    return output_checked(0);
}
