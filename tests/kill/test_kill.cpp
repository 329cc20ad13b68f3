// navindex, wptload and navimport killed (SIGKILL) at chosen points of their work, the
// way a power cut or an impatient user stops them: the database afterwards is the old
// one or the new one, always readable, never a mix. The programs kill themselves where
// ZELM_KILL_AT names a point ("<point>:<n>" for its n-th pass).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/reliability/reliability_fixture.h"

using namespace reliability;

namespace {

constexpr int KILLED = 128 + 9;

result run_killed(const std::string& program, const std::string& dir,
                  const std::vector<std::string>& args, const std::string& point,
                  const std::string& nav_files = "") {
    return run(program, dir, args, "", nav_files, -1, {"ZELM_KILL_AT=" + point});
}

std::string xplane_dir() {
    return std::string(ZELM_SOURCE_DIR) + "/data/xplane";
}

std::vector<std::string> import_args(const std::string& out, const std::string& xp,
                                     const char* box) {
    return {"--xplane", xp, "--out", out, "--box", box};
}

constexpr const char* SMALL_BOX = "36,-123,38,-121";
constexpr const char* LARGE_BOX = "32,-125,42.1,-114";

}  // namespace

TEST(Kill, NavindexKilledLeavesTheOldIndex) {
    for (const char* point : {"rebuild-add:10", "rebuild-add:1000", "rebuild-commit"}) {
        SCOPED_TRACE(point);
        temp_dir dir("kill");
        copy_sample(dir.path());
        const auto before = database_bytes(dir.path());
        const std::string nav_files = dir.path() + "/";
        EXPECT_EQ(run_killed("navindex", dir.path(), {}, point, nav_files).status, KILLED);
        EXPECT_EQ(database_bytes(dir.path()), before);
        EXPECT_EQ(index_truth(dir.path()), "");
        EXPECT_EQ(found_ident(dir.path(), "KSFO"), "KSFO");

        // The next run rebuilds and clears what the killed one left.
        const result again = run("navindex", dir.path(), {}, "", nav_files);
        EXPECT_EQ(again.status, 0) << again.err;
        EXPECT_EQ(names_starting(dir.path(), "."), std::vector<std::string>{});
        EXPECT_EQ(database_bytes(dir.path()), before);  // the same data, the same files
    }
}

// Killed while adding, while journaling the index blocks it overwrites, or between
// those overwrites: the database opens as it was after the last record saved.
TEST(Kill, WptloadKilledKeepsEveryRecordSavedBeforeIt) {
    for (const char* point :
         {"ap-add:1", "ap-add:7", "index-save:4", "index-overwrite:2", "index-overwrite:9"}) {
        SCOPED_TRACE(point);
        temp_dir dir("kill");
        copy_sample(dir.path());
        const std::size_t air = read_file(dir.file("airfile.dat")).size();
        const std::string nav_files = dir.path() + "/";
        write_file(dir.file("userwpts.dat"), transfer_file(user_records("U", 60)));
        EXPECT_EQ(run_killed("wptload", dir.path(), {}, point, nav_files).status, KILLED);

        EXPECT_EQ(index_truth(dir.path()), "");
        const std::size_t grown = read_file(dir.file("airfile.dat")).size() - air;
        EXPECT_EQ(grown % 107, 0u);
        const int saved = static_cast<int>(grown / 107);
        EXPECT_LT(saved, 60);
        for (const auto& r : user_records("U", saved + 1)) {
            const std::string ident(r.ident, 5);
            const bool kept = ident < "U" + std::string(4 - std::to_string(saved).size(), '0') +
                                          std::to_string(saved);
            EXPECT_EQ(found_ident(dir.path(), ident), kept ? ident : "") << ident;
        }
        EXPECT_FALSE(fs::exists(dir.file("airfile.jnl")));

        const result again = run("wptload", dir.path(), {}, "", nav_files);
        EXPECT_EQ(again.status, 0) << again.out << again.err;
        EXPECT_EQ(read_file(dir.file("airfile.dat")).size(), air + 60 * 107);
        EXPECT_EQ(found_ident(dir.path(), "U0059"), "U0059");
        EXPECT_EQ(index_truth(dir.path()), "");
    }
}

// Killed while it replaces an existing database: until navimport runs again every
// program refuses the half-replaced directory and names the fix; the next run rolls
// back (and then imports anew), so the mix is never used.
TEST(Kill, NavimportKilledWhileReplacingIsRolledBackByTheNextRun) {
    for (const char* point : {"navimport-written", "navimport-journal", "navimport-rename:1",
                              "navimport-rename:6", "navimport-rename:13"}) {
        SCOPED_TRACE(point);
        temp_dir dir("kill");
        const std::string db = dir.file("db");
        ASSERT_EQ(run("navimport", dir.path(), import_args(db, xplane_dir(), SMALL_BOX)).status, 0);
        const auto old_db = database_bytes(db);

        EXPECT_EQ(
            run_killed("navimport", dir.path(), import_args(db, xplane_dir(), LARGE_BOX), point)
                .status,
            KILLED);
        const bool journal = fs::exists(db + "/navimport.journal");
        if (journal) {
            const result refused = run("wptsave", dir.path(), {}, "", db + "/");
            EXPECT_EQ(refused.status, 1);
            EXPECT_NE(refused.err.find("run \"navimport --out " + db + "/\""), std::string::npos)
                << refused.err;
        }
        // The command the message gives does what it says (tried on one point, so that
        // the others show a full run's recovery below).
        const bool recovered = journal && std::string(point) == "navimport-rename:1";
        if (recovered) {
            const result r = run("navimport", dir.path(), {"--out", db + "/"});
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_NE(r.out.find("rolled back"), std::string::npos) << r.out;
            EXPECT_EQ(database_bytes(db), old_db);
        }
        if (!journal) {
            EXPECT_EQ(database_bytes(db), old_db);
            EXPECT_EQ(index_truth(db), "");
        }

        // A run that fails after its recovery shows what the recovery put back.
        const result failed =
            run("navimport", dir.path(), import_args(db, dir.file("nothing"), LARGE_BOX));
        EXPECT_EQ(failed.status, 1);
        EXPECT_EQ(failed.out.find("rolled back") != std::string::npos, journal && !recovered)
            << failed.out;
        EXPECT_EQ(database_bytes(db), old_db);
        EXPECT_EQ(names_starting(dir.path(), ".db.navimport-"), std::vector<std::string>{});

        const result done = run("navimport", dir.path(), import_args(db, xplane_dir(), LARGE_BOX));
        EXPECT_EQ(done.status, 0) << done.err;
        EXPECT_EQ(index_truth(db), "");
        EXPECT_EQ(found_ident(db, "KLAS"), "KLAS");  // only in the large box
        EXPECT_FALSE(fs::exists(db + "/navimport.journal"));
    }
}

// routex import killed after writing the new route, after keeping the old one as the
// backup, or not at all: the route's own name holds the old route or the new one, never
// nothing, and the backup the old one once it is made.
TEST(Kill, RoutexImportKilledLeavesTheOldOrTheNewRoute) {
    const std::string plan = R"(<?xml version="1.0"?>
<gpx version="1.1" creator="test" xmlns="http://www.topografix.com/GPX/1/1"><rte>
<rtept lat="37.618674" lon="-122.375007"><name>KSFO</name></rtept>
<rtept lat="36.663291" lon="-121.605298"><name>KSNS</name></rtept>
</rte></gpx>
)";
    const std::string sample = std::string(ZELM_SAMPLE_DB) + "/";
    const struct {
        const char* point;
        bool new_route;
    } cases[] = {{"route-written", false}, {"route-backup", false}, {"", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.point);
        temp_dir dir("kill");
        write_file(dir.file("trip.gpx"), plan);
        const std::string old_route(2, '\0');  // a route of no points
        write_file(dir.file("TRIP.ROU"), old_route);
        const result r = run("routex", dir.path(), {"import", "trip.gpx", "TRIP.ROU"}, "", sample,
                             -1, {std::string("ZELM_KILL_AT=") + c.point});
        EXPECT_EQ(r.status, c.new_route ? 0 : KILLED) << r.err;
        const std::string now = read_file(dir.file("TRIP.ROU"));
        EXPECT_EQ(now == old_route, !c.new_route);
        EXPECT_EQ(now.size() > 2, c.new_route);
        if (std::string(c.point) != "route-written") {
            EXPECT_EQ(read_file(dir.file("TRIP.BAK")), old_route);
        }
        EXPECT_FALSE(fs::exists(dir.file("TRIP.NEW")));
    }
}
