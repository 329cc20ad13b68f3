// The ways the database and its programs used to lose data or report a failure as
// success, each run as the user met it: a full disk (a file-size limit here), a damaged
// free list, a replacement that cannot finish, NUL bytes and cut files in the published
// data, and special files where data files belong.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tests/common/file_size_limit.h"
#include "tests/reliability/reliability_fixture.h"

using namespace reliability;

namespace {

std::string nav_files(const temp_dir& dir) {
    return dir.path() + "/";
}

std::size_t count_of(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = 0; (at = text.find(what, at)) != std::string::npos; ++at) ++n;
    return n;
}

// The published data of the sample, copied so that a test may spoil it.
void copy_xplane(const std::string& to) {
    fs::create_directories(to);
    for (const char* name : {"apt.dat", "nav.dat", "fix.dat", "awy.dat", "metar.dat"})
        fs::copy_file(std::string(ZELM_SOURCE_DIR) + "/data/xplane/" + name, to + "/" + name);
}

std::vector<std::string> import_args(const std::string& xp, const std::string& out,
                                     const char* box = "32,-125,42.1,-114") {
    return {"--xplane", xp, "--out", out, "--box", box};
}

}  // namespace

// At a file-size limit (a full disk alike) the load stops with the reason and a failure
// status; what was stored is whole, and the index names only records that are there, so
// that a later addition does not answer for another identifier.
TEST(DataLoss, WptloadAtAFileSizeLimitStopsWithTheIndexTrue) {
    temp_dir dir("reliability");
    copy_sample(dir.path());
    const off_t air = static_cast<off_t>(read_file(dir.file("airfile.dat")).size());
    write_file(dir.file("userwpts.dat"), transfer_file(user_records("U", 60)));

    const result r = run("wptload", dir.path(), {}, "", nav_files(dir), air + 10 * 107 + 50);
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_NE(r.out.find("ERROR WHILE WRITING FILE"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("stored 60"), std::string::npos) << r.out;
    EXPECT_EQ(read_file(dir.file("airfile.dat")).size(), std::size_t(air) + 10 * 107);
    EXPECT_EQ(index_truth(dir.path()), "");
    EXPECT_EQ(found_ident(dir.path(), "U0009"), "U0009");
    EXPECT_EQ(found_ident(dir.path(), "U0010"), "");

    write_file(dir.file("userwpts.dat"), transfer_file(user_records("V", 3)));
    const result more = run("wptload", dir.path(), {}, "", nav_files(dir));
    EXPECT_EQ(more.status, 0) << more.out << more.err;
    EXPECT_EQ(found_ident(dir.path(), "U0009"), "U0009");
    EXPECT_EQ(found_ident(dir.path(), "V0000"), "V0000");
    EXPECT_EQ(found_ident(dir.path(), "U0028"), "");
    EXPECT_EQ(index_truth(dir.path()), "");
}

// A program that goes on after a refused write (the planner) asks for it to be given
// back: whichever write of a flushed change the disk refuses (here at a file-size limit),
// the change is undone, the database is left closed with the report, every file is as it
// was, no journal is left behind, and the program is still running.
TEST(DataLoss, RefusedWriteIsUndoneAndGivenBackWhenAsked) {
    const off_t ints =
        static_cast<off_t>(fs::file_size(std::string(ZELM_SAMPLE_DB) + "/intfile.dat"));
    const struct {
        const char* name;
        off_t limit;
        const char* file;  // the one the report names
        int (*change)();
    } cases[] = {
        {"an airport appended", 5000, "airfile.dat",
         [] { return ap_add(database_fixture::make_record("ZZAP", "A  ", 0, 1, 2), true); }},
        {"an intersection whose index write-back is refused", ints + off_t(INT_RECORD_SIZE),
         "airfile.ixx",
         [] { return ap_add(database_fixture::make_record("ZZZZZ", "I  ", 0, 1, 2), true); }},
        {"a rewrite in place whose pre-filter file is refused", 5000, "airfile.id1",
         [] {
             nav_record r;
             if (ap_read_recno(r, 20) != 0) return -1;
             r.wx = NAV_WX_SA;
             r.lat += 3600000;
             return ap_update(r, true);
         }},
        {"a record moved to intfile.dat", 5000, "intfile.dat",
         [] {
             nav_record r;
             if (ap_read_recno(r, 20) != 0) return -1;
             std::memcpy(r.fac, "W  ", 3);
             return ap_update(r, true);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        temp_dir dir("reliability");
        copy_sample(dir.path());
        const auto before = database_bytes(dir.path());
        ASSERT_EQ(database_fixture::open_in_process(dir.path(), AP_MODE_FULL), AP_OPEN_OK);
        int result;
        {
            test_common::file_size_limit full(static_cast<rlim_t>(c.limit));
            result = c.change();
        }
        EXPECT_EQ(result, AP_WRITE_FAILED);
        EXPECT_EQ(ap_mode(), AP_CLOSED);
        EXPECT_EQ(ap_last_error(),
                  "ERROR WHILE WRITING FILE " + dir.file(c.file) + ": File too large");
        EXPECT_EQ(ap_last_report(), "\n  ERROR WHILE WRITING FILE " + dir.file(c.file) +
                                        ": File too large\n  The changes not yet saved were "
                                        "undone.\n");
        const auto after = database_bytes(dir.path());
        for (const std::string& name : database_files())
            EXPECT_TRUE(after.at(name) == before.at(name)) << name << " changed";
        EXPECT_EQ(names_starting(dir.path(), "airfile.jnl"), std::vector<std::string>{});
        EXPECT_EQ(names_starting(dir.path(), "."), std::vector<std::string>{});
        ap_reset();
    }
}

// A free-list head that points at a block in use is damage: reported, and no record
// loses its index entry.
TEST(DataLoss, FreeListHeadOnALiveBlockIsReportedAsDamage) {
    temp_dir dir("reliability");
    copy_sample(dir.path());
    std::string index = read_file(dir.file("airfile.ixx"));
    ASSERT_GT(index.size(), 3000u);
    const char head[4] = {char(1030 & 0xff), char(1030 >> 8), 0, 0};  // the first block
    index.replace(1024, 4, head, 4);
    write_file(dir.file("airfile.ixx"), index);
    write_file(dir.file("userwpts.dat"), transfer_file(user_records("U", 60)));

    const result r = run("wptload", dir.path(), {}, "", nav_files(dir));
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_NE(r.out.find("ERROR WHILE READING FILE - Record Number 1030"), std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.find("stored 60"), std::string::npos);
    for (const char* ident : {"CCR", "CEC", "CASRA", "CAJON", "KSFO"})
        EXPECT_EQ(found_ident(dir.path(), ident), ident);
}

// A replacement that cannot finish (a directory where airway.nod was) replaces nothing:
// the old database stays whole, KSFO is still KSFO, and no temporary directory is left.
TEST(DataLoss, NavimportReplacementThatCannotFinishChangesNothing) {
    temp_dir dir("reliability");
    const std::string db = dir.file("db");
    ASSERT_EQ(run("navimport", dir.path(),
                  import_args(std::string(ZELM_SOURCE_DIR) + "/data/xplane", db, "36,-123,38,-121"))
                  .status,
              0);
    fs::remove(db + "/airway.nod");
    fs::create_directory(db + "/airway.nod");
    const auto before = database_bytes(db);

    const result r = run("navimport", dir.path(),
                         import_args(std::string(ZELM_SOURCE_DIR) + "/data/xplane", db));
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_NE(r.err.find("navimport: " + db + "/airway.nod: is a directory"), std::string::npos)
        << r.err;
    EXPECT_EQ(database_bytes(db), before);
    EXPECT_TRUE(fs::is_directory(db + "/airway.nod"));
    EXPECT_EQ(names_starting(dir.path(), ".db.navimport-"), std::vector<std::string>{});
    EXPECT_EQ(found_ident(db, "KSFO"), "KSFO");
}

// A NUL byte anywhere in a line of the published data is damage, named with its line;
// the line is neither dropped nor merged with the next one.
TEST(DataLoss, NulBytesInPublishedDataAreRefusedWithTheLine) {
    const struct {
        const char* name;
        std::string line;
    } cases[] = {
        {"at the start", std::string("\0 37.0 -122.0 ALPHA", 19)},
        {"inside", std::string(" 37.0 -122.0 AL\0PHA", 19)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        temp_dir dir("reliability");
        copy_xplane(dir.file("xp"));
        write_file(dir.file("xp/fix.dat"), "I\n600 Version - data cycle 2099.01\n\n" + c.line +
                                               "\n 37.5 -122.5 BRAVO\n99\n");
        const result r = run("navimport", dir.path(), import_args(dir.file("xp"), dir.file("db")));
        EXPECT_EQ(r.status, 1) << r.out << r.err;
        EXPECT_NE(r.err.find("fix.dat line 4: holds a NUL byte"), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(dir.file("db")));
    }
}

// A rebuild that cannot finish (here at a file-size limit) keeps the old index and
// pre-filter file as they were and leaves no temporary file.
TEST(DataLoss, IndexRebuildThatCannotFinishKeepsTheOldIndex) {
    temp_dir dir("reliability");
    copy_sample(dir.path());
    const auto before = database_bytes(dir.path());
    const result r = run("navindex", dir.path(), {}, "", nav_files(dir), 8192);
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_NE(r.err.find("the old index is kept"), std::string::npos) << r.err;
    EXPECT_EQ(database_bytes(dir.path()), before);
    EXPECT_EQ(names_starting(dir.path(), "."), std::vector<std::string>{});
}

// Every X-Plane data file ends with its "99" row; one cut at a line boundary is refused
// rather than imported in part.
TEST(DataLoss, PublishedFileCutShortIsRefused) {
    for (const char* name : {"awy.dat", "fix.dat", "nav.dat", "apt.dat"}) {
        SCOPED_TRACE(name);
        temp_dir dir("reliability");
        copy_xplane(dir.file("xp"));
        std::string text = read_file(dir.file(std::string("xp/") + name));
        std::size_t at = 0;
        for (int line = 0; line < 200; ++line) at = text.find('\n', at) + 1;
        write_file(dir.file(std::string("xp/") + name), text.substr(0, at));
        const result r = run("navimport", dir.path(), import_args(dir.file("xp"), dir.file("db")));
        EXPECT_EQ(r.status, 1) << r.out << r.err;
        EXPECT_NE(r.err.find(std::string(name) +
                             ": ends after line 200 without its \"99\" end row: the file is cut "
                             "short"),
                  std::string::npos)
            << r.err;
        EXPECT_FALSE(fs::exists(dir.file("db")));
    }
}

// On a full disk (a file-size limit) navimport says so on the error stream, prefixed
// with its name, and leaves neither a destination nor its temporary directory.
TEST(DataLoss, NavimportOnAFullDiskReportsAndCleansUp) {
    temp_dir dir("reliability");
    const result r = run("navimport", dir.path(),
                         import_args(std::string(ZELM_SOURCE_DIR) + "/data/xplane", dir.file("db")),
                         "", "", 40 * 1024);
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_EQ(r.err.rfind("navimport: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find("File too large"), std::string::npos) << r.err;
    EXPECT_EQ(r.out.find("ERROR"), std::string::npos) << r.out;
    EXPECT_FALSE(fs::exists(dir.file("db")));
    EXPECT_EQ(names_starting(dir.path(), ".db.navimport-"), std::vector<std::string>{});
}

// An echoed bad token is cut to a readable length.
TEST(DataLoss, HugeBadTokenIsEchoedCut) {
    temp_dir dir("reliability");
    copy_xplane(dir.file("xp"));
    write_file(dir.file("xp/fix.dat"),
               "I\n600 Version\n\n" + std::string(3000000, '7') + " -122.0 ALPHA\n99\n");
    const result r = run("navimport", dir.path(), import_args(dir.file("xp"), dir.file("db")));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("bad latitude \"7777"), std::string::npos) << r.err.substr(0, 300);
    EXPECT_NE(r.err.find("(3000000 characters)"), std::string::npos) << r.err.substr(0, 300);
    EXPECT_LT(r.err.size(), 400u);
}

// More records than the record pointers can address are refused before anything is
// replaced.
TEST(DataLoss, NavindexRefusesMoreRecordsThanTheDatabaseAddresses) {
    temp_dir dir("reliability");
    copy_sample(dir.path());
    const std::string one = read_file(dir.file("airfile.dat")).substr(107, 107);
    std::string air;
    for (int i = 0; i < 40835; ++i) air += one;
    write_file(dir.file("airfile.dat"), air);
    const std::string index = read_file(dir.file("airfile.ixx"));
    const result r = run("navindex", dir.path(), {}, "", nav_files(dir));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("a database holds at most 23000"), std::string::npos) << r.err;
    EXPECT_EQ(read_file(dir.file("airfile.ixx")), index);
}

// A directory given as an input is no empty input: each program names it and fails.
TEST(DataLoss, DirectoryGivenAsInputIsRefused) {
    temp_dir dir("reliability");
    copy_sample(dir.path());
    fs::create_directory(dir.file("userwpts.dat"));
    fs::create_directory(dir.file("OLD.ROU"));
    const result load = run("wptload", dir.path(), {}, "", nav_files(dir));
    EXPECT_EQ(load.status, 3);
    EXPECT_NE(load.err.find("Is a directory"), std::string::npos) << load.err;
    EXPECT_EQ(load.out.find("Read 0 records"), std::string::npos);
    const result convert = run("quarnel", dir.path(), {"OLD.ROU"});
    EXPECT_EQ(convert.status, 1);
    EXPECT_NE(convert.err.find("OLD.ROU: is a directory"), std::string::npos) << convert.err;
    EXPECT_EQ(count_of(convert.err, "too short"), 0u);
}

// A report redirected to a full disk is lost: the program says so and fails rather than
// end as if it had been written.
TEST(DataLoss, ReportThatCannotBeWrittenIsAFailure) {
    for (const char* program : {"navindex", "wptsave", "wptload", "navimport"}) {
        SCOPED_TRACE(program);
        temp_dir dir("reliability");
        copy_sample(dir.path());
        write_file(dir.file("userwpts.dat"), transfer_file(user_records("U", 2)));
        std::string args = std::string(program) == "navimport"
                               ? " --xplane " + std::string(ZELM_SOURCE_DIR) +
                                     "/data/xplane --out " + dir.file("db")
                               : "";
        const std::string command = "cd " + dir.path() + " && NAV_FILES=" + dir.path() + "/ " +
                                    ZELM_BIN_DIR + "/" + program + args + " > /dev/full 2> err.txt";
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 1);
        EXPECT_NE(read_file(dir.file("err.txt")).find("cannot write the standard output"),
                  std::string::npos);
    }
}

// A data file cut short behind its index (a copy that stopped early): the index still
// names the records that were cut off, so a record appended in their place would answer
// for another identifier. Additions are refused with the fix until navindex has run.
TEST(DataLoss, DataFileCutShortBehindItsIndexRefusesAdditions) {
    const struct {
        const char* file;
        std::size_t record_size;
        const char* fac;
    } cases[] = {{"airfile.dat", NAV_RECORD_SIZE, "A  "}, {"intfile.dat", INT_RECORD_SIZE, "I  "}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        temp_dir dir("reliability");
        copy_sample(dir.path());
        auto make = [&](const std::string& prefix) {
            std::vector<nav_record> out;
            for (int i = 0; i < 3; ++i)
                out.push_back(database_fixture::make_record((prefix + std::to_string(i)).c_str(),
                                                            c.fac, 0, 100000 * i, 200000 * i));
            return transfer_file(out);
        };
        write_file(dir.file("userwpts.dat"), make("QA"));
        ASSERT_EQ(run("wptload", dir.path(), {}, "", nav_files(dir)).status, 0);
        // The last two records and half of the one before go.
        const std::size_t size = fs::file_size(dir.file(c.file));
        fs::resize_file(dir.file(c.file), size - 2 * c.record_size - c.record_size / 2);

        write_file(dir.file("userwpts.dat"), make("QB"));
        const result refused = run("wptload", dir.path(), {}, "", nav_files(dir));
        EXPECT_EQ(refused.status, 1) << refused.out;
        EXPECT_NE(
            refused.out.find(std::string(c.file) + " is cut short behind its index: run navindex"),
            std::string::npos)
            << refused.out;
        EXPECT_EQ(fs::file_size(dir.file(c.file)), size - 2 * c.record_size - c.record_size / 2);
        for (const char* ident : {"QA1", "QA2", "QB0"})
            EXPECT_EQ(found_ident(dir.path(), ident), "");

        ASSERT_EQ(run("navindex", dir.path(), {}, "", nav_files(dir)).status, 0);
        const result loaded = run("wptload", dir.path(), {}, "", nav_files(dir));
        EXPECT_EQ(loaded.status, 0) << loaded.out;
        EXPECT_EQ(index_truth(dir.path()), "");
        for (const char* ident : {"QB0", "QB1", "QB2"})
            EXPECT_EQ(found_ident(dir.path(), ident), ident);
        EXPECT_EQ(found_ident(dir.path(), "QA1"), "");
    }
}

// A damaged index ends every program that opens the database with the index's report on
// the standard output and status 1, as the library reports it.
TEST(DataLoss, EveryProgramEndsOnADamagedIndexWithTheReport) {
    for (const char* program : {"wptload", "wptsave", "navpurge", "rnavfind"}) {
        SCOPED_TRACE(program);
        temp_dir dir("reliability");
        copy_sample(dir.path());
        std::string index = read_file(dir.file("airfile.ixx"));
        index[4] = char(0xd0);  // root `used` 2000, beyond the 1014-byte entry area
        index[5] = char(0x07);
        write_file(dir.file("airfile.ixx"), index);
        write_file(dir.file("userwpts.dat"), transfer_file(user_records("U", 1)));
        const auto before = database_bytes(dir.path());
        const result r = run(program, dir.path(), {}, "KSFO\n", nav_files(dir));
        EXPECT_EQ(r.status, 1) << r.out << r.err;
        EXPECT_NE(r.out.find("\n  ERROR WHILE READING FILE - Record Number 0\n"), std::string::npos)
            << r.out << r.err;
        EXPECT_TRUE(database_bytes(dir.path()) == before);
    }
}
