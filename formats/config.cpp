// Configuration block, its file codec, PLOVANE.CFG load and save.
#include "formats/config.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "navdb/path.h"
#include "platform/files.h"
#include "platform/le_bytes.h"

namespace {

// Byte offsets of the file layout (see the table in config.h).
enum : std::size_t {
    OFF_MARKER = 0,
    OFF_FIRST_FLAG = 6,  // show_vertex_count .. strict_vor_service, 15 bytes
    OFF_MIN_RUNWAY = 21,
    OFF_FORCE_WPT = 23,
    OFF_INCL_INT = 25,
    OFF_VOR_TABLE = 26,
    OFF_WIND_DIR = 28,
    OFF_WIND_SPEED = 30,
    OFF_MAX_TO_DEST = 32,
    OFF_MEA_STRIP = 34,
    OFF_SANITY = 35,
    OFF_USE_MAA = 36,
    OFF_PAGE = 37,
    OFF_STRIP_BOUND = 39,
    OFF_N_NUMBER = 40,
};

// The 15 consecutive yes/no bytes from offset 6, in file order.
uint8_t config_block::*const leading_flags[] = {
    &config_block::show_vertex_count,  &config_block::verbose_display,
    &config_block::slant_range_corr,   &config_block::autoroute_perf_display,
    &config_block::radar_file,         &config_block::include_ndb,
    &config_block::include_tvor,       &config_block::include_lvor,
    &config_block::include_hvor,       &config_block::ils_only_nearest,
    &config_block::auto_strip_airways, &config_block::ar_use_airways,
    &config_block::ar_use_vors,        &config_block::ar_use_ndbs,
    &config_block::strict_vor_service,
};
// Six marker bytes and 15 flags end at 21, where min_runway starts; a flag added to or dropped
// from the list without moving the offsets stops the build here.
static_assert(OFF_FIRST_FLAG + std::size(leading_flags) == OFF_MIN_RUNWAY);
static_assert(OFF_N_NUMBER + sizeof(config_block::n_number) == CONFIG_BLOCK_SIZE);

}  // namespace

// Constant-initialised, so other modules may read it during their own start-up.
config_state config_module;

// Writes each field at its own offset instead of copying the struct, because the compiler may pad
// the int16 fields to even addresses: min_runway sits at byte 21 of the file, an odd offset.
void config_encode(const config_block& b, uint8_t out[CONFIG_BLOCK_SIZE]) {
    std::memcpy(out + OFF_MARKER, b.marker, 6);
    // Encoding and decoding walk the same pointer table, so a flag cannot land at one offset and
    // be read back from another.
    for (std::size_t k = 0; k < std::size(leading_flags); ++k)
        out[OFF_FIRST_FLAG + k] = b.*leading_flags[k];
    le::put_i16(out + OFF_MIN_RUNWAY, b.min_runway);
    le::put_i16(out + OFF_FORCE_WPT, b.force_wpt_distance);
    out[OFF_INCL_INT] = b.include_intersections;
    le::put_i16(out + OFF_VOR_TABLE, b.vor_table_size);
    le::put_i16(out + OFF_WIND_DIR, b.default_wind_dir);
    le::put_i16(out + OFF_WIND_SPEED, b.default_wind_speed);
    le::put_i16(out + OFF_MAX_TO_DEST, b.max_to_dest);
    out[OFF_MEA_STRIP] = b.use_mea_in_strip;
    out[OFF_SANITY] = b.autoroute_sanity;
    out[OFF_USE_MAA] = b.autoroute_use_maa;
    le::put_i16(out + OFF_PAGE, b.current_page);
    out[OFF_STRIP_BOUND] = b.strip_boundaries;
    std::memcpy(out + OFF_N_NUMBER, b.n_number, 7);
}

// The inverse of config_encode. Values are taken as stored, without range checks, so a caller
// reading outside data has to check them; config_load does so for the page.
void config_decode(const uint8_t in[CONFIG_BLOCK_SIZE], config_block& b) {
    std::memcpy(b.marker, in + OFF_MARKER, 6);
    for (std::size_t k = 0; k < std::size(leading_flags); ++k)
        b.*leading_flags[k] = in[OFF_FIRST_FLAG + k];
    b.min_runway = le::get_i16(in + OFF_MIN_RUNWAY);
    b.force_wpt_distance = le::get_i16(in + OFF_FORCE_WPT);
    b.include_intersections = in[OFF_INCL_INT];
    b.vor_table_size = le::get_i16(in + OFF_VOR_TABLE);
    b.default_wind_dir = le::get_i16(in + OFF_WIND_DIR);
    b.default_wind_speed = le::get_i16(in + OFF_WIND_SPEED);
    b.max_to_dest = le::get_i16(in + OFF_MAX_TO_DEST);
    b.use_mea_in_strip = in[OFF_MEA_STRIP];
    b.autoroute_sanity = in[OFF_SANITY];
    b.autoroute_use_maa = in[OFF_USE_MAA];
    b.current_page = le::get_i16(in + OFF_PAGE);
    b.strip_boundaries = in[OFF_STRIP_BOUND];
    std::memcpy(b.n_number, in + OFF_N_NUMBER, 7);
}

config_block config_defaults() {
    return CONFIG_DEFAULTS;
}

void config_reset() {
    // An empty initialiser brings back the member defaults, CONFIG_DEFAULTS and 0. The object
    // itself stays in place, so the references declared in the header remain bound to it.
    config_module = {};
}

int config_page() {
    // Leaves current_page itself alone: with 7 stored this returns 0 and the 7 stays until
    // config_load or another writer replaces it.
    return config_valid_page(current_page);
}

std::string config_path() {
    return build_path(nav_files_dir(), "", "PLOVANE.CFG");
}

void config_load() {
    std::string path = config_path();
    if (path.empty()) return;
    std::FILE* f = file_open(path.c_str(), "rb");
    if (!f) return;
    uint8_t bytes[CONFIG_BLOCK_SIZE];
    // The buffer starts as the current block, so that bytes a short file lacks decode to the
    // values already in force. A 30-byte file, for example, replaces everything up to
    // default_wind_dir (bytes 28 and 29) and keeps default_wind_speed and what follows.
    config_encode(config, bytes);
    std::size_t got = std::fread(bytes, 1, CONFIG_BLOCK_SIZE, f);
    std::fclose(f);
    // An empty file, or a read that yields nothing, leaves the block untouched, current_page
    // included.
    if (got == 0) return;
    config_decode(bytes, config);
    // Only pages 0-4 exist; a file naming another one starts on the first page.
    current_page = int16_t(config_page());
}

bool config_write(std::string* error) {
    uint8_t bytes[CONFIG_BLOCK_SIZE];
    config_encode(config, bytes);
    // The view carries an explicit length because the encoded block contains zero bytes, which
    // would end a C string early.
    return file_replace(
        config_path(), std::string_view(reinterpret_cast<const char*>(bytes), sizeof bytes), error);
}
