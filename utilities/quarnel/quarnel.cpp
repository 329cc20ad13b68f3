// quarnel: converts a route file written before version 3.1.9 (116-byte entries) into
// the current route file layout (119-byte waypoint records). The output has the input's
// name with the extension ".RT", in the same directory.
//
// An input that cannot be opened, a count that is negative or larger than the file
// holds, an output that cannot be created or written, and an input that is the output
// file itself stop the program with a message on the error stream and exit status 1;
// no output is left behind. The output is written under a temporary name and renamed
// into place once it is whole and on the disk.
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "formats/version.h"
#include "formats/waypoint.h"
#include "platform/files.h"
#include "platform/le_bytes.h"
#include "platform/usage.h"
#include "utilities/program_end.h"
#include "utilities/quarnel/route_entry_old.h"
#include "utilities/same_file.h"

namespace {

constexpr std::size_t COUNT_SIZE = 2;

// The path with the extension of its last component replaced by ".RT".
std::string output_name(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::size_t base = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = path.rfind('.');
    const std::size_t end = (dot == std::string::npos || dot < base) ? path.size() : dot;
    return path.substr(0, end) + ".RT";
}

void usage() {
    std::printf("\nConvert pre-V3.1.9 route files to V3.1.9 format");
    std::printf("\n");
    std::printf("\nUsage:  quarnel filename");
    std::printf("\n   filename is name of both input and output files");
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    usage_check(argc, argv, 1, PROGRAM_VERSION,
                "usage: quarnel FILE\n"
                "Converts a route file older than 3.1.9 into FILE with the extension .RT.\n");
    if (argc < 2) {
        usage();
        return 0;
    }
    const std::string in_name = argv[1];
    const std::string out_name = output_name(in_name);
    std::printf("\nProcessing %s", in_name.c_str());
    std::printf("\nNew file will be named %s", out_name.c_str());

    std::FILE* in = file_open(in_name.c_str(), "rb");
    if (in == nullptr) stop_program("Unable to open " + file_error_text(in_name));
    uint8_t count_bytes[COUNT_SIZE];
    if (std::fread(count_bytes, 1, COUNT_SIZE, in) != COUNT_SIZE)
        stop_program(in_name + " is too short to hold an entry count");
    const int16_t count = le::get_i16(count_bytes);
    std::printf("\nThis file has %d entries", count);

    // Everything is checked before the output is created, so that a damaged input
    // leaves no half-written route file behind.
    if (count < 0) stop_program(in_name + " is damaged: its entry count is negative");
    struct stat st;
    if (fstat(fileno(in), &st) != 0) stop_program(system_error_text("Unable to read", in_name));
    const long long have = (static_cast<long long>(st.st_size) - COUNT_SIZE) /
                           static_cast<long long>(ROUTE_ENTRY_OLD_SIZE);
    if (have < count)
        stop_program(in_name + " is shorter than its count: it holds " + std::to_string(have) +
                     " of " + std::to_string(count) + " entries");
    if (same_file(in, out_name.c_str()))
        stop_program(in_name + " already has the name of the new file");

    file_replacement out;
    std::string error;
    if (!out.open(out_name, &error)) stop_program("Unable to create " + error);
    bool written = std::fwrite(count_bytes, 1, COUNT_SIZE, out.stream()) == COUNT_SIZE;
    uint8_t old_entry[ROUTE_ENTRY_OLD_SIZE], new_entry[WAYPOINT_SIZE];
    for (int i = 0; i < count && written; ++i) {
        if (std::fread(old_entry, 1, sizeof old_entry, in) != sizeof old_entry) {
            out.abandon();
            stop_program(system_error_text("Unable to read", in_name));
        }
        waypoint w;
        route_entry_old_decode(old_entry, w);
        waypoint_encode(w, new_entry);
        written = std::fwrite(new_entry, 1, sizeof new_entry, out.stream()) == sizeof new_entry;
    }
    std::fclose(in);
    if (!written) {
        const std::string message = system_error_text("Unable to write", out_name);
        out.abandon();
        stop_program(message);
    }
    if (!out.commit(&error)) stop_program("Unable to write " + error);
    return output_checked(0);
}
