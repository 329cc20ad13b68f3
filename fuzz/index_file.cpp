// The index library on any file: opened, stepped through, searched, added to and
// deleted from. The first byte chooses duplicates and the operations; the rest is the
// file. A damaged file must end in the library's report, never in a crash, a read
// outside a block or a loop.
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz_files.h"
#include "navdb/index.h"

namespace {

ix_entry entry(const std::string& key, int32_t recno) {
    ix_entry e{};
    e.child = -1;
    e.recno = recno;
    std::strncpy(e.key, key.c_str(), IX_MAX_KEY);
    return e;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const uint8_t options = data[0];
    const std::string path =
        fuzz::write("airfile.ixx", {reinterpret_cast<const char*>(data + 1), size - 1});
    ix_desc d;
    try {
        if (ix_open(path.c_str(), &d, options & 1) != 1) return 0;
        std::vector<std::string> keys;
        ix_entry e;
        ix_first(&d);
        for (int steps = 0; steps < 20000 && ix_next(&e, &d) == 1; ++steps)
            if (keys.size() < 64) keys.push_back(e.key);
        for (const std::string& k : keys) {
            ix_entry f = entry(k, 0);
            ix_find(&f, &d);
            ix_next(&f, &d);
        }
        if (options & 2) {
            for (int i = 0; i < 300; ++i) {
                ix_entry a = entry("F" + std::to_string(i * 7919 % 1000), i);
                ix_add(&a, &d);
            }
        }
        if (options & 4) {
            for (const std::string& k : keys) {
                ix_entry f = entry(k, 0);
                if (ix_find(&f, &d) == 1) ix_delete(&f, &d);
            }
        }
        ix_last(&d);
        ix_next(&e, &d);
        ix_close(&d);
    } catch (const program_exit&) {
        if (d.handle >= 0) close(d.handle);
        ix_pool_reset();
    }
    return 0;
}
