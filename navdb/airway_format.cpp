// airway_format.cpp - encode, decode, read, write and check the airway files.
#include "navdb/airway_format.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>

#include "navdb/path.h"
#include "navdb/record.h"
#include "platform/files.h"
#include "platform/le_bytes.h"

namespace {

// Bit offsets and widths of the 48-bit segment field of a fix node.
struct bit_field {
    // Distance of the field's lowest bit from bit 0. Writing and reading share the same constant,
    // so they cannot disagree about a field's place.
    int shift;
    int width;
};
// The fields adjoin without overlap: each shift is the previous shift plus the previous width, as
// 9 + 9 = 18 for F_MEA_REV. The last ends at 47 + 1 = 48 bits, exactly six bytes, so widening one
// moves all that follow and changes the file layout.
constexpr bit_field F_POSITION{0, 9};
constexpr bit_field F_MEA_FWD{9, 9};
constexpr bit_field F_MEA_REV{18, 9};
constexpr bit_field F_MAA{27, 9};
constexpr bit_field F_LENGTH{36, 10};
constexpr bit_field F_GAP{46, 1};
constexpr bit_field F_BIT47{47, 1};

// ORs the value in, so the field's bits in `word` must still be zero; the encoder starts from 0
// and sets each field once. A value too large loses its upper bits instead of spilling into the
// next field: 600 in 9 bits is stored as 600 - 512 = 88.
uint64_t put_bits(uint64_t word, bit_field f, uint64_t value) {
    uint64_t mask = (uint64_t{1} << f.width) - 1;
    return word | ((value & mask) << f.shift);
}

uint16_t get_bits(uint64_t word, bit_field f) {
    uint64_t mask = (uint64_t{1} << f.width) - 1;
    // The widest field has 10 bits, so the narrowing loses nothing.
    return static_cast<uint16_t>((word >> f.shift) & mask);
}

// Reads a whole file; false when it cannot be opened or read.
bool slurp(const std::string& path, std::vector<uint8_t>* bytes, std::string* error) {
    file_ptr f(file_open(path.c_str(), "rb"));
    if (!f) {
        *error = file_error_text(path);
        return false;
    }
    // awy_read_files passes the same buffer for all three files, so the bytes of the previous one
    // must go first.
    bytes->clear();
    uint8_t buf[8192];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f.get())) > 0)
        bytes->insert(bytes->end(), buf, buf + n);
    // fread gives 0 both at the end of the file and on an error; only ferror tells a complete file
    // from a broken read.
    if (std::ferror(f.get())) {
        *error = file_error_text(path);
        return false;
    }
    return true;
}

// Writes the whole buffer as one file. True means that the write, the sync and the close all
// succeeded; after false the file may be incomplete.
bool spill(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error) {
    file_ptr f(file_open(path.c_str(), "wb"));
    if (!f) {
        *error = file_error_text(path);
        return false;
    }
    // Synced before it is closed: the files are written to be renamed into place.
    if ((!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f.get()) != bytes.size()) ||
        !file_sync(f.get())) {
        *error = file_error_text(path);
        return false;
    }
    // Closing can still report an error of its own, so it is checked like the write.
    if (!file_close(f)) {
        *error = file_error_text(path);
        return false;
    }
    return true;
}

// Two bytes per value, low byte first whatever the host's byte order; an empty table gives an
// empty buffer.
std::vector<uint8_t> encode16(const std::vector<int16_t>& values) {
    std::vector<uint8_t> out(values.size() * 2);
    for (size_t i = 0; i < values.size(); ++i) le::put_i16(&out[2 * i], values[i]);
    return out;
}

std::vector<int16_t> decode16(const std::vector<uint8_t>& bytes, size_t max_entries) {
    // The division drops an odd last byte (5 bytes give 2 values), and the minimum keeps a longer
    // file from exceeding the table's limit.
    size_t n = std::min(bytes.size() / 2, max_entries);
    std::vector<int16_t> out(n);
    for (size_t i = 0; i < n; ++i) out[i] = le::get_i16(&bytes[2 * i]);
    return out;
}

}  // namespace

// The header flag selects one of two layouts, and either fills all 11 bytes: 1 + 6 + 4 for a
// header, 1 + 2 + 2 + 6 for a fix node. Members belonging to the other kind are not stored.
void awy_node_encode(const awy_node& node, uint8_t out[AWY_NODE_SIZE]) {
    out[0] = node.flags;
    if (node.is_header()) {
        std::memcpy(out + 1, node.name, AWY_NAME_LEN);
        std::memcpy(out + 7, node.spare, 4);
        return;
    }
    le::put_i16(out + 1, node.next);
    le::put_i16(out + 3, node.ptr);
    uint64_t w = 0;
    w = put_bits(w, F_POSITION, node.position);
    w = put_bits(w, F_MEA_FWD, node.mea_fwd);
    w = put_bits(w, F_MEA_REV, node.mea_rev);
    w = put_bits(w, F_MAA, node.maa);
    w = put_bits(w, F_LENGTH, node.length);
    w = put_bits(w, F_GAP, node.gap ? 1 : 0);
    w = put_bits(w, F_BIT47, node.bit47 ? 1 : 0);
    // Low byte first: byte 5 takes bits 0-7 and byte 10 bits 40-47. A position of 300 puts 44 in
    // byte 5 and its ninth bit, worth 256, in the lowest bit of byte 6.
    for (int i = 0; i < 6; ++i) out[5 + i] = static_cast<uint8_t>(w >> (8 * i));
}

// Inverse of awy_node_encode. Spare bytes, unused flags and bit 47 are kept, so encoding the
// result gives the same 11 bytes. Members of the other node kind keep their defaults, such as
// `next` -1 in a header.
awy_node awy_node_decode(const uint8_t in[AWY_NODE_SIZE]) {
    awy_node node;
    node.flags = in[0];
    if (node.is_header()) {
        std::memcpy(node.name, in + 1, AWY_NAME_LEN);
        std::memcpy(node.spare, in + 7, 4);
        return node;
    }
    node.next = le::get_i16(in + 1);
    node.ptr = le::get_i16(in + 3);
    uint64_t w = 0;
    // Each byte is widened before the shift; as a plain int, a shift by 32 or 40 would exceed its
    // width.
    for (int i = 0; i < 6; ++i) w |= uint64_t{in[5 + i]} << (8 * i);
    node.position = get_bits(w, F_POSITION);
    node.mea_fwd = get_bits(w, F_MEA_FWD);
    node.mea_rev = get_bits(w, F_MEA_REV);
    node.maa = get_bits(w, F_MAA);
    node.length = get_bits(w, F_LENGTH);
    node.gap = get_bits(w, F_GAP) != 0;
    node.bit47 = get_bits(w, F_BIT47) != 0;
    return node;
}

// "V16" gains three blanks, while a longer name is cut, so two names alike in their first six
// characters get the same key.
std::string awy_pad_name(const std::string& name) {
    std::string padded = name.substr(0, AWY_NAME_LEN);
    padded.resize(AWY_NAME_LEN, ' ');
    return padded;
}

awy_node awy_header_node(const std::string& name) {
    awy_node node;
    node.flags = AWY_FLAG_HEADER;
    // Copies exactly six characters without a terminator; the temporary string lives until the end
    // of this statement.
    std::memcpy(node.name, awy_pad_name(name).data(), AWY_NAME_LEN);
    return node;
}

std::string awy_node_name(const awy_node& header) {
    // The length is given because the stored name has no terminating zero.
    std::string name(header.name, AWY_NAME_LEN);
    // For an all-blank name the search gives npos, and npos + 1 wraps to 0, so everything is
    // erased and the result is empty.
    name.erase(name.find_last_not_of(' ') + 1);
    return name;
}

// Seeks to byte 11 * index, so node 3 starts at byte 33. `*node` is left alone on failure, but the
// stream's position may have moved.
bool awy_node_read(std::FILE* nod, int32_t index, awy_node* node) {
    uint8_t buf[AWY_NODE_SIZE];
    if (index < 0 || std::fseek(nod, static_cast<long>(index) * AWY_NODE_SIZE, SEEK_SET) != 0)
        return false;
    // Seeking past the end can succeed, so it is the short read that detects an index beyond the
    // last whole node.
    if (std::fread(buf, 1, AWY_NODE_SIZE, nod) != static_cast<size_t>(AWY_NODE_SIZE)) return false;
    *node = awy_node_decode(buf);
    return true;
}

std::string awy_file_path(const std::string& dir, const char* file) {
    return as_directory(dir) + file;
}

// The file's length is not checked here, and `*table` is replaced only after a successful read.
bool awy_read_table(const std::string& path, std::size_t max_entries, std::vector<int16_t>* table,
                    std::string* error) {
    std::vector<uint8_t> bytes;
    if (!slurp(path, &bytes, error)) return false;
    *table = decode16(bytes, max_entries);
    return true;
}

// Loads nodes, then pts, then names. A failure leaves the tables loaded so far in `*files`, so use
// it only after true. Agreement between the tables is left to awy_check.
bool awy_read_files(const std::string& dir, awy_files* files, std::string* error) {
    std::vector<uint8_t> bytes;
    std::string path = awy_file_path(dir, AWY_NOD_FILE);
    if (!slurp(path, &bytes, error)) return false;
    // A remainder means a cut or foreign file: 25 bytes leave 3. An empty file passes here and is
    // reported by awy_check as lacking node 0.
    if (bytes.size() % AWY_NODE_SIZE != 0) {
        *error =
            path + ": size " + std::to_string(bytes.size()) + " is not a whole number of nodes";
        return false;
    }
    files->nodes.clear();
    for (size_t off = 0; off < bytes.size(); off += AWY_NODE_SIZE)
        files->nodes.push_back(awy_node_decode(&bytes[off]));

    path = awy_file_path(dir, AWY_PTS_FILE);
    if (!slurp(path, &bytes, error)) return false;
    // Record pointers index this table directly, so it must have its full fixed size.
    if (bytes.size() != static_cast<size_t>(AWY_PTS_SIZE)) {
        *error = path + ": size " + std::to_string(bytes.size()) + ", expected " +
                 std::to_string(AWY_PTS_SIZE);
        return false;
    }
    files->pts = decode16(bytes, AWY_PTS_ENTRIES);

    path = awy_file_path(dir, AWY_NAM_FILE);
    if (!slurp(path, &bytes, error)) return false;
    files->names = decode16(bytes, AWY_MAX_AIRWAYS);
    return true;
}

// Writes nodes, pts and names in that order and stops at the first failure, leaving the later
// files unwritten.
bool awy_write_files(const std::string& dir, const awy_files& files, std::string* error) {
    std::vector<uint8_t> bytes(files.nodes.size() * AWY_NODE_SIZE);
    for (size_t i = 0; i < files.nodes.size(); ++i)
        awy_node_encode(files.nodes[i], &bytes[i * AWY_NODE_SIZE]);
    if (!spill(awy_file_path(dir, AWY_NOD_FILE), bytes, error)) return false;
    std::vector<int16_t> pts = files.pts;
    // Works on a copy, so the caller's table keeps its size. Missing entries become -1, meaning no
    // chain, which gives the exact length that awy_read_files demands.
    pts.resize(AWY_PTS_ENTRIES, -1);
    if (!spill(awy_file_path(dir, AWY_PTS_FILE), encode16(pts), error)) return false;
    return spill(awy_file_path(dir, AWY_NAM_FILE), encode16(files.names), error);
}

// Collects messages instead of stopping at the first, in three passes over nodes, names and
// chains. Each pass checks its indexes before using them, so damaged tables can be passed in.
std::vector<std::string> awy_check(const awy_files& files, int32_t nav_count, int32_t int_count) {
    std::vector<std::string> problems;
    auto report = [&problems](const std::string& what) { problems.push_back(what); };
    const auto& nodes = files.nodes;
    const int32_t count = static_cast<int32_t>(nodes.size());
    auto node_text = [](int32_t k) { return "node " + std::to_string(k); };

    if (count == 0) report("no filler node 0");
    if (count > AWY_MAX_NODES) report("more than " + std::to_string(AWY_MAX_NODES) + " nodes");
    if (count > 0 && (nodes[0].is_header() || nodes[0].is_last())) report("node 0 is not a filler");

    // The node array: headers followed by runs of fix nodes ending in the last flag.
    int32_t header = 0;  // current airway's header, 0 while between airways
    int32_t headers = 0;
    for (int32_t k = 1; k < count; ++k) {
        const awy_node& n = nodes[k];
        if (n.is_header()) {
            if (header != 0)
                report(node_text(k) + ": header inside airway at node " + std::to_string(header));
            // Catches both a header at the very end of the array and two headers in a row.
            if (k + 1 >= count || nodes[k + 1].is_header())
                report(node_text(k) + ": airway without fix nodes");
            // The new header takes over even if the previous airway was still open, so later
            // positions are counted from the nearest header.
            header = k;
            ++headers;
            continue;
        }
        if (header == 0) {
            report(node_text(k) + ": fix node outside any airway");
            continue;
        }
        // With the header at node 10, node 13 must hold position 3.
        if (n.position != k - header) {
            report(node_text(k) + ": position " + std::to_string(n.position) + ", expected " +
                   std::to_string(k - header));
        }
        if (nav_count >= 0) {
            int32_t p = n.ptr;
            // Intersection pointers count downward from INT_PTR_BASE: the base itself is
            // intersection 0, the base minus 1 is intersection 1.
            int32_t int_pos = INT_PTR_BASE - p;
            bool ok = ap_ptr_is_int(n.ptr, nav_count) ? int_pos >= 0 && int_pos < int_count
                                                      : p >= 0 && p < nav_count;
            if (!ok)
                report(node_text(k) + ": record pointer " + std::to_string(p) + " names no record");
        }
        // Closes the airway, so a fix node directly after this one is reported as outside any
        // airway.
        if (n.is_last()) header = 0;
    }
    if (header != 0) report("airway at node " + std::to_string(header) + " has no last fix");

    // The name index: every header once, in byte order of the padded names.
    if (static_cast<int32_t>(files.names.size()) != headers) {
        report("name index has " + std::to_string(files.names.size()) + " entries for " +
               std::to_string(headers) + " airways");
    }
    std::set<int32_t> named;
    for (size_t i = 0; i < files.names.size(); ++i) {
        int32_t h = files.names[i];
        // The range tests come first because they guard nodes[h]; 0 is refused since node 0 is the
        // filler.
        if (h <= 0 || h >= count || !nodes[h].is_header()) {
            report("name entry " + std::to_string(i) + ": " + node_text(h) + " is not a header");
            continue;
        }
        if (!named.insert(h).second)
            report("name entry " + std::to_string(i) + ": " + node_text(h) + " listed twice");
        if (i > 0) {
            int32_t prev = files.names[i - 1];
            // The previous entry may itself be bad, so its range is tested again before use. Equal
            // names also count as out of order, and memcmp is needed because the names have no
            // terminator.
            if (prev > 0 && prev < count &&
                std::memcmp(nodes[prev].name, nodes[h].name, AWY_NAME_LEN) >= 0) {
                report("name entry " + std::to_string(i) + ": " + awy_node_name(nodes[h]) +
                       " out of order");
            }
        }
    }

    // The fix-to-airway chains: each fix node reached once, from the entry of its pointer.
    if (files.pts.size() != static_cast<size_t>(AWY_PTS_ENTRIES)) {
        report("fix-to-airway index has " + std::to_string(files.pts.size()) + " entries");
    }
    // Shared by all chains, so it reveals a loop within one chain as well as two chains that join.
    std::vector<char> reached(count, 0);
    for (size_t p = 0; p < files.pts.size(); ++p) {
        int32_t k = files.pts[p];
        int32_t steps = 0;
        while (k != -1) {
            if (k <= 0 || k >= count || nodes[k].is_header()) {
                report("pointer " + std::to_string(p) + ": chain reaches " + node_text(k) +
                       ", no fix node");
                break;
            }
            // A node of another fix is reported but the walk goes on, so that the rest of the
            // chain still gets checked.
            if (nodes[k].ptr != static_cast<int32_t>(p)) {
                report("pointer " + std::to_string(p) + ": chain reaches " + node_text(k) +
                       " of pointer " + std::to_string(nodes[k].ptr));
            }
            // For links 5, 8, 5 the walk ends here at the second 5 instead of circling.
            if (reached[k]) {
                report("pointer " + std::to_string(p) + ": " + node_text(k) + " reached twice");
                break;
            }
            reached[k] = 1;
            k = nodes[k].next;
            if (++steps > count) break;
        }
    }
    for (int32_t k = 1; k < count; ++k) {
        if (!nodes[k].is_header() && !reached[k])
            report(node_text(k) + ": on no fix-to-airway chain");
    }
    return problems;
}
