// navimport on the FAA's zips: the cycle's CSV zip, the whole subscription with that
// zip nested in CSV_Data, zips it refuses; and --fetch-nasr against a subscription
// server of the test's own on 127.0.0.1, its download cut in the middle and resumed.
#include <gtest/gtest.h>
#include <zip.h>

#include <atomic>
#include <ctime>
#include <filesystem>
#include <regex>

#include "net/nasr_cycle.h"
#include "tests/common/http_test_server.h"
#include "tests/navimport/navimport_fixture.h"

namespace {

using test_common::http_test_server;
using test_common::test_request;
using test_common::test_response;

const std::string NASR = std::string(ZELM_SOURCE_DIR) + "/data/nasr-2026-02-19";

using entries = std::vector<std::pair<std::string, std::string>>;

// A zip of the entries, as bytes.
std::string zip_bytes(const entries& files) {
    // The archive goes through a scratch file and comes back as bytes, so a caller can nest it in
    // another zip, write it under a name or serve it over HTTP.
    temp_dir dir("nasr_zip_make");
    const std::string path = dir.file("made.zip");
    int error = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!z) throw std::runtime_error("zip_open");
    for (const auto& [name, bytes] : files) {
        // The last argument, 0, leaves the buffer with the caller: libzip neither copies nor frees
        // it and reads it when the archive is closed. The bytes must stay alive until zip_close,
        // which they do as elements of the caller's list.
        zip_source_t* src = zip_source_buffer(z, bytes.data(), bytes.size(), 0);
        if (!src || zip_file_add(z, name.c_str(), src, ZIP_FL_OVERWRITE) < 0)
            throw std::runtime_error("zip_file_add " + name);
    }
    // libzip writes the archive here, so read_file has to come after. A failure is thrown and ends
    // the test.
    if (zip_close(z) != 0) throw std::runtime_error("zip_close");
    return read_file(path);
}

// The CSV files of the published cycle, as the CSV zip holds them.
entries cycle_csvs() {
    entries files;
    // Entries carry the bare file name, which puts them at the top of the zip, where the importer
    // looks for them. Their order is whatever the directory yields, so nothing may depend on it.
    for (const auto& e : fs::directory_iterator(NASR))
        if (e.path().extension() == ".csv")
            files.push_back({e.path().filename().string(), read_file(e.path().string())});
    return files;
}

// The counts navimport prints, for comparing two imports.
std::string counts_of(const std::string& output) {
    std::string out;
    // A count line starts with two spaces and ends in a space and a whole number: "  airports 12"
    // would be kept, "(NASR cycle effective 2026-02-19)" is not. That leaves out running text,
    // which may differ between a folder and a zip.
    std::regex count_line(R"(^  .* +-?\d+$)");
    std::istringstream in(output);
    std::string line;
    while (std::getline(in, line))
        if (std::regex_match(line, count_line)) out += line + "\n";
    return out;
}

class NasrZip : public ::testing::Test {
  protected:
    temp_dir dir{"nasr_zip"};
};

TEST_F(NasrZip, TheCsvZipAndTheWholeSubscriptionImportAsTheFolderDoes) {
    run_result from_dir = run_navimport({"--nasr", NASR, "--out", dir.file("dir_db")});
    ASSERT_EQ(from_dir.status, 0) << from_dir.output;
    const std::string csv_zip = zip_bytes(cycle_csvs());

    write_text(dir.file("19_Feb_2026_CSV.zip"), csv_zip);
    // The whole subscription: legacy TXT files at the top, the CSV zip nested.
    write_text(dir.file("28DaySubscription_Effective_2026-02-19.zip"),
               zip_bytes({{"README.txt", "NASR subscription\n"},
                          {"APT.txt", "APT legacy fixed-width\n"},
                          {"CSV_Data/19_Feb_2026_CSV.zip", csv_zip}}));
    // Both zips are imported into the same zip_db, so the second run also has to replace a
    // database already there.
    for (const char* name : {"19_Feb_2026_CSV.zip", "28DaySubscription_Effective_2026-02-19.zip"}) {
        run_result r = run_navimport({"--nasr", dir.file(name), "--out", dir.file("zip_db")});
        ASSERT_EQ(r.status, 0) << name << "\n" << r.output;
        EXPECT_NE(r.output.find("(NASR cycle effective 2026-02-19)"), std::string::npos)
            << r.output;
        EXPECT_EQ(counts_of(r.output), counts_of(from_dir.output)) << name;
        // Two empty strings would compare equal above; this makes sure that the pattern matched
        // something.
        EXPECT_FALSE(counts_of(r.output).empty());
    }
}

TEST_F(NasrZip, ZipsWithoutTheCsvFilesAreRefused) {
    // Each message is a part of the expected output. The damaged file begins with the signature of
    // a zip entry, so a look at its first four bytes alone would take it for a zip.
    struct {
        const char* name;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"notes.zip", zip_bytes({{"README.txt", "x"}}), "no CSV files at its top"},
        // A name that would climb out of the folder, or one in a folder, is no top file.
        {"climb.zip", zip_bytes({{"../APT_BASE.csv", "x"}, {"sub/NAV_BASE.csv", "y"}}),
         "no CSV files at its top"},
        {"damaged.zip", "PK\3\4 not really a zip", "damaged.zip: "},
        {"nested_bad.zip", zip_bytes({{"CSV_Data/19_Feb_2026_CSV.zip", "not a zip"}}),
         "the nested CSV zip"},
    };
    for (const auto& c : cases) {
        write_text(dir.file(c.name), c.bytes);
        run_result r = run_navimport({"--nasr", dir.file(c.name), "--out", dir.file("db")});
        EXPECT_EQ(r.status, 1) << c.name << "\n" << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.name << "\n" << r.output;
        EXPECT_FALSE(fs::exists(dir.file("db"))) << c.name;
    }
    // Unpacked under its stored name into this test's folder or one beside it, "../APT_BASE.csv"
    // would land here, in the parent directory.
    EXPECT_FALSE(fs::exists(fs::path(dir.path()).parent_path() / "APT_BASE.csv"));
}

TEST_F(NasrZip, FetchDownloadsTheCycleResumingACutDownload) {
    // Whole days since 1970 in UTC: 1,700,000,000 seconds give day 19,675. The file names follow
    // today's cycle while the zip served under them holds the fixture's, hence the 2026-02-19
    // expected in the output below.
    const long today = long(std::time(nullptr) / 86400);
    const std::string current = nasr_csv_zip_name(nasr_cycle_current(today));
    const std::string next = nasr_csv_zip_name(nasr_cycle_next(today));
    const std::string csv_zip = zip_bytes(cycle_csvs());
    enum { CUT_FIRST, CUT_ALWAYS, WHOLE };
    // The handler answers while run_program waits for navimport, so it runs on another thread than
    // the test; atomics let the test switch the mode between runs. CUT_FIRST cuts the first zip
    // served, CUT_ALWAYS each one.
    std::atomic<int> mode{CUT_FIRST}, calls{0};
    http_test_server server([&](const test_request& req) {
        test_response r;
        if (req.path != "/28DaySub/extra/" + current && req.path != "/28DaySub/extra/" + next) {
            r.status = 404;
            return r;
        }
        r = test_common::ranged(req, csv_zip);
        // Half of this answer's own body: with a zip of 1,000 bytes the first answer stops after
        // 500, and the next request must ask for "bytes=500-".
        if ((mode == CUT_FIRST && calls == 0) || mode == CUT_ALWAYS)
            r.cut_after = r.body.size() / 2;
        ++calls;
        return r;
    });
    const std::string env = "NASR_URL=" + shell_quote(server.url() + "/28DaySub/") +
                            " XDG_CACHE_HOME=" + shell_quote(dir.file("cache"));
    const std::vector<std::string> args = {"--fetch-nasr", "--out", dir.file("db")};
    const std::string cached = dir.file("cache/zelm/nasr/" + current);

    // The first answer breaks off halfway; the next attempt asks for the rest.
    run_result r = run_program("navimport", args, env);
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(
        r.output.find("current NASR cycle, effective " + nasr_cycle_iso(nasr_cycle_current(today))),
        std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("(NASR cycle effective 2026-02-19)"), std::string::npos) << r.output;
    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].path, "/28DaySub/extra/" + current);
    EXPECT_EQ(requests[0].header("range"), "");
    EXPECT_EQ(requests[1].header("range"), "bytes=" + std::to_string(csv_zip.size() / 2) + "-");
    EXPECT_EQ(read_file(cached), csv_zip);

    // Again: the zip in the cache is whole and is not fetched again.
    r = run_program("navimport", args, env);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(server.requests().size(), 2u);

    // A line that keeps breaking: the run fails, keeps what came, the next one resumes.
    fs::remove(cached);
    mode = CUT_ALWAYS;
    r = run_program("navimport", args, env);
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("run again to resume"), std::string::npos) << r.output;
    EXPECT_TRUE(fs::exists(cached + ".part"));
    // The test does not fix how many attempts the failing run makes, so the request count and the
    // size kept are taken from what is there.
    const std::size_t before = server.requests().size();
    const auto kept = fs::file_size(cached + ".part");
    mode = WHOLE;
    r = run_program("navimport", args, env);
    ASSERT_EQ(r.status, 0) << r.output;
    requests = server.requests();
    ASSERT_EQ(requests.size(), before + 1);
    EXPECT_EQ(requests.back().header("range"), "bytes=" + std::to_string(kept) + "-");
    EXPECT_EQ(read_file(cached), csv_zip);

    // --next takes the next edition's name.
    r = run_program("navimport", {"--fetch-nasr", "--next", "--out", dir.file("db")}, env);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(server.requests().back().path, "/28DaySub/extra/" + next);
}

// The cache folder is shared by all the runs of this test, so the refused page has to be gone
// before the server without an answer is tried.
TEST(NasrFetch, AnswersThatAreNoCycleZipAreRefused) {
    temp_dir dir("nasr_fetch_bad");
    http_test_server server([](const test_request& req) {
        test_response r;
        if (req.path.find("/extra/") != std::string::npos) r.body = "<html>maintenance</html>";
        return r;
    });
    const std::string env = "NASR_URL=" + shell_quote(server.url()) +
                            " XDG_CACHE_HOME=" + shell_quote(dir.file("cache"));
    run_result r = run_program("navimport", {"--fetch-nasr", "--out", dir.file("db")}, env);
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_FALSE(fs::exists(dir.file("db")));
    // is_empty fails on a missing path, so this asks for the cache folder to exist with nothing in
    // it, neither the zip nor a .part file.
    EXPECT_TRUE(fs::is_empty(dir.file("cache/zelm/nasr"))) << "the bad download is removed";

    struct {
        std::vector<std::string> args;
        const char* message;
    } usage[] = {
        {{"--next", "--nasr", ".", "--out", "db"}, "--next goes with --fetch-nasr"},
        {{"--fetch-nasr", "--nasr", ".", "--out", "db"}, "exclude each other"},
        // Without --out, the message names the option given among those it goes with.
        {{"--fetch-nasr"}, "--out and one of --xplane, --nasr and --fetch-nasr are required"},
    };
    for (const auto& u : usage) {
        r = run_program("navimport", u.args, env);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.output.find(u.message), std::string::npos) << r.output;
        // The one request is from the run above; the count standing still shows that the options
        // are judged before the network is used.
        EXPECT_EQ(server.requests().size(), 1u) << "nothing fetched";
    }

    // A server that answers nothing: no part is left to resume.
    http_test_server empty([](const test_request&) {
        test_response res;
        res.status = 404;
        return res;
    });
    r = run_program("navimport", {"--fetch-nasr", "--out", dir.file("db")},
                    "NASR_URL=" + shell_quote(empty.url()) +
                        " XDG_CACHE_HOME=" + shell_quote(dir.file("cache")));
    EXPECT_EQ(r.status, 1);
    // Nothing was received, so the message must not offer to resume, unlike after a cut download.
    EXPECT_EQ(r.output.find("resume"), std::string::npos) << r.output;
    EXPECT_TRUE(fs::is_empty(dir.file("cache/zelm/nasr")));
}

}  // namespace
