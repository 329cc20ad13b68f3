// The aircraft file reader on any text.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/fuzz_files.h"
#include "planner/flight/aircraft.h"
#include "planner/state/flight_params.h"

// Stores each input as FUZZ.dat, points NAV_FILES at its directory and runs the loader on it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::write("FUZZ.dat", {reinterpret_cast<const char*>(data), size});
    setenv("NAV_FILES", fuzz::dir().c_str(), 1);
    // Matches the stem of the file written above.
    std::strcpy(aircraft_name, "FUZZ");
    try {
        // A program_exit ends the run normally; any other exception escapes and counts as a crash.
        aircraft_load();
    } catch (const program_exit&) {
    }
    return 0;
}
