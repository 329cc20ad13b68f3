// Byte layouts of the navigation record, the intersection record and the
// pre-filter entry; widening, narrowing, record numbers and pointers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "navdb/path.h"
#include "navdb/record.h"

namespace {

// Checks the encoded bytes of the fixed-size records and the conversions between them. Layout
// tests encode a sample and compare slices cut out by bytes_at with literal bytes, multi-byte
// numbers lying low byte first. The conversion tests reuse the same navigation and intersection
// samples, so changing a sample value means changing expectations in several tests. The last test
// covers the separate mapping between 32-bit record numbers and 16-bit pointers, where the
// navigation count decides how a pointer is read.
std::string bytes_at(const uint8_t* buf, std::size_t off, std::size_t n) {
    return std::string(reinterpret_cast<const char*>(buf) + off, n);
}

// Multi-byte values such as 0xABCD and 0x01020304 have bytes that all differ, so swapped bytes
// show. The longitude, variation and elevation are negative to exercise the sign, and "BOS" is
// shorter than its field to exercise the padding.
nav_record sample_vor() {
    nav_record r = nav_record_blank();
    r.status = 'd';
    field_set(r.ident, "BOS");
    field_set(r.fac, "VDH");
    r.freq = 11290;  // 0x2C1A
    field_set(r.name, "BOSTON");
    field_set(r.city, "BOSTON");
    field_set(r.state, "MA");
    field_set(r.country, "US");
    field_set(r.notam, "BOSX");
    r.runway = 0xABCD;
    r.flags = 0x81;
    r.wx = 0x41;
    r.source = 7;
    r.lat = 0x01020304;
    r.lon = -2;  // FE FF FF FF
    r.var = -15;
    r.elev = -100;
    r.mtime = 0x11223344;
    return r;
}

TEST(NavRecordLayout, FieldsAtTheirOffsets) {
    uint8_t buf[NAV_RECORD_SIZE];
    // The fill makes a byte the encoder skips stand out: it would stay 0xEE, a value none of the
    // expectations below contain.
    std::memset(buf, 0xEE, sizeof buf);
    nav_record_encode(sample_vor(), buf);
    EXPECT_EQ(buf[0], 'd');
    EXPECT_EQ(bytes_at(buf, 1, 5), "BOS  ");
    EXPECT_EQ(bytes_at(buf, 6, 3), "VDH");
    EXPECT_EQ(buf[9], 0x1A);
    EXPECT_EQ(buf[10], 0x2C);
    EXPECT_EQ(bytes_at(buf, 11, 42), "BOSTON" + std::string(36, ' '));
    EXPECT_EQ(bytes_at(buf, 53, 26), "BOSTON" + std::string(20, ' '));
    EXPECT_EQ(bytes_at(buf, 79, 2), "MA");
    EXPECT_EQ(bytes_at(buf, 81, 2), "US");
    EXPECT_EQ(bytes_at(buf, 83, 4), "BOSX");
    EXPECT_EQ(buf[87], 0xCD);
    EXPECT_EQ(buf[88], 0xAB);
    EXPECT_EQ(buf[89], 0x81);
    EXPECT_EQ(buf[90], 0x41);
    EXPECT_EQ(buf[91], 7);
    EXPECT_EQ(bytes_at(buf, 92, 4), std::string("\x04\x03\x02\x01", 4));
    EXPECT_EQ(bytes_at(buf, 96, 4), std::string("\xFE\xFF\xFF\xFF", 4));
    // -15 is F1 in one byte; -100 is FF9C in two, stored as 9C then FF.
    EXPECT_EQ(buf[100], 0xF1);
    EXPECT_EQ(buf[101], 0x9C);
    EXPECT_EQ(buf[102], 0xFF);
    EXPECT_EQ(bytes_at(buf, 103, 4), std::string("\x44\x33\x22\x11", 4));
}

TEST(NavRecordLayout, DecodeIsTheInverseOfEncode) {
    uint8_t buf[NAV_RECORD_SIZE];
    // 37 is odd, so two offsets less than 256 apart never hold the same value, and a byte moved or
    // dropped by the codec cannot go unnoticed.
    for (std::size_t i = 0; i < NAV_RECORD_SIZE; ++i) buf[i] = static_cast<uint8_t>(i * 37 + 11);
    uint8_t again[NAV_RECORD_SIZE];
    nav_record_encode(nav_record_decode(buf), again);
    EXPECT_EQ(0, std::memcmp(buf, again, NAV_RECORD_SIZE));
    nav_record r = nav_record_decode(buf);
    EXPECT_EQ(r.var, static_cast<int8_t>(buf[100]));
    // The cast restores the sign: bytes 101 and 102 hold A4 and C9, which join to 51620 as an int
    // and become -13916 in 16 bits.
    EXPECT_EQ(r.elev, static_cast<int16_t>(buf[101] | (buf[102] << 8)));
}

int_record sample_waypoint() {
    int_record r{};
    r.status = ' ';
    // The copies fill each field exactly and leave no terminator, so a shorter text here would
    // need its own padding.
    std::memcpy(r.ident, "ALPHA", 5);
    r.type = 'W';
    std::memcpy(r.state, "NY", 2);
    std::memcpy(r.country, "US", 2);
    r.flags = 0x23;
    r.source = 9;
    r.lat = -324000000;  // 0xECB02700
    r.lon = 648000000;   // 0x269FB200
    r.mtime = 0x7F000001;
    return r;
}

TEST(IntRecordLayout, FieldsAtTheirOffsetsAndBack) {
    int_record r = sample_waypoint();
    uint8_t buf[INT_RECORD_SIZE];
    int_record_encode(r, buf);
    EXPECT_EQ(buf[0], ' ');
    EXPECT_EQ(bytes_at(buf, 1, 5), "ALPHA");
    EXPECT_EQ(buf[6], 'W');
    EXPECT_EQ(bytes_at(buf, 7, 2), "NY");
    EXPECT_EQ(bytes_at(buf, 9, 2), "US");
    EXPECT_EQ(buf[11], 0x23);
    EXPECT_EQ(buf[12], 9);
    // The explicit length 4 is needed: built from the literal alone, the string would end at the
    // leading zero byte and be empty.
    EXPECT_EQ(bytes_at(buf, 13, 4), std::string("\x00\x27\xB0\xEC", 4));
    EXPECT_EQ(bytes_at(buf, 17, 4), std::string("\x00\xB2\x9F\x26", 4));
    EXPECT_EQ(bytes_at(buf, 21, 4), std::string("\x01\x00\x00\x7F", 4));
    int_record back = int_record_decode(buf);
    uint8_t again[INT_RECORD_SIZE];
    int_record_encode(back, again);
    EXPECT_EQ(0, std::memcmp(buf, again, INT_RECORD_SIZE));
}

TEST(Id1EntryLayout, FieldsAtTheirOffsetsAndFromARecord) {
    nav_record r = sample_vor();
    r.lat = 42 * COORD_PER_DEGREE + 35999;     // 4200.99.. hundredths -> 4200
    // 35999 is one unit short of a hundredth of a degree. The quotient is about -7100.99, so
    // rounding down instead of toward zero would give -7101.
    r.lon = -(71 * COORD_PER_DEGREE + 35999);  // toward zero: -7100
    id1_entry e = id1_entry_of(r);
    EXPECT_EQ(e.lat, 4200);
    EXPECT_EQ(e.lon, -7100);
    uint8_t buf[ID1_ENTRY_SIZE];
    id1_entry_encode(e, buf);
    // The entry keeps two of the three letters of "VDH".
    EXPECT_EQ(bytes_at(buf, 0, 2), "VD");
    EXPECT_EQ(buf[2], 0x68);  // 4200 = 0x1068
    EXPECT_EQ(buf[3], 0x10);
    EXPECT_EQ(buf[4], 0x44);  // -7100 = 0xE444
    EXPECT_EQ(buf[5], 0xE4);
    EXPECT_EQ(buf[6], 0x41);
    id1_entry back = id1_entry_decode(buf);
    EXPECT_EQ(back.lat, 4200);
    EXPECT_EQ(back.lon, -7100);
    EXPECT_EQ(back.wx, 0x41);
    EXPECT_EQ(0, std::memcmp(back.fac, "VD", 2));
}

TEST(RecordForms, WideningBlanksAndZeroesWhatTheIntersectionLacks) {
    int_record small = sample_waypoint();
    nav_record wide = sample_vor();  // every field set, so leftovers would show
    ap_int_to_nav(wide, small);
    // The intersection's single type letter becomes the first letter of the three-character field,
    // and the rest is blanked.
    EXPECT_EQ(field_view(wide.fac), "W  ");
    EXPECT_EQ(field_view(wide.name), std::string(42, ' '));
    EXPECT_EQ(field_view(wide.city), std::string(26, ' '));
    EXPECT_EQ(field_view(wide.notam), "    ");
    EXPECT_EQ(wide.freq, 0);
    EXPECT_EQ(wide.runway, 0);
    EXPECT_EQ(wide.wx, 0);
    EXPECT_EQ(wide.var, 0);
    EXPECT_EQ(wide.elev, 0);
    EXPECT_EQ(wide.status, ' ');
    EXPECT_EQ(field_view(wide.ident), "ALPHA");
    EXPECT_EQ(field_view(wide.state), "NY");
    EXPECT_EQ(field_view(wide.country), "US");
    EXPECT_EQ(wide.flags, 0x23);
    EXPECT_EQ(wide.source, 9);
    EXPECT_EQ(wide.lat, -324000000);
    EXPECT_EQ(wide.lon, 648000000);
    EXPECT_EQ(wide.mtime, 0x7F000001);

    int_record narrow{};
    // Narrowing the widened record must give back the original, since widening keeps each
    // intersection field. The comparison is made on encoded bytes, so padding inside the structs
    // plays no part.
    ap_nav_to_int(narrow, wide);
    uint8_t a[INT_RECORD_SIZE], b[INT_RECORD_SIZE];
    int_record_encode(small, a);
    int_record_encode(narrow, b);
    EXPECT_EQ(0, std::memcmp(a, b, INT_RECORD_SIZE));
}

TEST(RecordForms, NarrowingKeepsTheClassLetterOnly) {
    nav_record r = sample_vor();
    int_record small{};
    ap_nav_to_int(small, r);
    // Only the first letter of "VDH" survives, so widening this record again could not restore the
    // other two.
    EXPECT_EQ(small.type, 'V');
    EXPECT_EQ(small.status, 'd');
    EXPECT_EQ(small.lat, r.lat);
    EXPECT_EQ(small.mtime, r.mtime);
    EXPECT_EQ(small.flags, 0x81);
    EXPECT_EQ(small.source, 7);
}

TEST(RecordForms, ClassLetterDecidesTheFile) {
    for (char c : std::string("ANV")) EXPECT_TRUE(ap_class_in_airfile(c)) << c;
    // The match is case-sensitive: "anv" is refused although "ANV" is accepted.
    for (char c : std::string("IWXPB *RUanv")) EXPECT_FALSE(ap_class_in_airfile(c)) << c;
}

TEST(RecordNumbers, NumbersAndPointers) {
    // Navigation records keep their number as pointer, while intersections count down from 22999:
    // the one at base + 5 gets 22999 - 5 = 22994. An intersection's record number would not fit in
    // 16 bits.
    struct {
        int32_t recno;
        int16_t ptr;
    } cases[] = {
        {0, 0},
        {41, 41},
        {INT_RECNO_BASE, 22999},
        {INT_RECNO_BASE + 5, 22994},
        {INT_RECNO_BASE + 22999, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ap_recno_to_ptr(c.recno), c.ptr) << c.recno;
    }
    EXPECT_TRUE(ap_recno_is_int(1000000));
    EXPECT_FALSE(ap_recno_is_int(999999));

    // With 100 navigation records, pointers 0..99 are navigation records.
    EXPECT_FALSE(ap_ptr_is_int(99, 100));
    // A pointer alone is ambiguous, so the navigation count must be the one of the database it
    // came from: pointers below the count are navigation records, the others intersections.
    EXPECT_TRUE(ap_ptr_is_int(22999, 100));
    EXPECT_EQ(ap_ptr_to_recno(99, 100), 99);
    EXPECT_EQ(ap_ptr_to_recno(22999, 100), INT_RECNO_BASE);
    EXPECT_EQ(ap_ptr_to_recno(22990, 100), INT_RECNO_BASE + 9);
    // A full database: 22,000 navigation and 1,000 intersection records. The
    // last intersection's pointer equals the navigation count.
    EXPECT_TRUE(ap_ptr_is_int(ap_int_ptr(999), 22000));
    // 22999 - 999 = 22000, while the last navigation record has pointer 21999. The two ranges
    // touch without overlapping, and the comparison with the count must include equality.
    EXPECT_EQ(ap_ptr_to_recno(ap_int_ptr(999), 22000), INT_RECNO_BASE + 999);
}

}  // namespace
