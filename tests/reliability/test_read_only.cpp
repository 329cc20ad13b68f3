// A database the user may not write (installed for all users): it opens for reading,
// says so, refuses every write with the message, and closing leaves its files as they
// were. Run as a user without the right to write (nobody, when the tests run as root).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "navdb/navdb.h"
#include "planner/dbmaint/fixmaint.h"
#include "planner/shell/startup.h"
#include "platform/terminal/keyboard.h"
#include "tests/common/sample_session.h"
#include "tests/reliability/reliability_fixture.h"

using namespace reliability;

namespace {

constexpr uid_t NOBODY = 65534;

// The sample database in a directory the calling user may read and not write.
void make_read_only(const std::string& dir) {
    copy_sample(dir);
    for (const std::string& name : database_files())
        ASSERT_EQ(::chmod((dir + "/" + name).c_str(), 0444), 0);
    ASSERT_EQ(::chmod(dir.c_str(), 0555), 0);
}

// Runs `body` in a child as a user who cannot write the database; its exit status.
template <class Body>
int as_reader(Body body) {
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::getuid() == 0 && (::setgid(NOBODY) != 0 || ::setuid(NOBODY) != 0)) std::_Exit(99);
        std::_Exit(body());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

class ReadOnlyDatabase : public ::testing::Test {
  protected:
    void SetUp() override { make_read_only(dir.path()); }
    void TearDown() override { ::chmod(dir.path().c_str(), 0755); }
    temp_dir dir{"readonly"};
};

TEST_F(ReadOnlyDatabase, OpensForReadingAndRefusesWrites) {
    const auto before = database_bytes(dir.path());
    const int status = as_reader([&] {
        ap_reset();
        if (ap_open_dir(dir.path() + "/", AP_MODE_FULL) != AP_OPEN_OK) return 1;
        if (!ap_read_only()) return 2;
        nav_record r;
        if (ap_find(r, "KSFO ") != AP_FOUND) return 3;  // reading works
        if (ap_update(r, true) != AP_ADD_READ_ONLY) return 4;
        if (ap_last_error() != AP_READ_ONLY_MESSAGE) return 5;
        nav_record fresh = user_records("U", 1)[0];
        if (ap_add(fresh, true) != AP_ADD_READ_ONLY) return 6;
        ap_close();
        return 0;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(database_bytes(dir.path()), before);
}

TEST_F(ReadOnlyDatabase, WptloadSaysItCannotWrite) {
    temp_dir work("readonly");
    write_file(work.file("userwpts.dat"), transfer_file(user_records("U", 2)));
    ::chmod(work.path().c_str(), 0755);
    ::chmod(work.file("userwpts.dat").c_str(), 0644);
    const std::string out = work.file("out");
    const int status = as_reader([&] {
        if (::chdir(work.path().c_str()) != 0) return 98;
        const std::string cmd = "NAV_FILES=" + dir.path() + "/ " + ZELM_BIN_DIR +
                                "/wptload > /dev/null 2> " + dir.path() + "-err";
        const int s = std::system(cmd.c_str());
        return WIFEXITED(s) ? WEXITSTATUS(s) : 97;
    });
    EXPECT_EQ(status, 1);
    const std::string err = read_file(dir.path() + "-err");
    std::remove((dir.path() + "-err").c_str());
    EXPECT_NE(err.find("Database is read-only: changes cannot be saved"), std::string::npos) << err;
    EXPECT_EQ(found_ident(dir.path(), "U0000"), "");
}

// The planner starts on it, says once that changes cannot be saved, and refuses fix
// maintenance's add, change, delete and copy, while inquiry still works.
class ReadOnlyPlanner : public SampleScreenTest {
  protected:
    void SetUp() override { make_read_only(dir.path()); }
    void TearDown() override {
        ::chmod(dir.path().c_str(), 0755);
        planner_reset();
        unsetenv("NAV_FILES");
    }
    temp_dir dir{"readonly"};
};

TEST_F(ReadOnlyPlanner, SaysSoOnceAndRefusesTheCommandsThatWrite) {
    const auto before = database_bytes(dir.path());
    const int status = as_reader([&] {
        ::setenv("NAV_FILES", (dir.path() + "/").c_str(), 1);
        ::setenv("AIRWAY_FILES", (dir.path() + "/").c_str(), 1);
        open_session(dir.path() + "/");
        if (!ap_read_only()) return 1;
        try {
            startup_database();
            return 2;  // no box shown
        } catch (const key_script_exhausted&) {
        }
        if (error_box_text() != AP_READ_ONLY_MESSAGE) return 3;
        for (uint16_t key : {uint16_t('A'), uint16_t('C'), uint16_t('D'), uint16_t('X')}) {
            fresh_screen();
            key_script({key});
            try {
                fix_maintenance_run({});
                return 4;
            } catch (const key_script_exhausted&) {
            }
            if (error_box_text() != AP_READ_ONLY_MESSAGE) return 5;
        }
        ap_close();
        return 0;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(database_bytes(dir.path()), before);
}

}  // namespace
