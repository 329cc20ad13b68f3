// A FIFO, directory or device where a data file belongs is refused at once with its
// name: nothing waits for a writer that never comes, and nothing is written into it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <string>

#include "formats/config.h"
#include "formats/route_file.h"
#include "navdb/navdb.h"
#include "planner/flight/aircraft.h"
#include "planner/routing/airway.h"
#include "planner/state/flight_params.h"
#include "platform/files.h"
#include "tests/reliability/reliability_fixture.h"

using namespace reliability;

namespace {

void make_fifo(const std::string& path) {
    fs::remove(path);
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0) << path;
}

}  // namespace

TEST(SpecialFiles, FileOpenRefusesAllButRegularFiles) {
    temp_dir dir("reliability");
    make_fifo(dir.file("fifo"));
    fs::create_directory(dir.file("dir"));
    const struct {
        std::string path;
        const char* mode;
        int error;
        const char* text;
    } cases[] = {
        {dir.file("fifo"), "rb", ESPIPE, "is a FIFO, socket or device"},
        {dir.file("fifo"), "r+b", ESPIPE, "is a FIFO, socket or device"},
        {dir.file("fifo"), "wb", ESPIPE, "is a FIFO, socket or device"},
        {dir.file("dir"), "rb", EISDIR, "is a directory"},
        {"/dev/null", "rb", ESPIPE, "is a FIFO, socket or device"},
        {dir.file("zero"), "rb", ESPIPE, "is a FIFO, socket or device"},
    };
    fs::create_symlink("/dev/zero", dir.file("zero"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path + " " + c.mode);
        errno = 0;
        EXPECT_EQ(file_open(c.path.c_str(), c.mode), nullptr);
        EXPECT_EQ(errno, c.error);
        EXPECT_EQ(file_error_text(c.path), c.path + ": " + c.text + ", not a data file");
    }
    // A symbolic link that leads back to itself is named with the system's reason.
    fs::create_symlink(dir.file("loop"), dir.file("loop"));
    EXPECT_EQ(file_open(dir.file("loop").c_str(), "rb"), nullptr);
    EXPECT_EQ(file_error_text(dir.file("loop")), dir.file("loop") + ": " + std::strerror(ELOOP));
}

// The readers of files others hand over refuse a special file by name, before reading:
// a route file and a flight plan for routex.
TEST(SpecialFiles, RouteFilesAndImportFilesAreRefusedByName) {
    temp_dir dir("reliability");
    make_fifo(dir.file("FIFO.ROU"));
    fs::create_symlink("/dev/zero", dir.file("zero.gpx"));
    std::vector<waypoint> route;
    EXPECT_EQ(route_file_load(dir.file("FIFO.ROU"), route), RF_OPEN);
    const std::string sample = std::string(ZELM_SAMPLE_DB) + "/";
    result r =
        run("routex", dir.path(), {"export", "--format", "gpx", "FIFO.ROU", "x.gpx"}, "", sample);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("FIFO.ROU: is a FIFO"), std::string::npos) << r.err;
    r = run("routex", dir.path(), {"import", "zero.gpx", "X.ROU"}, "", sample);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("zero.gpx: "), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir.file("X.ROU")));
}

TEST(SpecialFiles, AirwayFilesThatAreFifosAreRefusedByName) {
    for (const char* name : {"airway.nam", "airway.pts", "airway.nod"}) {
        SCOPED_TRACE(name);
        temp_dir dir("reliability");
        copy_sample(dir.path());
        make_fifo(dir.file(name));
        std::string error;
        EXPECT_NE(awy_open_dir(dir.path() + "/", &error), 0);
        EXPECT_NE(error.find(dir.file(name) + ": is a FIFO"), std::string::npos) << error;
        awy_reset();
    }
}

TEST(SpecialFiles, DatabaseFilesThatAreFifosAreRefusedByName) {
    for (const char* name : {"airfile.dat", "intfile.dat", "airfile.ixx", "airfile.id1"}) {
        SCOPED_TRACE(name);
        temp_dir dir("reliability");
        copy_sample(dir.path());
        make_fifo(dir.file(name));
        EXPECT_NE(ap_open_dir(dir.path() + "/", AP_MODE_FULL), AP_OPEN_OK);
        EXPECT_NE(ap_last_error().find(name), std::string::npos) << ap_last_error();
        ap_reset();
    }
}

// The planner's start-up readers take a FIFO for a missing file instead of waiting.
TEST(SpecialFiles, AircraftAndConfigurationFifosDoNotBlock) {
    temp_dir dir("reliability");
    make_fifo(dir.file("FIFO.dat"));
    make_fifo(dir.file("PLOVANE.CFG"));
    setenv("NAV_FILES", (dir.path() + "/").c_str(), 1);
    std::strcpy(aircraft_name, "FIFO");
    EXPECT_EQ(aircraft_load(), 1);  // the built-in default
    config_reset();
    config_load();
    EXPECT_EQ(config_page(), 0);
    unsetenv("NAV_FILES");
    aircraft_name[0] = '\0';
}

// navindex does not write the pre-filter table into a FIFO in its place.
TEST(SpecialFiles, NavindexRefusesAPrefilterFifo) {
    temp_dir dir("reliability");
    copy_sample(dir.path());
    make_fifo(dir.file("airfile.id1"));
    const std::string index = read_file(dir.file("airfile.ixx"));
    const result r = run("navindex", dir.path(), {}, "", dir.path() + "/");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("airfile.id1: is a FIFO"), std::string::npos) << r.err;
    EXPECT_EQ(read_file(dir.file("airfile.ixx")), index);
}
