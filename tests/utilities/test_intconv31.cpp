// intconv31 run as a program: the 24-byte 3.0.0 intersection records in, the current
// 25-byte layout out.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "navdb/record.h"
#include "tests/utilities/program_run.h"

using namespace program_run;

namespace {

// status 0, ident 1, type 6, state 7, country 9, flags 11, lat 12, lon 16, mtime 20.
std::string v30_int(const char* ident, char type, uint8_t flags, int32_t lat, int32_t lon,
                    int32_t mtime) {
    // The fields below fill offsets 1 to 23, so only the status at 0 stays blank.
    std::string b(24, ' ');
    std::memcpy(&b[1], ident, 5);
    b[6] = type;
    b.replace(7, 4, "ORUS");
    b[11] = char(flags);
    std::memcpy(&b[12], &lat, 4);
    std::memcpy(&b[16], &lon, 4);
    std::memcpy(&b[20], &mtime, 4);
    return b;
}

}  // namespace

TEST(Intconv31, InsertsTheSourceCode) {
    temp_dir dir;
    const std::string nfdc = v30_int("ALPHA", 'I', 0x83, 160000000, 440000000, 12345678);
    std::string user = v30_int("MINE ", 'W', 0x02, -5, -7, 99);
    // A record with status 'd' must still be converted and counted, and keep that status.
    user[0] = 'd';
    // The five bytes at the end are less than a 24-byte record, so the count stays 2.
    write_file(dir.file("intfile.old"), nfdc + user + "short");

    const result r = run("intconv31", dir.path(), {}, "intfile.old\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "\nConvert V3.0.0 intfile to V3.1.0.  Writes new files"
              "\nInput filename:  Converted 2 records.");
    const std::string out = read_file(dir.file("newint.dat"));
    ASSERT_EQ(out.size(), 2 * INT_RECORD_SIZE);
    EXPECT_EQ(out.substr(0, 12), nfdc.substr(0, 12));
    // Flags 0x83 include the 0x80 bit, which gives source 30; the second record's 0x02 lacks it,
    // which gives 0 at offset 37 (25 + 12).
    EXPECT_EQ(out[12], char(30));
    EXPECT_EQ(out.substr(13, 12), nfdc.substr(12));
    EXPECT_EQ(out.substr(25, 12), user.substr(0, 12));
    EXPECT_EQ(out[37], '\0');
    EXPECT_EQ(out.substr(38), user.substr(12));

    // Decoding the second record, which starts at 25, shows that the fields after the inserted
    // byte lie where the current layout expects them and that negative positions keep their sign.
    const int_record rec = int_record_decode(reinterpret_cast<const uint8_t*>(out.data()) + 25);
    EXPECT_EQ(rec.status, 'd');
    EXPECT_EQ(rec.type, 'W');
    EXPECT_EQ(rec.lat, -5);
    EXPECT_EQ(rec.lon, -7);
    EXPECT_EQ(rec.mtime, 99);
}
