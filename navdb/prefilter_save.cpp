// The pre-filter table written through a temporary file renamed into place.
#include "navdb/prefilter_save.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "navdb/navdb.h"
#include "navdb/record.h"

int ap_save_prefilter() {
    if (ap_mode() != AP_MODE_FULL) return 0;
    const std::span<const id1_entry> table = ap_id1();
    // One entry per record of airfile.dat, as the database itself writes the file.
    const std::size_t count = std::min(table.size(), static_cast<std::size_t>(ap_nav_count()));
    std::vector<uint8_t> bytes(count * ID1_ENTRY_SIZE);
    for (std::size_t i = 0; i < count; ++i)
        id1_entry_encode(table[i], bytes.data() + i * ID1_ENTRY_SIZE);

    const std::string& path = ap_id1_path();
    const std::string temp = path + ".new";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (f == nullptr) return 1;
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = std::fflush(f) == 0 && ok;
    ok = ::fsync(::fileno(f)) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        return 1;
    }
    return 0;
}
