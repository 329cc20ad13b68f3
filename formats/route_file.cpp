// Route file bytes, and their load and save through a temporary file and a backup.
#include "formats/route_file.h"

#include <cerrno>
#include <cstdio>

#include "navdb/path.h"
#include "platform/files.h"
#include "platform/le_bytes.h"

namespace {

// Writes the bytes, flushes them to the disk and closes the file; false on any failure.
bool write_whole(std::FILE* f, const std::vector<uint8_t>& bytes) {
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = file_sync(f) && ok;
    ok = std::fclose(f) == 0 && ok;
    return ok;
}

}  // namespace

const char* route_file_message(int result) {
    switch (result) {
        case RF_OK:
            return "";
        case RF_OPEN:
            return "Unable to open save file--giving up";
        case RF_BAD_COUNT:
            return "Not a route file: bad waypoint count--route unchanged";
        case RF_SHORT:
            return "Route file is cut short--route unchanged";
        case RF_READ:
            return "Unable to read route file--route unchanged";
        case RF_WRITE:
            return "Unable to write save file--old file kept";
        case RF_BACKUP_NAME:
        case RF_RENAME_OLD:
            return "Failed to rename old file";
        case RF_RENAME_NEW:
            return "Failed to rename new file";
    }
    return "Route file error";
}

std::string route_file_sibling(const std::string& path, const std::string& ext) {
    if (ext.size() < 1 || ext.size() > 4 || ext[0] != '.') return {};
    if (ext.find('/') != std::string::npos) return {};
    return build_path(ext, "", path);
}

std::vector<uint8_t> route_file_encode(const waypoint* wpts, int count) {
    if (count < 0) count = 0;
    if (count > ROUTE_FILE_MAX_COUNT) count = ROUTE_FILE_MAX_COUNT;
    std::vector<uint8_t> bytes(ROUTE_FILE_COUNT_SIZE + WAYPOINT_SIZE * std::size_t(count));
    le::put_i16(bytes.data(), int16_t(count));
    for (int i = 0; i < count; ++i)
        waypoint_encode(wpts[i], bytes.data() + ROUTE_FILE_COUNT_SIZE + WAYPOINT_SIZE * i);
    return bytes;
}

int route_file_decode(std::span<const uint8_t> bytes, std::vector<waypoint>& out) {
    if (bytes.size() < ROUTE_FILE_COUNT_SIZE) return RF_SHORT;
    int count = le::get_i16(bytes.data());
    if (count < 0 || count > ROUTE_FILE_MAX_COUNT) return RF_BAD_COUNT;
    if (bytes.size() < ROUTE_FILE_COUNT_SIZE + WAYPOINT_SIZE * std::size_t(count)) return RF_SHORT;
    std::vector<waypoint> wpts(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        waypoint_decode(bytes.data() + ROUTE_FILE_COUNT_SIZE + WAYPOINT_SIZE * i, wpts[i]);
    out = std::move(wpts);
    return RF_OK;
}

int route_file_read(std::FILE* file, std::vector<waypoint>& out) {
    // A file far longer than the largest route is read only as far as a route can reach.
    constexpr std::size_t limit = ROUTE_FILE_COUNT_SIZE + WAYPOINT_SIZE * ROUTE_FILE_MAX_COUNT;
    std::vector<uint8_t> bytes(limit);
    std::size_t got = std::fread(bytes.data(), 1, limit, file);
    if (std::ferror(file)) return RF_READ;
    bytes.resize(got);
    return route_file_decode(bytes, out);
}

int route_file_load(const std::string& path, std::vector<waypoint>& out) {
    file_ptr f(file_open(path.c_str(), "rb"));
    if (!f) return RF_OPEN;
    return route_file_read(f.get(), out);
}

int route_file_save(const std::string& path, const waypoint* wpts, int count) {
    // An existing file under another case is the one replaced, not left beside the new.
    std::string target = file_resolve(path);
    std::string temp = route_file_sibling(target, ROUTE_FILE_NEW_EXT);
    std::string backup = route_file_sibling(target, ROUTE_FILE_BAK_EXT);
    // Writing the temporary file over the file itself would lose the old route.
    if (temp.empty() || backup.empty() || temp == target) return RF_BACKUP_NAME;
    backup = file_resolve(backup);

    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) return RF_OPEN;
    if (!write_whole(f, route_file_encode(wpts, count))) {
        std::remove(temp.c_str());
        return RF_WRITE;
    }
    if (backup != target && std::rename(target.c_str(), backup.c_str()) != 0 && errno != ENOENT)
        return RF_RENAME_OLD;
    if (std::rename(temp.c_str(), target.c_str()) != 0) return RF_RENAME_NEW;
    return RF_OK;
}
