// Configuration parameters and the configuration file PLOVANE.CFG.
//
// The planner's 28 tuning parameters live in one block, `config`, whose encoded form is
// byte for byte the 47-byte configuration file. Other modules read the parameters
// directly through the named references below (`verbose_display`, `current_page`, ...),
// which alias the fields of `config`.
//
// File layout (little-endian; yes/no bytes hold 0 or 1, integers are int16):
//
//   OFFSET SIZE PARAMETER                         OFFSET SIZE PARAMETER
//        0    6 "MARKER"                              21    2 min_runway
//        6    1 show_vertex_count                     23    2 force_wpt_distance
//        7    1 verbose_display                       25    1 include_intersections
//        8    1 slant_range_corr                      26    2 vor_table_size
//        9    1 autoroute_perf_display                28    2 default_wind_dir
//       10    1 radar_file                            30    2 default_wind_speed
//       11    1 include_ndb                           32    2 max_to_dest
//       12    1 include_tvor                          34    1 use_mea_in_strip
//       13    1 include_lvor                          35    1 autoroute_sanity
//       14    1 include_hvor                          36    1 autoroute_use_maa
//       15    1 ils_only_nearest                      37    2 current_page
//       16    1 auto_strip_airways                    39    1 strip_boundaries
//       17    1 ar_use_airways                        40    7 n_number (text, NUL-terminated)
//       18    1 ar_use_vors
//       19    1 ar_use_ndbs
//       20    1 strict_vor_service
//
// Contract:
//   - `config_reset` puts the shipped defaults back (the state at program start).
//   - `config_load` overlays the block with as many bytes as the file has (at most 47);
//     a missing file changes nothing and says nothing. A display page outside 0-4 coming
//     from the file is replaced by page 0, so `current_page` always indexes the page table.
//   - `config_write` writes the 47 bytes through a temporary file renamed into place; a
//     failure says why and leaves the old file as it was. The "Save configuration"
//     command that shows the failure is `config_save` (planner/commands/config_command.h).
//   - The full-screen editor of the parameters is `config_edit`
//     (planner/commands/config_command.h).
//   - `n_number` may arrive from a file without its NUL: read it with a bound of 7.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

constexpr std::size_t CONFIG_BLOCK_SIZE = 47;
constexpr int CONFIG_PAGE_COUNT = 5;  // display pages 0-4

struct config_block {
    char marker[6];
    uint8_t show_vertex_count;
    uint8_t verbose_display;
    uint8_t slant_range_corr;
    uint8_t autoroute_perf_display;
    uint8_t radar_file;
    uint8_t include_ndb;
    uint8_t include_tvor;
    uint8_t include_lvor;
    uint8_t include_hvor;
    uint8_t ils_only_nearest;
    uint8_t auto_strip_airways;
    uint8_t ar_use_airways;
    uint8_t ar_use_vors;
    uint8_t ar_use_ndbs;
    uint8_t strict_vor_service;
    int16_t min_runway;
    int16_t force_wpt_distance;
    uint8_t include_intersections;
    int16_t vor_table_size;
    int16_t default_wind_dir;
    int16_t default_wind_speed;
    int16_t max_to_dest;
    uint8_t use_mea_in_strip;
    uint8_t autoroute_sanity;
    uint8_t autoroute_use_maa;
    int16_t current_page;
    uint8_t strip_boundaries;
    char n_number[7];
};

// The shipped defaults.
inline constexpr config_block CONFIG_DEFAULTS = {
    .marker = {'M', 'A', 'R', 'K', 'E', 'R'},
    .show_vertex_count = 0,
    .verbose_display = 0,
    .slant_range_corr = 0,
    .autoroute_perf_display = 0,
    .radar_file = 0,
    .include_ndb = 1,
    .include_tvor = 1,
    .include_lvor = 1,
    .include_hvor = 1,
    .ils_only_nearest = 0,
    .auto_strip_airways = 0,
    .ar_use_airways = 1,
    .ar_use_vors = 0,
    .ar_use_ndbs = 0,
    .strict_vor_service = 1,
    .min_runway = 1,
    .force_wpt_distance = 100,
    .include_intersections = 0,
    .vor_table_size = 600,
    .default_wind_dir = -1,
    .default_wind_speed = -1,
    .max_to_dest = 40,
    .use_mea_in_strip = 1,
    .autoroute_sanity = 1,
    .autoroute_use_maa = 1,
    .current_page = 0,
    .strip_boundaries = 0,
    .n_number = "(none)",
};

// The module's state: the one configuration block of the program, and `page_changed`,
// set by the editor when it changes a parameter that needs the route display redrawn.
struct config_state {
    config_block block = CONFIG_DEFAULTS;
    int16_t page_changed = 0;
};
extern config_state config_module;

inline config_block& config = config_module.block;

// Plain names for the parameters, as the rest of the planner reads them.
inline uint8_t& show_vertex_count = config.show_vertex_count;
inline uint8_t& verbose_display = config.verbose_display;
inline uint8_t& slant_range_corr = config.slant_range_corr;
inline uint8_t& autoroute_perf_display = config.autoroute_perf_display;
inline uint8_t& radar_file = config.radar_file;
inline uint8_t& include_ndb = config.include_ndb;
inline uint8_t& include_tvor = config.include_tvor;
inline uint8_t& include_lvor = config.include_lvor;
inline uint8_t& include_hvor = config.include_hvor;
inline uint8_t& ils_only_nearest = config.ils_only_nearest;
inline uint8_t& auto_strip_airways = config.auto_strip_airways;
inline uint8_t& ar_use_airways = config.ar_use_airways;
inline uint8_t& ar_use_vors = config.ar_use_vors;
inline uint8_t& ar_use_ndbs = config.ar_use_ndbs;
inline uint8_t& strict_vor_service = config.strict_vor_service;
inline int16_t& min_runway = config.min_runway;
inline int16_t& force_wpt_distance = config.force_wpt_distance;
inline uint8_t& include_intersections = config.include_intersections;
inline int16_t& vor_table_size = config.vor_table_size;
inline int16_t& default_wind_dir = config.default_wind_dir;
inline int16_t& default_wind_speed = config.default_wind_speed;
inline int16_t& max_to_dest = config.max_to_dest;
inline uint8_t& use_mea_in_strip = config.use_mea_in_strip;
inline uint8_t& autoroute_sanity = config.autoroute_sanity;
inline uint8_t& autoroute_use_maa = config.autoroute_use_maa;
inline int16_t& current_page = config.current_page;
inline uint8_t& strip_boundaries = config.strip_boundaries;
inline char (&n_number)[7] = config.n_number;

inline int16_t& page_changed = config_module.page_changed;

// Encodes the block into its 47 file bytes and back.
void config_encode(const config_block& block, uint8_t out[CONFIG_BLOCK_SIZE]);
void config_decode(const uint8_t in[CONFIG_BLOCK_SIZE], config_block& block);

// The shipped defaults.
config_block config_defaults();

// Puts the shipped defaults into `config` and clears `page_changed`.
void config_reset();

// `page` when it is a display page (0-4), else the first page: a configuration file
// or a caller naming another one shows the first.
inline int config_valid_page(int page) {
    return page >= 0 && page < CONFIG_PAGE_COUNT ? page : 0;
}
// The display page to show: `current_page` when it is 0-4, else 0.
int config_page();

// The path of PLOVANE.CFG in the NAV_FILES directory (read anew on every call).
// Returns an empty string when no path can be composed.
std::string config_path();

// Reads PLOVANE.CFG over the block (start-up and "Load configuration").
void config_load();

// Writes the block to config_path(). False with *error ("<path>: <reason>") when the
// file cannot be written; the old file is then untouched.
bool config_write(std::string* error);
