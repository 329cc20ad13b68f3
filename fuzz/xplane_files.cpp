// The X-Plane readers on any bytes (plain or gzip-compressed): the first byte chooses
// apt.dat, nav.dat, fix.dat, awy.dat or metar.dat; the rest is the file. Anything wrong
// must end in import_failure with a message.
#include <cstdint>
#include <string>

#include "fuzz/fuzz_files.h"
#include "utilities/navimport/xp_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::string path =
        fuzz::write("x.dat", {reinterpret_cast<const char*>(data + 1), size - 1});
    xp_data out;
    try {
        switch (data[0] % 5) {
            case 0:
                xp_read_apt(path, &out);
                break;
            case 1:
                xp_read_nav(path, &out);
                break;
            case 2:
                xp_read_fix(path, &out);
                break;
            case 3:
                xp_read_awy(path, &out);
                break;
            default:
                xp_read_metar(path, &out);
                break;
        }
    } catch (const import_failure&) {
    }
    return 0;
}
