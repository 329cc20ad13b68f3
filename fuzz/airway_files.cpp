// The airway files on any bytes: the codec's reader and checker, and the planner's
// reader and lookups over what it loaded. The input is airway.nod, airway.pts and
// airway.nam, separated by "\n----\n".
#include <cstdint>
#include <string>

#include "fuzz/fuzz_files.h"
#include "navdb/airway_format.h"
#include "planner/routing/airway.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view parts[3];
    fuzz::split(data, size, parts);
    fuzz::write(AWY_NOD_FILE, parts[0]);
    fuzz::write(AWY_PTS_FILE, parts[1]);
    fuzz::write(AWY_NAM_FILE, parts[2]);

    awy_files files;
    std::string error;
    if (awy_read_files(fuzz::dir(), &files, &error)) awy_check(files, 300, 200);

    if (awy_open_dir(fuzz::dir(), &error) != 0) return 0;
    const int nodes = static_cast<int>(parts[0].size() / AWY_NODE_SIZE);
    for (int16_t k = 0; k < awy_name_count; ++k) {
        awy_node header;
        if (awy_read_node(header, awy_names[k]) && header.is_header()) awy_find(header.name);
    }
    for (int i = 0; i <= nodes + 1 && i < 4000; ++i) {
        awy_node node;
        awy_read_node(node, i);
        awy_header_of(static_cast<int16_t>(i));
    }
    for (int16_t ptr = -2; ptr < 400; ++ptr) awy_pts_entry(ptr);
    awy_find("V1    ");
    awy_close();
    return 0;
}
