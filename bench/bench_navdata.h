// The published data the benchmarks read, and the conterminous United States database
// that navimport builds from them.
//
// The published data are taken from ZELM_NAVDATA_DIR: the environment's where it names
// them (a build tree that is not beside the data), else the build's. The conterminous
// database is built once into a directory under the system's temporary directory and
// kept there for later runs and the other benchmark programs (a stamp file marks it
// whole), so that only the import's own benchmark pays for the import.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace bench_common {

inline std::string navdata_dir() {
    const char* env = std::getenv("ZELM_NAVDATA_DIR");
    return env != nullptr ? env : ZELM_NAVDATA_DIR;
}

// navimport's arguments, without --out, for the conterminous United States.
inline std::string conus_import_args() {
    const std::string nav = navdata_dir();
    return "--xplane " + nav + "/xp-2013.10 --wxl " + nav +
           "/nasr-2015/WXL.txt --box 24,-125,50,-66";
}

// The conterminous database's directory with its '/', built when missing; "" when it
// cannot be built.
inline std::string conus_database() {
    namespace fs = std::filesystem;
    static std::string dir;
    static bool tried = false;
    if (tried) return dir;
    tried = true;
    const fs::path target = fs::temp_directory_path() / "zelm_bench_conus_db";
    if (fs::exists(target / "complete")) return dir = target.string() + "/";
    const fs::path building = fs::temp_directory_path() / "zelm_bench_conus_db.new";
    std::error_code ec;
    fs::remove_all(building, ec);
    const std::string cmd = std::string(ZELM_BIN_DIR) + "/navimport " + conus_import_args() +
                            " --out " + building.string() + " > /dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0) return dir;
    if (std::FILE* f = std::fopen((building / "complete").c_str(), "w")) std::fclose(f);
    fs::remove_all(target, ec);
    fs::rename(building, target, ec);
    if (ec) return dir;
    return dir = target.string() + "/";
}

}  // namespace bench_common
