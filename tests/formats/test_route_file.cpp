// Route file bytes: layout, round trip, damaged files, and the save through the
// temporary file and the backup, including a save that cannot be written.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "formats/route_file.h"
#include "navdb/path.h"
#include "tests/common/temp_dir.h"

namespace {

using test_common::read_file;
using test_common::temp_dir;
using test_common::write_file;

// A waypoint whose every byte differs from its neighbours', so a shifted field shows.
waypoint patterned(int seed) {
    uint8_t bytes[WAYPOINT_SIZE];
    for (std::size_t i = 0; i < WAYPOINT_SIZE; ++i) bytes[i] = uint8_t(i * 7 + seed * 31 + 1);
    waypoint w;
    waypoint_decode(bytes, w);
    return w;
}

std::vector<waypoint> route_of(int n) {
    std::vector<waypoint> r;
    for (int i = 0; i < n; ++i) r.push_back(patterned(i));
    return r;
}

std::string as_string(const std::vector<uint8_t>& v) {
    return std::string(v.begin(), v.end());
}

std::span<const uint8_t> as_bytes(const std::string& s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

TEST(RouteFileBytes, CountThenRecordsInMemoryOrder) {
    auto route = route_of(3);
    auto bytes = route_file_encode(route.data(), 3);
    ASSERT_EQ(bytes.size(), 2 + 3 * WAYPOINT_SIZE);
    EXPECT_EQ(bytes[0], 3);
    EXPECT_EQ(bytes[1], 0);
    for (int i = 0; i < 3; ++i) {
        uint8_t rec[WAYPOINT_SIZE];
        waypoint_encode(route[i], rec);
        EXPECT_EQ(0, std::memcmp(rec, bytes.data() + 2 + WAYPOINT_SIZE * i, WAYPOINT_SIZE)) << i;
    }
}

TEST(RouteFileBytes, DecodeThenEncodeGivesTheSameBytes) {
    for (int n : {0, 1, 2, 57, 100}) {
        std::string file = as_string(route_file_encode(route_of(n).data(), n));
        std::vector<waypoint> got;
        ASSERT_EQ(RF_OK, route_file_decode(as_bytes(file), got)) << n;
        ASSERT_EQ(int(got.size()), n);
        EXPECT_EQ(file, as_string(route_file_encode(got.data(), n))) << n;
    }
}

TEST(RouteFileBytes, DamagedFilesAreRefusedAndLeaveTheOutputAlone) {
    std::string two = as_string(route_file_encode(route_of(2).data(), 2));
    struct {
        const char* what;
        std::string bytes;
        int result;
    } cases[] = {
        {"empty file", "", RF_SHORT},
        {"half a count", std::string("\x01", 1), RF_SHORT},
        {"negative count", std::string("\xFF\xFF", 2) + two.substr(2), RF_BAD_COUNT},
        {"count 101", std::string("\x65\x00", 2) + std::string(101 * WAYPOINT_SIZE, 'x'),
         RF_BAD_COUNT},
        {"count -32768", std::string("\x00\x80", 2), RF_BAD_COUNT},
        {"one byte short", two.substr(0, two.size() - 1), RF_SHORT},
        {"count 3, two records", std::string("\x03\x00", 2) + two.substr(2), RF_SHORT},
    };
    for (const auto& c : cases) {
        std::vector<waypoint> out = route_of(1);
        EXPECT_EQ(c.result, route_file_decode(as_bytes(c.bytes), out)) << c.what;
        ASSERT_EQ(out.size(), 1u) << c.what;
        EXPECT_EQ(out[0].lat, route_of(1)[0].lat) << c.what;
    }
    // Bytes beyond the last record are not part of the route.
    std::vector<waypoint> out;
    EXPECT_EQ(RF_OK, route_file_decode(as_bytes(two + "trailing"), out));
    EXPECT_EQ(out.size(), 2u);
}

TEST(RouteFileBytes, SiblingNamesNeedAShortExtension) {
    EXPECT_EQ(route_file_sibling("/r/SFOLAX.ROU", ".BAK"), "/r/SFOLAX.BAK");
    EXPECT_EQ(route_file_sibling("/r/SFOLAX", ".NEW"), "/r/SFOLAX.NEW");
    EXPECT_EQ(route_file_sibling("/r/SFOLAX.ROU", ".BACK"), "");
    EXPECT_EQ(route_file_sibling("/r/SFOLAX.ROU", "BAK"), "");
}

TEST(RouteFileSave, SavingAgainKeepsTheFirstFileAsTheBackup) {
    temp_dir dir("route_file");
    std::string path = build_path("SFOLAX", dir.path() + "/", ".ROU");
    ASSERT_EQ(path, dir.file("SFOLAX.ROU"));
    auto first = route_of(2), second = route_of(4);
    ASSERT_EQ(RF_OK, route_file_save(path, first.data(), 2));
    EXPECT_FALSE(std::filesystem::exists(dir.file("SFOLAX.BAK")));
    ASSERT_EQ(RF_OK, route_file_save(path, second.data(), 4));
    EXPECT_EQ(read_file(path), as_string(route_file_encode(second.data(), 4)));
    EXPECT_EQ(read_file(dir.file("SFOLAX.BAK")), as_string(route_file_encode(first.data(), 2)));
    EXPECT_FALSE(std::filesystem::exists(dir.file("SFOLAX.NEW")));

    std::vector<waypoint> loaded;
    ASSERT_EQ(RF_OK, route_file_load(path, loaded));
    EXPECT_EQ(as_string(route_file_encode(loaded.data(), 4)), read_file(path));
}

TEST(RouteFileSave, AFileUnderAnotherCaseIsTheOneReplaced) {
    temp_dir dir("route_file");
    write_file(dir.file("sfolax.rou"), as_string(route_file_encode(route_of(2).data(), 2)));
    auto route = route_of(3);
    ASSERT_EQ(RF_OK, route_file_save(dir.file("SFOLAX.ROU"), route.data(), 3));
    EXPECT_EQ(read_file(dir.file("sfolax.rou")), as_string(route_file_encode(route.data(), 3)));
    EXPECT_FALSE(std::filesystem::exists(dir.file("SFOLAX.ROU")));
}

TEST(RouteFileSave, LoadOfAMissingFileIsAnOpenFailure) {
    temp_dir dir("route_file");
    std::vector<waypoint> out;
    EXPECT_EQ(RF_OPEN, route_file_load(dir.file("NONE.ROU"), out));
}

// A directory holding A.ROU and its backup A.BAK, which a failed save must not touch.
class RouteFileFailedSave : public ::testing::Test {
  protected:
    void SetUp() override {
        write_file(dir.file("A.ROU"), old_file);
        write_file(dir.file("A.BAK"), old_backup);
    }
    void expect_old_files_kept() {
        EXPECT_EQ(read_file(dir.file("A.ROU")), old_file);
        EXPECT_EQ(read_file(dir.file("A.BAK")), old_backup);
    }
    temp_dir dir{"route_file"};
    std::string old_file = as_string(route_file_encode(route_of(2).data(), 2));
    std::string old_backup = as_string(route_file_encode(route_of(3).data(), 3));
};

// Whoever can write to a shared route folder may plant a link at any name beside the
// route: the save writes through none of them, and a FIFO at the route is refused.
TEST_F(RouteFileFailedSave, LinksBesideTheRouteAreNeverFollowed) {
    write_file(dir.file("victim"), "precious");
    std::filesystem::create_symlink(dir.file("victim"), dir.file("A.NEW"));
    std::filesystem::create_directory(dir.file("A.TMP"));
    auto route = route_of(5);
    ASSERT_EQ(RF_OK, route_file_save(dir.file("A.ROU"), route.data(), 5));
    EXPECT_EQ(read_file(dir.file("victim")), "precious");
    EXPECT_EQ(read_file(dir.file("A.ROU")), as_string(route_file_encode(route.data(), 5)));
    EXPECT_EQ(read_file(dir.file("A.BAK")), old_file);

    ASSERT_EQ(0, ::mkfifo(dir.file("F.ROU").c_str(), 0600));
    EXPECT_EQ(RF_OPEN, route_file_save(dir.file("F.ROU"), route.data(), 5));
    ASSERT_EQ(0, ::mkfifo(dir.file("G.BAK").c_str(), 0600));
    write_file(dir.file("G.ROU"), old_file);
    EXPECT_EQ(RF_RENAME_OLD, route_file_save(dir.file("G.ROU"), route.data(), 5));
    EXPECT_EQ(read_file(dir.file("G.ROU")), old_file);
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        EXPECT_NE(e.path().filename().string()[0], '.') << e.path();  // no temporary left
}

// Killed after the new route is written or after the backup is made, a save leaves the
// old route under its name (in a child, which kills itself at the point).
TEST_F(RouteFileFailedSave, KilledBetweenTheStepsKeepsTheOldRoute) {
    for (const char* point : {"route-written", "route-backup"}) {
        SCOPED_TRACE(point);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::setenv("ZELM_KILL_AT", point, 1);
            auto route = route_of(10);
            std::_Exit(route_file_save(dir.file("A.ROU"), route.data(), 10));
        }
        int status = 0;
        ASSERT_EQ(pid, ::waitpid(pid, &status, 0));
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        EXPECT_EQ(read_file(dir.file("A.ROU")), old_file);
    }
    EXPECT_EQ(read_file(dir.file("A.BAK")), old_file);
}

TEST_F(RouteFileFailedSave, DiskFullWhileWriting) {
    // A file size limit makes the write fail as a full disk does; in a child, so that the
    // limit does not reach the rest of the tests.
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit lim{200, 200};
        ::setrlimit(RLIMIT_FSIZE, &lim);
        auto route = route_of(10);
        std::_Exit(route_file_save(dir.file("A.ROU"), route.data(), 10));
    }
    int status = 0;
    ASSERT_EQ(pid, ::waitpid(pid, &status, 0));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(RF_WRITE, WEXITSTATUS(status));
    expect_old_files_kept();
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        EXPECT_NE(e.path().filename().string()[0], '.') << e.path();  // no temporary left
}

TEST_F(RouteFileFailedSave, ARouteNamedLikeItsBackupIsReplacedWithoutOne) {
    auto route = route_of(1);
    EXPECT_EQ(RF_OK, route_file_save(dir.file("A.BAK"), route.data(), 1));
    EXPECT_EQ(read_file(dir.file("A.BAK")), as_string(route_file_encode(route.data(), 1)));
}

}  // namespace
