// PLOVANE.CFG on any bytes: loaded through the planner's reader, and the block decoded
// and encoded again without a change.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "formats/config.h"
#include "fuzz/fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::write("PLOVANE.CFG", {reinterpret_cast<const char*>(data), size});
    setenv("NAV_FILES", fuzz::dir().c_str(), 1);
    try {
        config_reset();
        config_load();
        config_page();
    } catch (const program_exit&) {
    }
    uint8_t in[CONFIG_BLOCK_SIZE] = {}, out[CONFIG_BLOCK_SIZE];
    std::memcpy(in, data, size < sizeof in ? size : sizeof in);
    config_block block;
    config_decode(in, block);
    config_encode(block, out);
    config_block again;
    config_decode(out, again);
    uint8_t twice[CONFIG_BLOCK_SIZE];
    config_encode(again, twice);
    if (std::memcmp(out, twice, sizeof out) != 0) std::abort();
    return 0;
}
