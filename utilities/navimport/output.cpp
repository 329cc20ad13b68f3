// output.cpp - the imported database written and moved into place.
#include "utilities/navimport/output.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>

#include "navdb/index.h"
#include "navdb/navdb.h"

namespace fs = std::filesystem;

namespace {

[[noreturn]] void fail(const std::string& what) {
    throw import_failure(what);
}

// NAV_FILES set for the life of the object, the old value put back afterwards.
class nav_files_env {
  public:
    explicit nav_files_env(const std::string& dir) {
        if (const char* old = std::getenv("NAV_FILES")) old_ = old;
        setenv("NAV_FILES", dir.c_str(), 1);
    }
    ~nav_files_env() {
        if (old_) {
            setenv("NAV_FILES", old_->c_str(), 1);
        } else {
            unsetenv("NAV_FILES");
        }
    }
    nav_files_env(const nav_files_env&) = delete;
    nav_files_env& operator=(const nav_files_env&) = delete;

  private:
    std::optional<std::string> old_;
};

void create_empty(const std::string& path) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f) fail(path + ": cannot create (" + std::strerror(errno) + ")");
}

void open_database(int mode) {
    if (ap_open(mode) != AP_OPEN_OK) {
        std::string why = ap_last_error();
        ap_reset();
        fail(why.empty() ? "the new database cannot be opened" : why);
    }
}

// Adds every record through the library (data files and pre-filter table).
void add_records(const import_result& result) {
    open_database(AP_MODE_FULL);
    for (const auto* list : {&result.nav, &result.ints}) {
        for (const nav_record& r : *list) {
            int rc = ap_add(r, false);
            if (rc != AP_ADD_OK) {
                std::string why = ap_last_error();
                ap_reset();
                fail("adding record " + std::string(r.ident, IDENT_LEN) + ": " +
                     (why.empty() ? "result " + std::to_string(rc) : why));
            }
        }
    }
    ap_close();
}

// The data files hold as many records as were added.
void check_counts(const import_result& result) {
    open_database(AP_MODE_DATA);
    int32_t nav = ap_nav_count(), ints = ap_int_count();
    ap_close();
    if (nav != static_cast<int32_t>(result.nav.size()) ||
        ints != static_cast<int32_t>(result.ints.size())) {
        fail("the new data files hold " + std::to_string(nav) + " and " + std::to_string(ints) +
             " records, expected " + std::to_string(result.nav.size()) + " and " +
             std::to_string(result.ints.size()));
    }
}

void move_into_place(const fs::path& tmp, const fs::path& out) {
    std::error_code ec;
    if (!fs::exists(out, ec)) {
        // The temporary directory is private; the database directory gets the usual
        // permissions.
        mode_t mask = umask(0);
        umask(mask);
        fs::permissions(tmp, static_cast<fs::perms>(0777 & ~mask), ec);
        fs::rename(tmp, out, ec);
        if (ec) fail(out.string() + ": cannot move the new database there (" + ec.message() + ")");
        return;
    }
    for (const char* name : DB_FILES) {
        fs::rename(tmp / name, out / name, ec);
        if (ec) fail((out / name).string() + ": cannot replace (" + ec.message() + ")");
    }
    fs::remove_all(tmp, ec);
}

// Rebuilds airfile.ixx (duplicate keys allowed, so that every record is listed) and
// airfile.id1 from the data files, as the index rebuild does: the navigation records in
// file order, then the intersections.
void rebuild_index() {
    open_database(AP_MODE_DATA);
    const std::string index_path = ap_index_path();
    const std::string id1_path = ap_id1_path();
    std::remove(index_path.c_str());
    ix_desc index;
    if (ix_create(index_path.c_str(), &index, 1) != 1) {
        ap_reset();
        fail(index_path + ": cannot create (" + std::strerror(errno) + ")");
    }
    std::vector<uint8_t> id1;
    auto add_key = [&](const nav_record& r, int32_t recno) {
        ix_entry e{};
        ap_key(e.key, r.ident);
        e.child = -1;
        e.recno = recno;
        if (ix_add(&e, &index) != 1) {
            ix_close(&index);
            ap_reset();
            fail(index_path + ": key " + e.key + " record " + std::to_string(recno) + " not added");
        }
    };
    nav_record r;
    int32_t n = 0;
    ap_seek_nav(0);
    while (ap_next_nav(r) == AP_NEXT_OK) {
        add_key(r, n++);
        uint8_t bytes[ID1_ENTRY_SIZE];
        id1_entry_encode(id1_entry_of(r), bytes);
        id1.insert(id1.end(), bytes, bytes + ID1_ENTRY_SIZE);
    }
    n = 0;
    ap_seek_int(0);
    while (ap_next_int(r) == AP_NEXT_OK) add_key(r, ap_int_recno(n++));
    ap_close();
    ix_close(&index);

    std::ofstream f(id1_path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(id1.data()), static_cast<std::streamsize>(id1.size()));
    f.close();
    if (!f) fail(id1_path + ": cannot write (" + std::strerror(errno) + ")");
}

}  // namespace

void output_write(const import_result& result, const std::string& out_dir) {
    std::error_code ec;
    fs::path named = fs::path(out_dir).lexically_normal();
    if (named.filename().empty()) named = named.parent_path();  // "db/" names "db"
    const fs::path out = fs::absolute(named, ec);
    if (ec || out.filename().empty() || out.filename() == "..") {
        fail(out_dir + ": not a usable directory name");
    }
    if (fs::exists(out, ec) && !fs::is_directory(out, ec))
        fail(out_dir + ": exists and is no directory");
    fs::create_directories(out.parent_path(), ec);
    if (ec) fail(out.parent_path().string() + ": cannot create (" + ec.message() + ")");

    std::string pattern =
        (out.parent_path() / ("." + out.filename().string() + ".navimport-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) {
        fail(out.parent_path().string() + ": cannot make a temporary directory (" +
             std::strerror(errno) + ")");
    }
    const fs::path tmp = pattern;
    try {
        nav_files_env env(tmp.string() + "/");
        ap_reset();
        open_database(AP_MODE_PATHS);
        create_empty(ap_airfile_path());
        create_empty(ap_intfile_path());
        create_empty(ap_id1_path());
        ix_desc index;
        if (ix_create(ap_index_path().c_str(), &index, 0) != 1)
            fail(ap_index_path() + ": cannot create");
        ix_close(&index);
        ap_close();

        add_records(result);
        check_counts(result);
        rebuild_index();

        std::string error;
        if (!awy_write_files(tmp.string(), result.airways, &error)) fail(error);
        awy_files back;
        if (!awy_read_files(tmp.string(), &back, &error)) fail(error);
        auto problems = awy_check(back, static_cast<int32_t>(result.nav.size()),
                                  static_cast<int32_t>(result.ints.size()));
        if (!problems.empty()) fail("the new airway files are inconsistent: " + problems.front());
        move_into_place(tmp, out);
    } catch (...) {
        ap_reset();
        fs::remove_all(tmp, ec);
        throw;
    }
}
