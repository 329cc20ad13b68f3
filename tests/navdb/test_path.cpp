// build_path, norm_field and blank_fill as tables of cases.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "navdb/path.h"

namespace {

TEST(BuildPath, Cases) {
    struct {
        const char* override_path;
        const char* default_path;
        const char* base;
        const char* expected;
    } cases[] = {
        // The data files: NAV_FILES as the override.
        {"", "", "airfile.dat", "airfile.dat"},
        {"/data/nav/", "", "airfile.dat", "/data/nav/airfile.dat"},
        {"/data/nav/", "", "intfile.dat", "/data/nav/intfile.dat"},
        {"/data/nav", "", "airfile.dat", "/data/nav.dat"},  // "nav" replaces the name
        {"nav/", "", "airfile.dat", "nav/airfile.dat"},
        {"..", "", "airfile.dat", "../airfile.dat"},
        // The index files: the extension as base, the data file as default.
        {"", "/data/nav/airfile.dat", ".ixx", "/data/nav/airfile.ixx"},
        {"", "/data/nav/airfile.dat", ".id1", "/data/nav/airfile.id1"},
        {"", "airfile.dat", ".ixx", "airfile.ixx"},
        // Each component of the base wins over the default, the override over both.
        {"", "/d/x.y", "a.b", "/d/a.b"},
        {"", "/d/x.y", "/e/a", "/e/a.y"},
        {"/o/", "/d/x.y", "a", "/o/a.y"},
        {".rou", "", "/routes/trip.new", "/routes/trip.rou"},
        {"", "", "", ""},
        // Only the last dot starts the extension; dots in directories do not count.
        {"", "", "/a.b/c.d.e", "/a.b/c.d.e"},
        {"/x.y/", "", "name", "/x.y/name"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(build_path(c.override_path, c.default_path, c.base), c.expected)
            << "override '" << c.override_path << "' default '" << c.default_path << "' base '"
            << c.base << "'";
    }
}

TEST(NormField, Cases) {
    struct {
        const char* text;
        int result;
        const char* field;  // the first 5 bytes afterwards
    } cases[] = {
        {"bos", 0, "BOS  "},    {"  bos", 0, "BOS  "},
        {"kbos1x", 0, "KBOS1"}, {"  abcdefg", 0, "ABCDE"},
        {"a b", 0, "A B  "},    {"bos\n", 0, "BOS  "},
        {"*****", 0, "*****"},  {"", 1, ""},
        {"\n", 1, "\n"},        {"     ", 1, "     "},
        {"     x", 1, "     "},  // blank over the whole width
        {"   \n", 1, "   \n"},
    };
    for (const auto& c : cases) {
        char buf[16] = {};
        std::strcpy(buf, c.text);
        EXPECT_EQ(norm_field(buf, 5), c.result) << "'" << c.text << "'";
        EXPECT_EQ(std::string(buf, std::strlen(c.field)), c.field) << "'" << c.text << "'";
    }
}

TEST(NormField, WritesNothingPastTheWidth) {
    char buf[8];
    std::memcpy(buf, "ab\0XYZW", 8);
    EXPECT_EQ(norm_field(buf, 5), 0);
    EXPECT_EQ(std::string(buf, 8), std::string("AB   ZW\0", 8));
}

TEST(BlankFill, Cases) {
    struct {
        const char* before;  // 6 bytes
        const char* after;
    } cases[] = {
        {"AB\0\0\0\0", "AB    "},
        {"\0XYZW\0", "      "},
        {"ABCDEF", "ABCDEF"},
        {"A\0C\0E\0", "A     "},
    };
    for (const auto& c : cases) {
        char f[6];
        std::memcpy(f, c.before, 6);
        blank_fill(f, 6);
        EXPECT_EQ(std::string(f, 6), c.after);
    }
}

TEST(FieldSet, CutsAndPads) {
    char f[5];
    field_set(f, "AB");
    EXPECT_EQ(std::string(f, 5), "AB   ");
    field_set(f, "ABCDEFG");
    EXPECT_EQ(std::string(f, 5), "ABCDE");
}

}  // namespace
