// The index library on any file: opened, stepped through, searched, added to and
// deleted from. The first byte chooses duplicates and the operations; the rest is the
// file. A damaged file must end in a returned failure with the library's report, never
// in a crash, a read outside a block or a loop.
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
    if (ix_open(path.c_str(), &d, options & 1) != 1) return 0;
    // The first failure ends the run as it ends a program: the index is discarded.
    bool failed = false;
    auto ok = [&](int result) {
        if (result < 0 && result != IX_END) failed = true;
        return !failed;
    };
    std::vector<std::string> keys;
    ix_entry e;
    ok(ix_first(&d));
    int stepped = 1;
    for (int steps = 0; !failed && steps < 20000 && (stepped = ix_next(&e, &d)) == 1; ++steps)
        if (keys.size() < 64) keys.push_back(e.key);
    ok(stepped);
    for (const std::string& k : keys) {
        ix_entry f = entry(k, 0);
        if (!ok(ix_find(&f, &d)) || !ok(ix_next(&f, &d))) break;
    }
    if (options & 2) {
        for (int i = 0; i < 300 && !failed; ++i) {
            ix_entry a = entry("F" + std::to_string(i * 7919 % 1000), i);
            ok(ix_add(&a, &d));
        }
    }
    if (options & 4) {
        for (const std::string& k : keys) {
            if (failed) break;
            ix_entry f = entry(k, 0);
            const int found = ix_find(&f, &d);
            if (ok(found) && found == 1) ok(ix_delete(&f, &d));
        }
    }
    if (!failed) ok(ix_last(&d));
    if (!failed) ok(ix_next(&e, &d));
    if (failed) {
        ix_discard(&d);
        return 0;
    }
    ix_close(&d);
    return 0;
}
