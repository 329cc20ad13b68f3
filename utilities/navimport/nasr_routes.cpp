// nasr_routes.cpp - preferred-route files staged beside their directory, then moved in.
#include "utilities/navimport/nasr_routes.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "formats/route_file.h"
#include "platform/files.h"
#include "platform/text_escape.h"
#include "utilities/navimport/xp_input.h"

namespace fs = std::filesystem;

namespace {

// Marked noreturn, so the code after a failed check can rely on the check having passed.
[[noreturn]] void fail(const std::string& what) {
    throw import_failure(what);
}

// A whole file written and synced; commit renames it into place.
void write_whole(const fs::path& path, const std::vector<uint8_t>& bytes) {
    file_ptr f(std::fopen(path.c_str(), "wb"));
    if (!f) fail(path.string() + ": cannot create (" + std::strerror(errno) + ")");
    // An empty vector may have a null data pointer, so fwrite is skipped for it. Sync and close
    // are both checked, because buffered bytes can still fail to reach the disk after a good
    // fwrite.
    if ((!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f.get()) != bytes.size()) ||
        !file_sync(f.get()) || !file_close(f))
        fail(path.string() + ": cannot write (" + std::strerror(errno) + ")");
}

}  // namespace

route_files_stage::route_files_stage(const std::vector<nasr_route_file>& files,
                                     const std::string& dir) {
    std::error_code ec;
    fs::path named = fs::path(dir).lexically_normal();
    // "out/pl/" has an empty last part; its parent path is "out/pl", whose last part names the
    // staging folder below.
    if (named.filename().empty()) named = named.parent_path();
    dir_ = fs::absolute(named, ec);
    if (ec || dir_.filename().empty()) fail(dir + ": not a usable directory name");
    fs::create_directories(dir_.parent_path(), ec);
    if (ec) fail(dir_.parent_path().string() + ": cannot create (" + ec.message() + ")");
    // The staging folder is made beside the target, since a rename works only within one file
    // system.
    std::string pattern =
        (dir_.parent_path() / ("." + dir_.filename().string() + ".routes-XXXXXX")).string();
    // mkdtemp writes the name it chose over the six X's in the pattern.
    if (mkdtemp(pattern.data()) == nullptr)
        fail(dir_.parent_path().string() + ": cannot make a temporary directory (" +
             std::strerror(errno) + ")");
    tmp_ = pattern;
    // A constructor that throws runs no destructor: the staging folder goes here.
    try {
        for (const nasr_route_file& f : files) {
            // The name is joined to two folders, so it must be a plain, visible file name.
            if (f.name.empty() || f.name.find('/') != std::string::npos || f.name[0] == '.')
                fail(text_escape(f.name, 40) + ": not a preferred-route file name");
            write_whole(tmp_ / f.name,
                        route_file_encode(f.points.data(), static_cast<int>(f.points.size())));
            names_.push_back(f.name);
        }
    } catch (...) {
        // The error code form keeps a failed clean-up from replacing the exception being passed
        // on.
        fs::remove_all(tmp_, ec);
        tmp_.clear();
        throw;
    }
}

route_files_stage::~route_files_stage() {
    std::error_code ec;
    // Empty after a finished commit; otherwise whatever is still staged goes.
    if (!tmp_.empty()) fs::remove_all(tmp_, ec);
}

// Called once, after the constructor has written every file. If it throws, tmp_ is still set and
// the destructor clears the rest.
void route_files_stage::commit() {
    std::error_code ec;
    fs::create_directories(dir_, ec);
    if (ec) fail(dir_.string() + ": cannot create (" + ec.message() + ")");
    for (const std::string& name : names_) {
        // An existing file of another case is the one the planner would open: replace it.
        fs::path target = file_resolve((dir_ / name).string());
        // Replaces an existing target in one step.
        fs::rename(tmp_ / name, target, ec);
        if (ec) fail(target.string() + ": cannot replace (" + ec.message() + ")");
    }
    fs::remove_all(tmp_, ec);
    tmp_.clear();
}
