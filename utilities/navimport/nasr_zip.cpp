// Reads the FAA's zips with libzip, the nested CSV zip from memory.
#include "utilities/navimport/nasr_zip.h"

#include <zip.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace {

// Compared with the size an entry declares, before any buffer for it is allocated.
constexpr zip_uint64_t MAX_ENTRY = zip_uint64_t(2) << 30;  // no CSV of a cycle comes near

struct zip_closer {
    void operator()(zip_t* z) const {
        // zip_discard closes the archive without writing anything back, which suits archives
        // opened read-only.
        if (z) zip_discard(z);
    }
};
using zip_ptr = std::unique_ptr<zip_t, zip_closer>;

// Compares byte by byte with ASCII letters folded to lower case on both sides, so "APT_BASE.CSV"
// ends with ".csv" whatever the locale.
bool ends_with(std::string_view s, std::string_view tail) {
    if (s.size() < tail.size()) return false;
    for (std::size_t i = 0; i < tail.size(); ++i) {
        char a = s[s.size() - tail.size() + i], b = tail[i];
        if (a >= 'A' && a <= 'Z') a = char(a - 'A' + 'a');
        if (b >= 'A' && b <= 'Z') b = char(b - 'A' + 'a');
        if (a != b) return false;
    }
    return true;
}

// A top-level CSV entry: a plain file name ending in .csv.
bool top_csv(std::string_view name) {
    // A match on ".csv" means the name has at least four characters, so name[0] exists by the time
    // it is read.
    return ends_with(name, ".csv") && name.find('/') == std::string_view::npos &&
           name.find('\\') == std::string_view::npos && name != ".csv" && name[0] != '.';
}

// The nested zip of the whole subscription: CSV_Data/..._CSV.zip.
bool nested_csv_zip(std::string_view name) {
    // Only the folder directly above the file counts: "a/CSV_Data/x_CSV.zip" gives the folder
    // "a/CSV_Data", cut to "CSV_Data". The folder must match in case, the "_CSV.zip" ending need
    // not.
    std::size_t slash = name.rfind('/');
    if (slash == std::string_view::npos) return false;
    std::string_view folder = name.substr(0, slash), file = name.substr(slash + 1);
    std::size_t up = folder.rfind('/');
    if (up != std::string_view::npos) folder = folder.substr(up + 1);
    return folder == "CSV_Data" && ends_with(file, "_CSV.zip");
}

// The text belongs to the zip_error_t, so it is copied into a string before zip_error_fini
// releases it.
std::string zip_message(int code) {
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    std::string s = zip_error_strerror(&e);
    zip_error_fini(&e);
    return s;
}

bool read_entry(zip_t* z, zip_uint64_t index, std::string& bytes, std::string& error) {
    zip_stat_t st;
    zip_stat_init(&st);
    // libzip marks in `valid` which fields it filled in; without the size flag st.size means
    // nothing.
    if (zip_stat_index(z, index, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) {
        error = "cannot read the size of an entry";
        return false;
    }
    if (st.size > MAX_ENTRY) {
        error = std::string(st.name ? st.name : "an entry") + " is too large";
        return false;
    }
    zip_file_t* f = zip_fopen_index(z, index, 0);
    if (!f) {
        error =
            std::string("cannot open ") + (st.name ? st.name : "an entry") + ": " + zip_strerror(z);
        return false;
    }
    bytes.resize(std::size_t(st.size));
    // An empty entry is not read at all: n stays 0 and equals its size. For others a short count
    // is a failure just as a negative one is.
    zip_int64_t n = bytes.empty() ? 0 : zip_fread(f, bytes.data(), st.size);
    bool ok = n >= 0 && zip_uint64_t(n) == st.size;
    if (!ok)
        error = std::string("cannot read ") + (st.name ? st.name : "an entry") + ": " +
                zip_file_strerror(f);
    // The file's error text is taken above, while f is still open.
    zip_fclose(f);
    return ok;
}

// The CSV zip itself: `z`, or the nested one read into `nested_bytes`.
zip_ptr open_csv_zip(const std::string& path, std::string& nested_bytes, std::string& error) {
    int code = 0;
    zip_ptr z(zip_open(path.c_str(), ZIP_RDONLY, &code));
    if (!z) {
        error = path + ": " + zip_message(code);
        return nullptr;
    }
    zip_int64_t n = zip_get_num_entries(z.get(), 0);
    zip_int64_t nested = -1;
    for (zip_int64_t i = 0; i < n; ++i) {
        const char* name = zip_get_name(z.get(), zip_uint64_t(i), 0);
        if (!name) continue;
        // A CSV at the top settles it at once, so it wins even over a nested zip listed earlier.
        // Otherwise the first nested zip found is used.
        if (top_csv(name)) return z;
        if (nested < 0 && nested_csv_zip(name)) nested = i;
    }
    if (nested < 0) {
        error = path + ": no CSV files at its top and no CSV_Data/..._CSV.zip in it";
        return nullptr;
    }
    if (!read_entry(z.get(), zip_uint64_t(nested), nested_bytes, error)) {
        error = path + ": " + error;
        return nullptr;
    }
    zip_error_t e;
    zip_error_init(&e);
    // The 0 tells libzip not to free the buffer, and it keeps pointing into nested_bytes without a
    // copy. The caller's string must therefore stay unchanged and outlive the archive returned;
    // the outer archive may close on return.
    zip_source_t* src = zip_source_buffer_create(nested_bytes.data(), nested_bytes.size(), 0, &e);
    zip_ptr inner(src ? zip_open_from_source(src, ZIP_RDONLY, &e) : nullptr);
    if (!inner) {
        error = path + ": the nested CSV zip: " + zip_error_strerror(&e);
        // The archive takes over the source only when the open succeeds; after a failure it is
        // still ours to free.
        if (src) zip_source_free(src);
    }
    zip_error_fini(&e);
    return inner;
}

}  // namespace

bool nasr_zip_unpack(const std::string& zip_path, const std::string& dir, std::string& error) {
    // Declared before `z`, so that it is destroyed after the archive that may read from it.
    std::string nested;
    zip_ptr z = open_csv_zip(zip_path, nested, error);
    if (!z) return false;
    zip_int64_t n = zip_get_num_entries(z.get(), 0);
    int written = 0;
    for (zip_int64_t i = 0; i < n; ++i) {
        const char* name = zip_get_name(z.get(), zip_uint64_t(i), 0);
        if (!name || !top_csv(name)) continue;
        std::string bytes;
        if (!read_entry(z.get(), zip_uint64_t(i), bytes, error)) {
            error = zip_path + ": " + error;
            return false;
        }
        // top_csv has refused names with a slash or backslash, so the file lands directly in
        // `dir`.
        if (!file_replace(dir + "/" + name, bytes, &error)) return false;
        ++written;
    }
    // Reached with a nested zip that has no CSV at its top: open_csv_zip looks for one only in the
    // outer archive.
    if (written == 0) {
        error = zip_path + ": the CSV zip holds no CSV files at its top";
        return false;
    }
    return true;
}

bool nasr_zip_check(const std::string& zip_path, std::string& error) {
    std::string nested;
    zip_ptr z = open_csv_zip(zip_path, nested, error);
    if (!z) return false;
    // Without ZIP_FL_NODIR the whole entry name is compared, so an APT_BASE.csv inside a folder
    // does not count. Case is ignored.
    if (zip_name_locate(z.get(), "APT_BASE.csv", ZIP_FL_NOCASE) < 0) {
        error = zip_path + ": no APT_BASE.csv in the CSV zip";
        return false;
    }
    return true;
}

nasr_unpack_dir::nasr_unpack_dir() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/navimport-XXXXXX";
    // mkdtemp overwrites the X's in place, so it needs a writable, NUL-terminated buffer. If it
    // fails, path_ stays empty and ok() gives false.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (mkdtemp(buf.data())) path_ = buf.data();
}

nasr_unpack_dir::~nasr_unpack_dir() {
    if (path_.empty()) return;
    // The error_code form reports failure without throwing a filesystem_error out of the
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::string nasr_source_dir(const std::string& source, nasr_unpack_dir& unpacked) {
    std::error_code ec;
    // Anything but a regular file comes back unchanged, a path that does not exist included, so
    // its errors surface when the folder is read. For a zip the path returned is valid only while
    // `unpacked` lives.
    if (!std::filesystem::is_regular_file(source, ec)) return source;
    if (!unpacked.ok()) throw std::runtime_error("cannot make a folder to unpack " + source);
    std::string error;
    if (!nasr_zip_unpack(source, unpacked.path(), error)) throw std::runtime_error(error);
    return unpacked.path();
}
