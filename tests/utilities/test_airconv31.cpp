// airconv31 run as a program on fixtures built byte by byte, and the open and write
// failures shared by the three data-file converters.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>

#include "tests/utilities/program_run.h"

using namespace program_run;

namespace {

void put16(std::string& b, std::size_t at, uint16_t v) {
    b[at] = char(v & 0xff);
    b[at + 1] = char(v >> 8);
}
void put32(std::string& b, std::size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = char((v >> (8 * i)) & 0xff);
}

// A version 3.0.0 navigation record (105 bytes) with distinct bytes in every field.
std::string v30_record(const char* ident, uint8_t flags, int32_t lat) {
    std::string b(105, ' ');
    b[0] = ' ';
    std::memcpy(&b[1], ident, 5);
    std::memcpy(&b[6], "VDH", 3);
    put16(b, 9, 11290);
    b.replace(11, 10, "SOME PLACE");
    b.replace(53, 4, "TOWN");
    b.replace(79, 2, "CA");
    b.replace(81, 2, "US");
    b.replace(83, 4, "SFOX");
    put16(b, 87, 11870);
    b[89] = char(flags);
    put32(b, 90, uint32_t(lat));
    put32(b, 94, uint32_t(-444000123));
    b[98] = char(-17);
    put16(b, 99, uint16_t(-210));
    put32(b, 101, 0x5a5b5c5du);
    return b;
}

}  // namespace

TEST(Airconv31, ConvertsEveryWholeRecordAndStampsTheVersion) {
    temp_dir dir;
    std::string version = v30_record("*****", 0, 0);
    version.replace(11, 20, "V3.0.0 DATA 1990    ");
    const std::string nfdc = v30_record("SFO  ", 0x81, 135000000);
    const std::string user = v30_record("MYFIX", 0x01, -1);
    write_file(dir.file("old.dat"), version + nfdc + user + std::string(60, 'x'));

    const result r = run("airconv31", dir.path(), {}, "old.dat\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "\nConvert V3.0.0 airfile to V3.1.0.  Writes new files"
              "\nInput filename:  Converted 3 records.");
    const std::string out = read_file(dir.file("newair.dat"));
    ASSERT_EQ(out.size(), 3u * 106);

    const std::string in[] = {version, nfdc, user};
    const char source[] = {0, 30, 0};
    for (int i = 0; i < 3; ++i) {
        const std::string rec = out.substr(i * 106, 106);
        SCOPED_TRACE(i);
        if (i != 0) {
            EXPECT_EQ(rec.substr(0, 90), in[i].substr(0, 90));
        }
        EXPECT_EQ(rec[90], source[i]);
        EXPECT_EQ(rec.substr(91), in[i].substr(90));
    }
    // The version record's name starts with the new version text and its NUL; the rest
    // of the record is carried.
    EXPECT_EQ(out.substr(11, 8), std::string("V3.1.0 \0", 8));
    EXPECT_EQ(out.substr(19, 71), version.substr(19, 71));
    EXPECT_EQ(out.substr(0, 11), version.substr(0, 11));
}

// The typed name finds the file whatever its case, as on DOS.
TEST(Airconv31, EmptyInputGivesEmptyOutput) {
    temp_dir dir;
    write_file(dir.file("EMPTY.DAT"), "");
    const result r = run("airconv31", dir.path(), {}, "empty.dat\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("Input filename:  Converted 0 records."), std::string::npos) << r.out;
    ASSERT_TRUE(file_exists(dir.file("newair.dat")));
    EXPECT_EQ(read_file(dir.file("newair.dat")), "");
}

// The open failures of the three converters: each ends abnormally (status 3) with the
// run-time library's error report, and leaves its input as it was.
struct converter_case {
    const char* program;
    const char* output;
    const char* open_failure;
};

void PrintTo(const converter_case& c, std::ostream* os) {
    *os << c.program;
}

class DataConverters : public ::testing::TestWithParam<converter_case> {};

TEST_P(DataConverters, MissingInputEndsAbnormally) {
    temp_dir dir;
    const result r = run(GetParam().program, dir.path(), {}, "nosuch.dat\n");
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.err,
              "UNABLE TO OPEN INPUT FILE: No such file or directory\n"
              "Abnormal program termination\n");
    EXPECT_FALSE(file_exists(dir.file(GetParam().output)));
}

// A directory or FIFO given as the input is refused at once, before any output exists.
TEST_P(DataConverters, InputThatIsNoFileEndsAbnormallyWithoutOutput) {
    temp_dir dir;
    std::filesystem::create_directory(dir.file("in.dat"));
    ASSERT_EQ(mkfifo(dir.file("pipe.dat").c_str(), 0600), 0);
    const struct {
        const char* name;
        const char* reason;
    } cases[] = {{"in.dat", "Is a directory"}, {"pipe.dat", "Illegal seek"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const result r = run(GetParam().program, dir.path(), {}, std::string(c.name) + "\n");
        EXPECT_EQ(r.status, 3);
        EXPECT_EQ(r.err, std::string("UNABLE TO OPEN INPUT FILE: ") + c.reason +
                             "\nAbnormal program termination\n");
        EXPECT_EQ(r.out.find("Converted"), std::string::npos);
        EXPECT_FALSE(file_exists(dir.file(GetParam().output)));
    }
}

// A full disk (here a file-size limit) fails the conversion and leaves the previous
// output whole.
TEST_P(DataConverters, FailedWriteKeepsThePreviousOutput) {
    temp_dir dir;
    write_file(dir.file("in.dat"), std::string(105 * 400, 'a'));
    write_file(dir.file(GetParam().output), "previous");
    const result r = run(GetParam().program, dir.path(), {}, "in.dat\n", "", 20 * 1024);
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_EQ(r.out.find("Converted"), std::string::npos);
    EXPECT_EQ(read_file(dir.file(GetParam().output)), "previous");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              2);  // in.dat and the output: no temporary file is left
}

TEST_P(DataConverters, UncreatableOutputEndsAbnormally) {
    temp_dir dir;
    write_file(dir.file("in.dat"), std::string(300, 'a'));
    std::filesystem::create_directory(dir.file(GetParam().output));
    const result r = run(GetParam().program, dir.path(), {}, "in.dat\n");
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.err, std::string(GetParam().open_failure) +
                         ": Is a directory\nAbnormal program termination\n");
}

TEST_P(DataConverters, InputThatIsTheOutputIsNotEmptied) {
    temp_dir dir;
    const std::string data(250, 'q');
    write_file(dir.file(GetParam().output), data);
    const result r = run(GetParam().program, dir.path(), {}, std::string(GetParam().output) + "\n");
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(r.err.find("Abnormal program termination"), std::string::npos);
    EXPECT_EQ(read_file(dir.file(GetParam().output)), data);
}

INSTANTIATE_TEST_SUITE_P(
    All, DataConverters,
    ::testing::Values(converter_case{"airconv31", "newair.dat", "FAILURE OPENING NEWAIR"},
                      converter_case{"airconv33", "newair.dat", "FAILURE OPENING NEWAIR"},
                      converter_case{"intconv31", "newint.dat", "FAILURE OPENING NEWINT"}),
    [](const auto& test_info) { return std::string(test_info.param.program); });
