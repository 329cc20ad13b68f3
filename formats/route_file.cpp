// Route file bytes, and their load and save through a temporary file and a backup.
#include "formats/route_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "navdb/path.h"
#include "platform/files.h"
#include "platform/le_bytes.h"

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
    const std::string target = file_resolve(path);
    std::string backup = route_file_sibling(target, ROUTE_FILE_BAK_EXT);
    if (backup.empty()) return RF_BACKUP_NAME;
    backup = file_resolve(backup);

    // The temporary file has a name nobody can guess or plant a link at.
    std::string error;
    file_replacement out;
    if (!out.open(target, &error)) return RF_OPEN;
    const std::vector<uint8_t> bytes = route_file_encode(wpts, count);
    if (std::fwrite(bytes.data(), 1, bytes.size(), out.stream()) != bytes.size() ||
        !out.finish(&error))
        return RF_WRITE;
    kill_point("route-written");
    // The old route becomes the backup while it keeps its own name too, so that the name
    // holds the old route or the new one at every moment.
    if (backup != target && file_kind_error(target) == 0 && access(target.c_str(), F_OK) == 0 &&
        !file_backup(target, backup, &error))
        return RF_RENAME_OLD;
    kill_point("route-backup");
    if (!out.commit(&error)) return RF_RENAME_NEW;
    return RF_OK;
}
