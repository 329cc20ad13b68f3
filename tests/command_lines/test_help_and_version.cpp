// Every program answers --help and --version and does nothing else: asking a utility
// what it does, in a database directory, must not do it there.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/utilities/program_run.h"

namespace {

using program_run::read_file;
using program_run::run;
using program_run::temp_dir;

const char* const programs[] = {"zelm",      "navindex", "wptsave",   "wptload",
                                "navpurge",  "rnavfind", "airconv31", "airconv33",
                                "intconv31", "quarnel",  "navimport"};

// A copy of the sample database, and the bytes of its files before the program ran.
struct database_copy {
    temp_dir dir{"usage"};
    database_copy() {
        std::filesystem::copy(ZELM_SAMPLE_DB, dir.path(), std::filesystem::copy_options::recursive);
    }
    std::string files() const {
        std::string all;
        for (const char* name : {"airfile.dat", "intfile.dat", "airfile.ixx", "airfile.id1"})
            all += read_file(dir.file(name));
        return all;
    }
};

TEST(CommandLine, HelpPrintsTheUsageAndChangesNothing) {
    database_copy db;
    const std::string before = db.files();
    for (const char* program : programs) {
        SCOPED_TRACE(program);
        for (const char* ask : {"--help", "-h"}) {
            auto r = run(program, db.dir.path(), {ask}, "", db.dir.path() + "/");
            EXPECT_EQ(r.status, 0);
            EXPECT_EQ(r.out.rfind("usage: " + std::string(program), 0), 0u) << r.out;
            EXPECT_EQ(r.err, "");
        }
        EXPECT_EQ(db.files(), before);
        // Nothing was written beside the database (userwpts.dat, newair.dat ...).
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(db.dir.path()),
                                std::filesystem::directory_iterator()),
                  std::distance(std::filesystem::directory_iterator(ZELM_SAMPLE_DB),
                                std::filesystem::directory_iterator()));
    }
}

TEST(CommandLine, VersionNamesTheProgramAndTheRelease) {
    temp_dir dir("version");
    for (const char* program : programs) {
        auto r = run(program, dir.path(), {"--version"});
        EXPECT_EQ(r.status, 0) << program;
        EXPECT_EQ(r.out, std::string(program) + " (ZELM) X3.3.2\n");
    }
}

// A program that takes no arguments refuses one instead of ignoring it; quarnel takes
// one file name, not two.
TEST(CommandLine, UnknownArgumentsAreRefused) {
    database_copy db;
    const std::string before = db.files();
    struct {
        const char* program;
        std::vector<std::string> args;
    } cases[] = {
        {"navindex", {"--force"}}, {"navindex", {"airfile.dat"}},
        {"navpurge", {"-y"}},      {"wptsave", {"out.dat"}},
        {"zelm", {"KSFO"}},        {"quarnel", {"a.rou", "b.rou"}},
    };
    for (const auto& c : cases) {
        auto r = run(c.program, db.dir.path(), c.args, "", db.dir.path() + "/");
        EXPECT_EQ(r.status, 2) << c.program;
        EXPECT_NE(r.err.find("unknown argument"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(std::string("usage: ") + c.program), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "") << c.program;
    }
    EXPECT_EQ(db.files(), before);
}

}  // namespace
