// airconv33 run as a program: the 106-byte layout in, the current 107-byte layout out,
// and the two airfile converters run one after the other as a user upgrades.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "navdb/record.h"
#include "tests/utilities/program_run.h"

using namespace program_run;

namespace {

// A version 3.1.0 record (106 bytes): offsets 0-89 as every version, then source at
// 90, lat 91, lon 95, var 99, elev 100, mtime 102.
std::string v31_record(const char* ident, uint8_t flags, uint8_t source) {
    // Bytes not set below stay blank, among them the status at 0.
    std::string b(106, ' ');
    std::memcpy(&b[1], ident, 5);
    std::memcpy(&b[6], "A  ", 3);
    b[9] = 0x12;
    b[10] = 0x34;
    b.replace(11, 7, "AIRPORT");
    b[87] = 0x10;
    b[88] = 0x27;
    b[89] = char(flags);
    b[90] = char(source);
    // Each byte from 91 on holds its own offset, so one that is lost, repeated or moved by the
    // wrong distance shows up: the 91 stored here must be found at 92 after the conversion.
    for (int i = 91; i < 106; ++i) b[i] = char(i);
    return b;
}

// A version 3.0.0 record (105 bytes), lat 90, lon 94, var 98, elev 99, mtime 101.
std::string v30_record(const char* ident, uint8_t flags) {
    std::string b(105, ' ');
    std::memcpy(&b[1], ident, 5);
    std::memcpy(&b[6], "A  ", 3);
    b[89] = char(flags);
    const int32_t lat = 135000000, lon = 440000000, mtime = 700000000;
    // These copies take the host's byte order, so the record is right only on a little-endian
    // host.
    std::memcpy(&b[90], &lat, 4);
    std::memcpy(&b[94], &lon, 4);
    b[98] = char(-14);
    // 0x2c then 0x01 is 0x012c, low byte first: the elevation of 300 expected after decoding.
    b[99] = char(0x2c);
    b[100] = char(0x01);
    std::memcpy(&b[101], &mtime, 4);
    return b;
}

}  // namespace

TEST(Airconv33, InsertsZeroWeatherFlagsAndMovesTheTail) {
    temp_dir dir;
    std::string version = v31_record("*****", 0, 0);
    // The new stamp is eight bytes, "V3.3.0 " and a NUL, covering offsets 11 to 18: the '1' here
    // is overwritten, while "2345" from 19 on must survive.
    version.replace(11, 12, "V3.2.2 12345");
    const std::string nfdc = v31_record("KSFO ", 0x80, 30), user = v31_record("HOME ", 0, 7);
    // The last 105 bytes are one short of a record, so they must be dropped and the count stay 3.
    write_file(dir.file("AIRFILE.OLD"), version + nfdc + user + std::string(105, 'z'));

    // The typed line ends in CR LF; the file is found only if the CR is not taken as part of its
    // name.
    const result r = run("airconv33", dir.path(), {}, "AIRFILE.OLD\r\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "\nConvert V3.2.2 airfile to V3.3.0  Writes new files"
              "\nInput filename:  Converted 3 records.");
    const std::string out = read_file(dir.file("newair.dat"));
    ASSERT_EQ(out.size(), 3u * 107);
    const std::string in[] = {version, nfdc, user};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const std::string rec = out.substr(i * 107, 107);
        // Starts at 19 because the version record's stamp ends at 18.
        EXPECT_EQ(rec.substr(19, 71), in[i].substr(19, 71));
        EXPECT_EQ(rec[90], '\0');
        EXPECT_EQ(rec.substr(91), in[i].substr(90));
    }
    EXPECT_EQ(out.substr(0, 11), version.substr(0, 11));
    EXPECT_EQ(out.substr(11, 8), std::string("V3.3.0 \0", 8));
    // An ordinary record keeps its name: the stamp is for the version record alone.
    EXPECT_EQ(out.substr(107 + 11, 8), nfdc.substr(11, 8));
}

// A 3.0.0 database brought up to date in two steps reads as a current one.
TEST(Airconv33, AfterAirconv31GivesCurrentRecords) {
    temp_dir dir;
    std::string version = v30_record("*****", 0);
    version.replace(11, 7, "V3.0.0 ");
    write_file(dir.file("air30.dat"),
               version + v30_record("KSFO ", 0x81) + v30_record("HOME ", 0x01));

    ASSERT_EQ(run("airconv31", dir.path(), {}, "air30.dat\n").status, 0);
    // Both converters write newair.dat and fail when their input is also their output, so the
    // first result is moved away before the second run.
    std::filesystem::rename(dir.file("newair.dat"), dir.file("air31.dat"));
    const result r = run("airconv33", dir.path(), {}, "air31.dat\n");
    ASSERT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("Converted 3 records."), std::string::npos);

    const std::string out = read_file(dir.file("newair.dat"));
    ASSERT_EQ(out.size(), 3 * NAV_RECORD_SIZE);
    const auto record = [&](int i) {
        return nav_record_decode(reinterpret_cast<const uint8_t*>(out.data()) +
                                 i * NAV_RECORD_SIZE);
    };
    EXPECT_EQ(std::string(record(0).name, sizeof AP_DATA_VERSION - 1), AP_DATA_VERSION);
    // The source follows from the 0x80 bit of the flags: 0x81 gives 30, while 0 and 0x01 give 0.
    const uint8_t source[] = {0, 30, 0};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const nav_record rec = record(i);
        EXPECT_EQ(rec.source, source[i]);
        EXPECT_EQ(rec.wx, 0);
        EXPECT_EQ(rec.lat, 135000000);
        EXPECT_EQ(rec.lon, 440000000);
        EXPECT_EQ(rec.var, -14);
        EXPECT_EQ(rec.elev, 300);
        EXPECT_EQ(rec.mtime, 700000000);
    }
    EXPECT_EQ(record(1).flags, 0x81);
    EXPECT_EQ(std::string(record(2).ident, 5), "HOME ");
}
