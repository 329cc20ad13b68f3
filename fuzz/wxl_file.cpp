// The reader of the weather reporting locations (WXL.txt) on any bytes.
#include <cstdint>
#include <string>

#include "fuzz/fuzz_files.h"
#include "utilities/navimport/xp_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::write("WXL.txt", {reinterpret_cast<const char*>(data), size});
    try {
        wxl_read(path);
    } catch (const import_failure&) {
    }
    return 0;
}
