// The airway files in memory and the lookups on them: all three files are loaded whole
// when they open, the nodes decoded once.
#include "planner/routing/airway.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "navdb/airway_format.h"
#include "navdb/navdb.h"
#include "navdb/path.h"
#include "planner/state/route_table.h"
#include "platform/fatal.h"
#include "platform/files.h"

int16_t awy_names[AWY_MAX_AIRWAYS];
int16_t awy_name_count = 0;

namespace {

// The fix-to-airway index, AWY_PTS_ENTRIES entries while the files are open.
std::vector<int16_t> pts_table;
// Every node of airway.nod, by index, while the files are open.
std::vector<awy_node> nodes;
bool files_open = false;
// airway.nod kept open for the node-by-node reading of earlier versions, which the
// benchmarks compare with (awy_read_nodes_from_file).
std::FILE* nod_file = nullptr;
bool nodes_from_file = false;

// Reads every node of the open node file (at most AWY_MAX_NODES + 1); false on a read
// error.
bool load_nodes(std::FILE* f, std::vector<awy_node>* out) {
    out->clear();
    std::vector<uint8_t> bytes(std::size_t(AWY_MAX_NODES + 1) * AWY_NODE_SIZE);
    if (std::fseek(f, 0, SEEK_SET) != 0) return false;
    const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), f);
    if (std::ferror(f)) return false;
    out->reserve(got / AWY_NODE_SIZE);
    for (std::size_t at = 0; at + AWY_NODE_SIZE <= got; at += AWY_NODE_SIZE)
        out->push_back(awy_node_decode(bytes.data() + at));
    return true;
}

// Messages of the three files that cannot be opened, by awy_open_dir's result.
const char* const open_tags[] = {"", "AIRWAY_NAME_OPEN", "AIRWAY_PTS_OPEN", "AIRWAY_NODES_OPEN"};

// The header node of fix node `index`, 0 when the node is no fix node or its position
// does not lead to a header.
int16_t header_of(int16_t index, const awy_node& fix) {
    if (fix.is_header() || fix.position == 0 || fix.position >= index) return 0;
    return static_cast<int16_t>(index - fix.position);
}

}  // namespace

int awy_open_dir(const std::string& dir, std::string* error) {
    awy_close();
    auto fail = [&](int which, const std::string& path) {
        // A missing file is named by its tag alone, as the planner always said; a file
        // refused for what it is also by its path.
        if (error) {
            *error = std::string(open_tags[which]) + ": " +
                     (errno == EISDIR || errno == ESPIPE ? file_error_text(path)
                                                         : std::string(std::strerror(errno)));
        }
        awy_close();
        return which;
    };
    // The airway files are replaced together with the database; while a replacement
    // is pending they may be a mix.
    std::string pending;
    if (ap_journal_refusal(dir, &pending)) {
        if (error) *error = std::string(open_tags[1]) + ": " + pending;
        return 1;
    }

    std::vector<int16_t> table;
    std::string why;
    const std::string nam = file_resolve(build_path(dir, "", AWY_NAM_FILE));
    if (!awy_read_table(nam, AWY_MAX_AIRWAYS, &table, &why)) return fail(1, nam);
    std::copy(table.begin(), table.end(), awy_names);
    awy_name_count = static_cast<int16_t>(table.size());

    const std::string pts = file_resolve(build_path(dir, "", AWY_PTS_FILE));
    if (!awy_read_table(pts, AWY_PTS_ENTRIES, &pts_table, &why)) return fail(2, pts);
    // A short file leaves the rest of the table "on no airway".
    pts_table.resize(AWY_PTS_ENTRIES, -1);

    // Opened for update as the planner always has; nothing here writes to it.
    const std::string nod = build_path(dir, "", AWY_NOD_FILE);
    nod_file = file_open(nod.c_str(), "rb+");
    if (!nod_file && errno != EISDIR && errno != ESPIPE) nod_file = file_open(nod.c_str(), "rb");
    if (!nod_file) return fail(3, file_resolve(nod));
    if (!load_nodes(nod_file, &nodes)) return fail(3, file_resolve(nod));
    files_open = true;
    if (error) error->clear();
    return 0;
}

void awy_open() {
    const char* env = std::getenv("AIRWAY_FILES");
    std::string error;
    if (awy_open_dir(env ? env : "", &error) == 0) return;
    // The run-time's abort: the reason, then its own notice, on the error output of the
    // user's own screen, and exit status 3.
    sys_abnormal_end(error.c_str());
}

void awy_close() {
    if (nod_file) std::fclose(nod_file);
    nod_file = nullptr;
    files_open = false;
    nodes.clear();
    nodes.shrink_to_fit();
    pts_table.clear();
    pts_table.shrink_to_fit();
    awy_name_count = 0;
}

bool awy_is_open() {
    return files_open;
}

void awy_reset() {
    awy_close();
    nodes_from_file = false;
    std::memset(awy_names, 0, sizeof awy_names);
}

int awy_read_node(awy_node& node, int32_t index) {
    if (index > 0 && index <= AWY_MAX_NODES) {
        if (nodes_from_file) {
            if (nod_file && awy_node_read(nod_file, index, &node)) return 1;
        } else if (std::size_t(index) < nodes.size()) {
            node = nodes[std::size_t(index)];
            return 1;
        }
    }
    node = awy_node{};
    return 0;
}

void awy_read_nodes_from_file(bool on) {
    nodes_from_file = on;
}

int16_t awy_pts_entry(int16_t ptr) {
    if (ptr < 0 || ptr >= static_cast<int>(pts_table.size())) return -1;
    int16_t first = pts_table[ptr];
    return first > 0 ? first : -1;
}

int16_t awy_find(const char name[AWY_NAME_LEN]) {
    int lo = 0;
    int hi = awy_name_count - 1;
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        awy_node header;
        if (!awy_read_node(header, awy_names[mid]) || !header.is_header()) return 0;
        int cmp = std::memcmp(name, header.name, AWY_NAME_LEN);
        if (cmp == 0) return awy_names[mid];
        if (cmp < 0)
            hi = mid - 1;
        else
            lo = mid + 1;
    }
    return 0;
}

int16_t awy_fix_node_of(const char name[AWY_NAME_LEN], int16_t ptr) {
    int16_t index = awy_pts_entry(ptr);
    // A chain is at most one node per airway; a longer walk is a loop in a damaged file.
    for (int steps = 0; index > 0 && steps < AWY_MAX_NODES; ++steps) {
        awy_node fix;
        if (!awy_read_node(fix, index)) return 0;
        awy_node header;
        int16_t head = header_of(index, fix);
        if (head == 0 || !awy_read_node(header, head) || !header.is_header()) return 0;
        if (std::memcmp(header.name, name, 5) == 0) return index;
        index = fix.next;
    }
    return 0;
}

int16_t awy_fix_node(const char name[AWY_NAME_LEN], const char ident[5]) {
    nav_record rec{};
    int found = ap_find(rec, ident);
    if (found != AP_FOUND && found != AP_DELETED) return 0;
    return awy_fix_node_of(name, ap_current_ptr());
}

int16_t awy_point_node(const char name[AWY_NAME_LEN], int a) {
    if (a < 0 || a >= route_count) return 0;
    // Identifiers repeat in a large database (an NDB and a VORTAC both "ERI"): the
    // point's own record says which of them the route flies over.
    if (route_side[a].rec_ptr >= 0) return awy_fix_node_of(name, route_side[a].rec_ptr);
    return awy_fix_node(name, route_wpt[a].ident);
}

int16_t awy_header_of(int16_t fix_index) {
    awy_node fix;
    if (!awy_read_node(fix, fix_index)) return 0;
    return header_of(fix_index, fix);
}
