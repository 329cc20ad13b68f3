// airway_format.h - the one codec of the three airway files.
//
// The airway structure lives in three read-only files in one directory:
//   airway.nod  nodes, 11 bytes each, no header; node k at byte 11 * k. Node 0 is a
//               filler (0 means "none"). Each airway is a header node followed by its
//               fix nodes in route order; the last fix node carries AWY_FLAG_LAST.
//   airway.pts  23000 int16 values indexed by record pointer: the first fix node of
//               that fix (the head of its chain through `next`), or -1.
//   airway.nam  up to 1200 int16 header-node indexes sorted by the 6-character
//               blank-padded airway name in byte order; entries = file length / 2.
//
// Node layout (all multi-byte fields little-endian):
//   OFFSET SIZE  HEADER NODE                    FIX NODE
//   0      1     flags                          flags
//   1      6     name, blank-padded             1-2 next fix node of the same fix, -1 ends
//                                               3-4 record pointer of the fix
//   7      4     not used (kept as read)        5-10 48-bit segment field:
//     bits 0-8 position (node - header), 9-17 MEA forward, 18-26 MEA reverse,
//     27-35 MAA (all three in hundreds of feet), 36-45 length (whole nm),
//     46 gap (no segment from this node to the next), 47 not used.
//   Flags: bit 0 not used, bit 1 last fix, bit 2 header, bit 3 attribute, 4-7 not used.
//
// The codec works on plain structs; encode/decode never fail. The file readers
// return false with a message naming the file and the problem; awy_check lists every
// inconsistency between the three tables (it is what a writer should pass).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

inline constexpr int AWY_NODE_SIZE = 11;
inline constexpr int AWY_NAME_LEN = 6;
inline constexpr int AWY_MAX_NODES = 32767;   // node indexes are int16
inline constexpr int AWY_MAX_AIRWAYS = 1200;  // entries of airway.nam
inline constexpr int AWY_NAM_MAX_BYTES = AWY_MAX_AIRWAYS * 2;
inline constexpr int AWY_PTS_ENTRIES = 23000;  // one per record pointer
inline constexpr int AWY_PTS_SIZE = AWY_PTS_ENTRIES * 2;
static_assert(AWY_NAM_MAX_BYTES == 2400 && AWY_PTS_SIZE == 46000);

inline constexpr uint8_t AWY_FLAG_BIT0 = 0x01;
inline constexpr uint8_t AWY_FLAG_LAST = 0x02;
inline constexpr uint8_t AWY_FLAG_HEADER = 0x04;
inline constexpr uint8_t AWY_FLAG_ATTR = 0x08;

// Widths of the segment fields; values are masked to these widths on encode.
inline constexpr int AWY_POSITION_MAX = 511;
inline constexpr int AWY_ALT_MAX = 511;      // MEA forward/reverse, MAA (hundreds of ft)
inline constexpr int AWY_LENGTH_MAX = 1023;  // nm

inline constexpr const char* AWY_NAM_FILE = "airway.nam";
inline constexpr const char* AWY_PTS_FILE = "airway.pts";
inline constexpr const char* AWY_NOD_FILE = "airway.nod";

// One node of airway.nod. Header nodes use `name` and `spare`; fix nodes use the rest.
struct awy_node {
    uint8_t flags = 0;
    char name[AWY_NAME_LEN] = {' ', ' ', ' ', ' ', ' ', ' '};
    uint8_t spare[4] = {0, 0, 0, 0};
    int16_t next = -1;  // next fix node of the same fix, -1 ends the chain
    int16_t ptr = 0;    // record pointer of the fix
    uint16_t position = 0;
    uint16_t mea_fwd = 0;
    uint16_t mea_rev = 0;
    uint16_t maa = 0;
    uint16_t length = 0;
    bool gap = false;
    bool bit47 = false;

    bool is_header() const { return (flags & AWY_FLAG_HEADER) != 0; }
    bool is_last() const { return (flags & AWY_FLAG_LAST) != 0; }
};

void awy_node_encode(const awy_node& node, uint8_t out[AWY_NODE_SIZE]);
awy_node awy_node_decode(const uint8_t in[AWY_NODE_SIZE]);

// A header node for `name` (upper case expected; cut or blank-padded to 6).
awy_node awy_header_node(const std::string& name);
// The airway name of a header node without its trailing blanks.
std::string awy_node_name(const awy_node& header);
// The 6-character blank-padded form of a name, the key of airway.nam.
std::string awy_pad_name(const std::string& name);

// The three files as tables in memory.
struct awy_files {
    std::vector<awy_node> nodes;  // nodes[0] is the filler
    std::vector<int16_t> names;   // header node indexes, sorted by name
    std::vector<int16_t> pts;     // AWY_PTS_ENTRIES entries
};

// Reads node `index` from an open airway.nod; false when it is not there whole.
bool awy_node_read(std::FILE* nod, int32_t index, awy_node* node);

// The names of the three files in `dir` ("" is the current directory; a trailing
// '/' is added when missing).
std::string awy_file_path(const std::string& dir, const char* file);

// Reads the int16 values of a table file (airway.nam or airway.pts), at most
// `max_entries` of them (the rest is ignored); false with *error naming the file when it
// cannot be read or is no regular file.
bool awy_read_table(const std::string& path, std::size_t max_entries, std::vector<int16_t>* table,
                    std::string* error);

// Reads all three files of `dir`. A node file whose size is no multiple of 11, a
// pts file that is not 46000 bytes or a name file beyond 2400 bytes (the rest is
// ignored, as the planner does) are reported in *error; false when a file cannot
// be read or is damaged.
bool awy_read_files(const std::string& dir, awy_files* files, std::string* error);

// Writes all three files into `dir`; false with *error naming the file on failure.
bool awy_write_files(const std::string& dir, const awy_files& files, std::string* error);

// Every inconsistency between the tables, one message each (empty = consistent):
// node 0 a filler, each name entry a header node in sorted order, each airway a
// header then fix nodes with positions 1, 2, ... and the last flag on the final one
// only, every pts entry the head of a chain through fix nodes of that pointer
// without loops, and every fix node on exactly one chain. With `nav_count` >= 0
// (the navigation record count; `int_count` the intersection count) every record
// pointer must also name an existing record.
std::vector<std::string> awy_check(const awy_files& files, int32_t nav_count, int32_t int_count);
