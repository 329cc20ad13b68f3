// navimport on files handed over by others: identifiers that would make a file name
// outside --routes, control bytes in the refusals it prints, a byte-order mark, special
// files where a data file belongs, and the staging folder of a run that fails.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "navimport_fixture.h"

namespace {

const std::string NASR = std::string(ZELM_SOURCE_DIR) + "/data/nasr-2026-02-19";
const char* const NASR_FILES[] = {"APT_BASE",    "APT_RWY",  "NAV_BASE", "FIX_BASE", "AWY_BASE",
                                  "AWY_SEG_ALT", "WXL_BASE", "WXL_SVC",  "PFR_BASE", "PFR_SEG"};

// A copy of the subscription in `dir`/nasr, where tests change what they need.
std::string copy_subscription(const temp_dir& dir) {
    const std::string to = dir.file("nasr");
    fs::create_directories(to);
    for (const char* f : NASR_FILES) fs::copy_file(NASR + "/" + f + ".csv", to + "/" + f + ".csv");
    return to;
}

void replace_once(std::string& text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

void skip_without_nasr() {
    if (!fs::exists(NASR + "/APT_BASE.csv")) GTEST_SKIP() << "no NASR data at " << NASR;
}

TEST(NavimportStrangers, IdentifiersAreLettersAndDigitsAndRefusalsAreEscaped) {
    skip_without_nasr();
    temp_dir dir{"strangers"};
    const std::string src = copy_subscription(dir);
    std::string apt = read_file(src + "/APT_BASE.csv");
    replace_once(apt, "\"HAF\",\"HALF MOON BAY\"", "\"../.\",\"HALF MOON BAY\"");
    replace_once(apt, "\"01651.\",\"A\"", "\"01651.\",\"\x1b]0;X\x07\"");
    write_text(src + "/APT_BASE.csv", "\xEF\xBB\xBF" + apt);  // with a byte-order mark
    std::string pfr = read_file(src + "/PFR_BASE.csv");
    replace_once(pfr, "\"SFO\",\"SAN FRANCISCO\"", "\"../.\",\"SAN FRANCISCO\"");
    write_text(src + "/PFR_BASE.csv", pfr);

    const auto r =
        run_navimport({"--nasr", src, "--out", dir.file("db"), "--routes", dir.file("out/routes")});
    ASSERT_EQ(0, r.status) << r.output;
    EXPECT_NE(r.output.find("refused: APT_BASE.csv line 3: identifier \"../.\""), std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("site type \"\\x1B]0;X\\x07\" is unknown"), std::string::npos)
        << r.output;
    EXPECT_EQ(r.output.find('\x1b'), std::string::npos);
    // Nothing beside the routes folder but the folder itself.
    for (const auto& e : fs::directory_iterator(dir.file("out")))
        EXPECT_EQ(e.path().filename(), "routes");
    for (const auto& e : fs::directory_iterator(dir.path()))
        EXPECT_TRUE(e.path().filename() == "nasr" || e.path().filename() == "db" ||
                    e.path().filename() == "out")
            << e.path();
}

TEST(NavimportStrangers, SpecialFilesAreRefusedByName) {
    skip_without_nasr();
    for (const char* kind : {"fifo", "directory", "loop"}) {
        SCOPED_TRACE(kind);
        temp_dir dir{"strangers"};
        const std::string src = copy_subscription(dir);
        const std::string path = src + "/NAV_BASE.csv";
        fs::remove(path);
        if (std::string(kind) == "fifo") {
            ASSERT_EQ(0, ::mkfifo(path.c_str(), 0600));
        } else if (std::string(kind) == "directory") {
            fs::create_directory(path);
        } else {
            fs::create_symlink(path, path);
        }
        const auto r = run_navimport({"--nasr", src, "--out", dir.file("db")});
        EXPECT_EQ(1, r.status) << r.output;
        EXPECT_NE(r.output.find("cannot open " + path + ": "), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("not found"), std::string::npos) << r.output;
    }
}

TEST(NavimportStrangers, AMetarFileThatIsAFifoIsRefusedByName) {
    temp_dir dir{"strangers"};
    xp_fixture xp;
    xp.write(dir.file("xp"));
    const std::string metar = dir.file("xp/metar.dat");
    ASSERT_EQ(0, ::mkfifo(metar.c_str(), 0600));
    const auto r = run_navimport({"--xplane", dir.file("xp"), "--out", dir.file("db")});
    EXPECT_EQ(1, r.status) << r.output;
    EXPECT_NE(r.output.find("cannot open " + metar + ": is a FIFO"), std::string::npos) << r.output;
}

// A run that fails while staging the preferred-route files (a file size limit stands in
// for a full disk) leaves no staging folder behind.
TEST(NavimportStrangers, AFailedRunRemovesItsStagingFolder) {
    skip_without_nasr();
    temp_dir dir{"strangers"};
    const std::string src = copy_subscription(dir);
    const auto r = run_program(
        "navimport", {"--nasr", src, "--out", dir.file("db"), "--routes", dir.file("routes")},
        "trap '' XFSZ; ulimit -f 1;");
    EXPECT_EQ(1, r.status) << r.output;
    for (const auto& e : fs::directory_iterator(dir.path()))
        EXPECT_NE(e.path().filename().string().rfind(".routes.routes-", 0), 0u) << e.path();
}

}  // namespace
