// quarnel run as a program on route files built byte by byte: the mapping of every old
// offset, the output name, and the damaged inputs that must leave no output behind.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "formats/waypoint.h"
#include "tests/utilities/program_run.h"

using namespace program_run;

namespace {

std::string count_bytes(int16_t n) {
    return std::string{char(uint16_t(n) & 0xff), char(uint16_t(n) >> 8)};
}

// An old 116-byte entry whose every byte differs from its neighbours.
std::string old_entry(int seed) {
    std::string b(116, '\0');
    for (int i = 0; i < 116; ++i) b[i] = char(seed * 7 + i);
    b.replace(0, 5, "KSFO ");
    b.replace(62, 5, "V25  ");
    return b;
}

// The new entry as the old-to-new table places the bytes.
std::string expected_entry(const std::string& o) {
    std::string n(119, '\0');
    const auto move = [&](int from, int width, int to) {
        n.replace(to, width, o.substr(from, width));
    };
    move(0, 62, 0);   // identifier .. distance
    move(62, 5, 62);  // via, sixth character blank
    n[67] = ' ';
    move(67, 5, 70);  // reference identifier (MEA 68-69 stays 0)
    move(72, 3, 75);
    move(75, 1, 78);
    move(76, 4, 79);
    move(80, 4, 83);
    move(84, 2, 87);
    move(86, 2, 89);
    move(88, 2, 91);  // 93-94 stay 0
    move(92, 4, 95);
    move(92, 4, 99);
    move(100, 4, 103);  // fuel 107-110 stays 0.0
    move(108, 2, 111);
    move(110, 1, 113);
    move(111, 1, 114);
    move(112, 2, 115);
    move(114, 2, 117);
    return n;
}

}  // namespace

TEST(Quarnel, WithoutArgumentShowsUsage) {
    temp_dir dir;
    const result r = run("quarnel", dir.path());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out,
              "\nConvert pre-V3.1.9 route files to V3.1.9 format\n"
              "\nUsage:  quarnel filename"
              "\n   filename is name of both input and output files\n");
}

TEST(Quarnel, ConvertsEveryEntryByTheMapping) {
    temp_dir dir;
    const std::string a = old_entry(1), b = old_entry(2);
    write_file(dir.file("ROUTE.OLD"), count_bytes(2) + a + b + "trailing");

    const result r = run("quarnel", dir.path(), {"ROUTE.OLD"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "\nProcessing ROUTE.OLD\nNew file will be named ROUTE.RT\nThis file has 2 entries");
    const std::string out = read_file(dir.file("ROUTE.RT"));
    ASSERT_EQ(out.size(), 2 + 2 * WAYPOINT_SIZE);
    EXPECT_EQ(out.substr(0, 2), count_bytes(2));
    EXPECT_EQ(out.substr(2, 119), expected_entry(a));
    EXPECT_EQ(out.substr(121, 119), expected_entry(b));

    waypoint w;
    waypoint_decode(reinterpret_cast<const uint8_t*>(out.data()) + 2, w);
    EXPECT_EQ(w.mea, 0);
    EXPECT_EQ(w.fuel, 0.0f);
    EXPECT_EQ(std::string(w.via, 6), "V25   ");
    EXPECT_EQ(w.reserved_93, 0);
}

// The output keeps drive, directory and name and takes the extension ".RT".
TEST(Quarnel, OutputNames) {
    const struct {
        const char* input;
        const char* output;
    } cases[] = {
        {"ROUTE.OLD", "ROUTE.RT"},
        {"sub.d/KSFOKLAX.ROU", "sub.d/KSFOKLAX.RT"},
        {"sub.d/NOEXT", "sub.d/NOEXT.RT"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        temp_dir dir;
        std::filesystem::create_directory(dir.file("sub.d"));
        write_file(dir.file(c.input), count_bytes(0));
        const result r = run("quarnel", dir.path(), {c.input});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find(std::string("\nNew file will be named ") + c.output),
                  std::string::npos);
        EXPECT_EQ(read_file(dir.file(c.output)), count_bytes(0));
    }
}

// Damaged or unusable inputs stop with a message and status 1 before any output exists.
TEST(Quarnel, DamagedInputLeavesNoOutput) {
    const struct {
        const char* name;
        std::string bytes;  // empty name bytes: the file does not exist
        const char* message;
    } cases[] = {
        {"missing", "", "Unable to open R.OLD: No such file or directory"},
        {"no count", "\x01", "R.OLD is too short to hold an entry count"},
        {"short", count_bytes(3) + old_entry(1) + old_entry(2) + "xx",
         "R.OLD is shorter than its count: it holds 2 of 3 entries"},
        {"negative", count_bytes(-2) + old_entry(1),
         "R.OLD is damaged: its entry count is negative"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        temp_dir dir;
        if (!c.bytes.empty()) write_file(dir.file("R.OLD"), c.bytes);
        const result r = run("quarnel", dir.path(), {"R.OLD"});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, std::string("\n") + c.message + "\n");
        EXPECT_FALSE(file_exists(dir.file("R.RT")));
    }
}

TEST(Quarnel, InputNamedLikeTheOutputIsKept) {
    temp_dir dir;
    const std::string data = count_bytes(1) + old_entry(3);
    write_file(dir.file("R.RT"), data);
    const result r = run("quarnel", dir.path(), {"R.RT"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "\nR.RT already has the name of the new file\n");
    EXPECT_EQ(read_file(dir.file("R.RT")), data);
}
