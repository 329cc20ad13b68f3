// The planner's start-up open and data version check on small databases.
#include "navdb_fixture.h"
#include "planner/shell/startup_database.h"
#include "platform/fatal.h"

namespace navdb_test {
namespace {

class StartupDatabase : public NavDbTest {
  protected:
    void SetUp() override {
        NavDbTest::SetUp();
        exit_throw_on(true);
    }
    void TearDown() override {
        exit_throw_on(false);
        NavDbTest::TearDown();
    }

    // Runs the start-up open; gives the exit status (-1 when it returned)
    // and what it wrote on standard output and the error stream.
    int run(std::string& out, std::string& err) {
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        int status = -1;
        try {
            startup_open_database();
        } catch (const program_exit& e) {
            status = e.status;
        }
        out = testing::internal::GetCapturedStdout();
        err = testing::internal::GetCapturedStderr();
        return status;
    }
};

TEST_F(StartupDatabase, VersionCases) {
    nav_record deleted_version = version_record();
    deleted_version.status = 'd';
    struct {
        const char* label;
        std::vector<nav_record> navs;
        bool ok;
    } cases[] = {
        // The name goes on after the version text: still a match.
        {"current version", {version_record(), make_record("KBOS", "A  ", 0, 0)}, true},
        {"older version", {version_record("V3.2.2 ")}, false},
        {"no blank after it", {version_record("V3.3.0X")}, false},
        {"version record marked", {deleted_version}, false},
        {"no version record", {make_record("KBOS", "A  ", 0, 0)}, false},
    };
    for (const auto& c : cases) {
        build(c.navs, {});
        std::string out, err;
        int status = run(out, err);
        if (c.ok) {
            EXPECT_EQ(status, -1) << c.label;
            EXPECT_EQ(out, "") << c.label;
            EXPECT_EQ(ap_mode(), AP_MODE_FULL) << c.label;
            EXPECT_TRUE(data_version_ok()) << c.label;
        } else {
            EXPECT_EQ(status, 0) << c.label;
            EXPECT_EQ(out, "\nFILE VERSIONS DO NOT MATCH\n") << c.label;
            EXPECT_EQ(ap_mode(), AP_CLOSED) << c.label;
        }
        ap_close();
    }
}

// No database is no version mismatch: the file that is missing is named, and the end
// is a failure.
TEST_F(StartupDatabase, MissingDatabaseNamesItsFileAndFails) {
    std::string out, err;
    EXPECT_EQ(run(out, err), 1);
    EXPECT_EQ(out.find("FILE VERSIONS DO NOT MATCH"), std::string::npos) << out;
    EXPECT_NE(out.find(dir + "airfile.dat"), std::string::npos) << out;
    EXPECT_FALSE(data_version_ok());
}

}  // namespace
}  // namespace navdb_test
