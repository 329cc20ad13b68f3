// output.cpp - the imported database written and moved into place.
#include "utilities/navimport/output.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <vector>

#include "navdb/navdb.h"
#include "platform/files.h"

namespace fs = std::filesystem;

namespace {

// Writes an imported database into a temporary directory and puts it in the place of the
// destination. output_write builds and checks the files there; a destination that does not exist
// yet then takes one directory rename, while an existing one goes through replace_files, which
// exchanges file by file under a journal. The journal and the file names on disk are the only
// state that outlives the process, and roll_back works from these alone. output_recover therefore
// has to run before a new import: it settles a journal first and only then sweeps up temporary
// directories.
constexpr const char* JOURNAL_HEADER = "navimport journal 1";
// Added to an old file's name in the temporary directory, where the new file of the same name is
// still waiting when the old one arrives.
constexpr const char* OLD_SUFFIX = ".old";

[[noreturn]] void fail(const std::string& what) {
    throw import_failure(what);
}

// A replacement that could not be rolled back: the old files are still in the
// temporary directory, which must stay for the next run to put them back.
struct rollback_failure : import_failure {
    using import_failure::import_failure;
};

// The destination as an absolute path without a trailing '/'.
fs::path destination(const std::string& out_dir) {
    std::error_code ec;
    fs::path named = fs::path(out_dir).lexically_normal();
    if (named.filename().empty()) named = named.parent_path();  // "db/" names "db"
    const fs::path out = fs::absolute(named, ec);
    // "/" has no last component and ".." names no entry of its own, so neither can give a sibling
    // name for the temporary directory.
    if (ec || out.filename().empty() || out.filename() == "..")
        fail(out_dir + ": not a usable directory name");
    return out;
}

// The prefix of the temporary directories made beside `out`.
std::string temp_prefix(const fs::path& out) {
    // read_journal and output_recover recognise the directories by this prefix, so it must stay
    // the same between runs. "db" gives ".db.navimport-".
    return "." + out.filename().string() + ".navimport-";
}

std::string nav_files_of(const fs::path& dir) {
    return dir.string() + "/";
}

// A whole file written and synced; the temporary directory is renamed afterwards.
void write_whole(const std::string& path, const std::string& bytes) {
    file_ptr f(file_open(path.c_str(), "wb"));
    if (!f) fail("cannot create " + file_error_text(path));
    // The results of sync and close count as much as that of the write, because buffered data may
    // fail to reach the disk only then.
    if ((!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f.get()) != bytes.size()) ||
        !file_sync(f.get()) || !file_close(f))
        fail("cannot write " + file_error_text(path));
}

// airfile.dat and intfile.dat through the record codecs.
void write_data_files(const import_result& result, const fs::path& dir) {
    std::string air, ints;
    air.reserve(result.nav.size() * NAV_RECORD_SIZE);
    for (const nav_record& r : result.nav) {
        uint8_t b[NAV_RECORD_SIZE];
        nav_record_encode(r, b);
        air.append(reinterpret_cast<const char*>(b), sizeof b);
    }
    for (const nav_record& r : result.ints) {
        // Intersections arrive as full nav records and are narrowed to the smaller record before
        // encoding.
        int_record small;
        ap_nav_to_int(small, r);
        uint8_t b[INT_RECORD_SIZE];
        int_record_encode(small, b);
        ints.append(reinterpret_cast<const char*>(b), sizeof b);
    }
    write_whole((dir / "airfile.dat").string(), air);
    write_whole((dir / "intfile.dat").string(), ints);
}

// The data files hold as many records as were written.
void check_counts(const import_result& result, const fs::path& dir) {
    if (ap_open_dir(nav_files_of(dir), AP_MODE_DATA) != AP_OPEN_OK) {
        // Copied before the reset, so that the message does not depend on what the reset leaves.
        const std::string why = ap_last_error();
        ap_reset();
        fail(why);
    }
    int32_t nav = ap_nav_count(), ints = ap_int_count();
    // Closed before the comparison, so that a mismatch throws with the database already closed.
    ap_close();
    if (nav != static_cast<int32_t>(result.nav.size()) ||
        ints != static_cast<int32_t>(result.ints.size())) {
        fail("the new data files hold " + std::to_string(nav) + " and " + std::to_string(ints) +
             " records, expected " + std::to_string(result.nav.size()) + " and " +
             std::to_string(result.ints.size()));
    }
}

// A rename is an entry in a directory, and syncing the file itself does not make that entry
// durable.
void sync_dir(const fs::path& dir) {
    if (!dir_sync(dir.string())) fail("cannot write " + file_error_text(dir.string()));
}

// --- the journal ---

struct journal_entry {
    std::string name;
    bool had_old;  // the destination held this file before
};

// On disk this is the header line, one "temp PATH" line and a "file old NAME" or "file new NAME"
// line for each file.
struct journal {
    fs::path temp;
    std::vector<journal_entry> files;
};

fs::path journal_path(const fs::path& out) {
    return ap_journal_path(nav_files_of(out));
}

void write_journal(const fs::path& out, const journal& j) {
    std::string text = std::string(JOURNAL_HEADER) + "\ntemp " + j.temp.string() + "\n";
    for (const journal_entry& e : j.files)
        text += std::string("file ") + (e.had_old ? "old " : "new ") + e.name + "\n";
    std::string error;
    // Replaced as a whole file, since a journal written in part would be refused by read_journal.
    if (!file_replace(journal_path(out).string(), text, &error)) fail("cannot write " + error);
}

journal read_journal(const fs::path& out) {
    const std::string path = journal_path(out).string();
    file_ptr f(file_open(path.c_str(), "rb"));
    if (!f) fail("cannot read " + file_error_text(path));
    std::string text;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f.get())) > 0) text.append(buf, n);
    std::istringstream in(text);
    std::string line;
    journal j;
    if (!std::getline(in, line) || line != JOURNAL_HEADER) fail(path + ": not a navimport journal");
    while (std::getline(in, line)) {
        if (line.rfind("temp ", 0) == 0) {
            // "temp " is 5 characters; the rest of the line is the path, blanks included.
            j.temp = line.substr(5);
        } else if (line.rfind("file old ", 0) == 0 || line.rfind("file new ", 0) == 0) {
            // Both prefixes are 9 characters long and differ first at index 5, 'o' or 'n', which
            // gives had_old.
            j.files.push_back({line.substr(9), line[5] == 'o'});
        } else {
            fail(path + ": damaged journal line \"" + line.substr(0, 60) + "\"");
        }
    }
    // The names must be the database's own, so that a damaged journal moves nothing
    // else.
    for (const journal_entry& e : j.files) {
        bool known = false;
        for (const char* name : DB_FILES) known = known || e.name == name;
        if (!known) fail(path + ": names no database file: \"" + e.name.substr(0, 60) + "\"");
    }
    // Only a sibling of the destination with the expected prefix is accepted, because roll_back
    // moves files out of this directory into the database.
    if (j.temp.empty() || j.temp.parent_path() != out.parent_path() ||
        j.temp.filename().string().rfind(temp_prefix(out), 0) != 0)
        fail(path + ": names no temporary directory of this destination");
    return j;
}

bool present(const fs::path& p) {
    struct stat st;
    // lstat looks at the entry itself, so a symbolic link counts as present even when its target
    // is missing.
    return ::lstat(p.c_str(), &st) == 0;
}

void move(const fs::path& from, const fs::path& to) {
    if (::rename(from.c_str(), to.c_str()) != 0)
        fail(to.string() + ": cannot replace (" + std::strerror(errno) + ")");
}

// Puts every file of the journal back as the destination held it.
void roll_back(const fs::path& out, const journal& j) {
    // Undone in reverse order. What to do is read from which files exist, not from a record of
    // progress, so this works after a stop between any two renames and can be repeated after a
    // stop of its own.
    for (auto it = j.files.rbegin(); it != j.files.rend(); ++it) {
        const fs::path here = out / it->name, fresh = j.temp / it->name;
        const fs::path old = j.temp / (it->name + OLD_SUFFIX);
        if (it->had_old) {
            if (!present(old)) continue;  // never moved away: still in place
            // The new file had already moved in; it goes back to the temporary directory before
            // the old one returns.
            if (present(here) && !present(fresh)) move(here, fresh);
            move(old, here);
        } else if (present(here) && !present(fresh)) {
            move(here, fresh);
        }
    }
    // The restored names must be durable before the journal goes; otherwise a crash could leave a
    // mixed database with nothing to mark it.
    sync_dir(out);
    if (::unlink(journal_path(out).c_str()) != 0 && errno != ENOENT)
        fail("cannot remove " + file_error_text(journal_path(out).string()));
    sync_dir(out);
}

// Moves the new files into an existing destination under the journal.
void replace_files(const fs::path& tmp, const fs::path& out) {
    journal j{tmp, {}};
    for (const char* name : DB_FILES) {
        // Anything but a data file in a file's place is the user's and stays untouched.
        const std::string here = (out / name).string();
        // Checked for the whole list before the journal is written, so a refusal here comes before
        // any move.
        if (file_kind_error(here) != 0) fail(file_error_text(here) + "; nothing was replaced");
        j.files.push_back({name, present(out / name)});
    }
    // The journal has to be on the disk before the first rename, or an interrupted exchange could
    // not be recognised.
    write_journal(out, j);
    sync_dir(out);
    kill_point("navimport-journal");
    try {
        // For airfile.dat in an existing database, the old file becomes airfile.dat.old in the
        // temporary directory, then the new airfile.dat takes its place.
        for (const journal_entry& e : j.files) {
            if (e.had_old) {
                move(out / e.name, tmp / (e.name + OLD_SUFFIX));
                kill_point("navimport-rename");
            }
            move(tmp / e.name, out / e.name);
            kill_point("navimport-rename");
        }
        // Both directories changed, and both must be durable while the journal can still undo the
        // exchange.
        sync_dir(out);
        sync_dir(tmp);
    } catch (const import_failure& e) {
        try {
            roll_back(out, j);
        } catch (const import_failure& again) {
            // The separate type tells output_write to keep the temporary directory, which may hold
            // the only copy of the old files.
            throw rollback_failure(std::string(e.what()) + "; rolling back failed too: " +
                                   again.what() + "; run navimport again to roll back");
        }
        throw;
    }
    // Removing the journal makes the replacement final; from here on there is nothing to roll
    // back.
    if (::unlink(journal_path(out).c_str()) != 0)
        fail("cannot remove " + file_error_text(journal_path(out).string()));
    sync_dir(out);
}

// Writes the whole new database into `tmp`.
void write_database(const import_result& result, const fs::path& tmp) {
    write_data_files(result, tmp);
    // The record counts are confirmed before the index is built from these data files.
    check_counts(result, tmp);
    std::string error;
    if (ap_rebuild_index(nav_files_of(tmp), nullptr, &error) != 0) fail(error);
    kill_point("navimport-written");
    if (!awy_write_files(tmp.string(), result.airways, &error)) fail(error);
    // Read back from the disk, so that the check covers what was really written and not the
    // airways in memory.
    awy_files back;
    if (!awy_read_files(tmp.string(), &back, &error)) fail(error);
    auto problems = awy_check(back, static_cast<int32_t>(result.nav.size()),
                              static_cast<int32_t>(result.ints.size()));
    if (!problems.empty()) fail("the new airway files are inconsistent: " + problems.front());
}

}  // namespace

bool output_recover(const std::string& out_dir) {
    const fs::path out = destination(out_dir);
    bool rolled_back = false;
    // This must come before the sweep below, which would delete the temporary directory holding
    // the old files.
    if (present(journal_path(out))) {
        journal j = read_journal(out);
        if (!fs::is_directory(j.temp))
            fail(journal_path(out).string() + ": the temporary directory " + j.temp.string() +
                 " it names is gone, so the old files cannot be put back; import into a new "
                 "directory");
        roll_back(out, j);
        rolled_back = true;
    }
    // What is left beside the destination is from runs that were stopped.
    std::error_code ec;
    const std::string prefix = temp_prefix(out);
    for (const auto& entry : fs::directory_iterator(out.parent_path(), ec)) {
        const std::string name = entry.path().filename().string();
        // Failures to delete are ignored: a leftover directory does not affect the database.
        if (name.rfind(prefix, 0) == 0 && entry.is_directory(ec)) fs::remove_all(entry.path(), ec);
    }
    return rolled_back;
}

void output_write(const import_result& result, const std::string& out_dir) {
    std::error_code ec;
    const fs::path out = destination(out_dir);
    if (present(out) && !fs::is_directory(out, ec)) fail(out_dir + ": exists and is no directory");
    // mkdtemp needs an existing parent; the destination itself is not created here.
    fs::create_directories(out.parent_path(), ec);
    if (ec) fail(out.parent_path().string() + ": cannot create (" + ec.message() + ")");

    std::string pattern = (out.parent_path() / (temp_prefix(out) + "XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) {
        fail(out.parent_path().string() + ": cannot make a temporary directory (" +
             std::strerror(errno) + ")");
    }
    const fs::path tmp = pattern;
    try {
        write_database(result, tmp);
        sync_dir(tmp);
        // With nothing to preserve, a single rename brings in the complete directory, so no
        // journal is needed.
        if (!present(out)) {
            // The temporary directory is private; the database directory gets the usual
            // permissions.
            mode_t mask = umask(0);
            umask(mask);
            fs::permissions(tmp, static_cast<fs::perms>(0777 & ~mask), ec);
            move(tmp, out);
            sync_dir(out.parent_path());
            return;
        }
        replace_files(tmp, out);
        // By now this directory holds the replaced old files, and the journal that referred to
        // them is gone.
        fs::remove_all(tmp, ec);
    } catch (const rollback_failure&) {
        ap_reset();
        throw;
    } catch (...) {
        ap_reset();
        // The error code is ignored so that the original exception is the one the caller sees.
        fs::remove_all(tmp, ec);
        throw;
    }
}
