// A directory of one test's own, and whole-file reads and writes in it.
//
// Tests run in parallel, so none may share a path: each makes its directory with mkdtemp
// under the system's temporary directory, named "zelm_<prefix>_XXXXXX" so that one left
// behind by a crashed test says whose it was, and the directory goes, with everything in
// it, when the object does. A directory that cannot be made throws; gtest reports it as
// the failure of the test.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <system_error>

namespace test_common {

class temp_dir {
  public:
    explicit temp_dir(const std::string& prefix = "test") {
        std::string pattern =
            (std::filesystem::temp_directory_path() / ("zelm_" + prefix + "_XXXXXX")).string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp " + pattern);
        path_ = pattern;
    }
    ~temp_dir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    temp_dir(const temp_dir&) = delete;
    temp_dir& operator=(const temp_dir&) = delete;

    // The directory, without a trailing '/'.
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

// The bytes of a file; "" when it cannot be read.
inline std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void write_file(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace test_common
