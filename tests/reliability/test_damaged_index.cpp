// wptload on an index whose damage breaks the order of its keys: the blocks an addition
// walks are checked, and the addition is refused with the index named instead of being
// stored where no look-up finds it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "navdb/index.h"
#include "navdb/index_block.h"
#include "tests/reliability/reliability_fixture.h"

using namespace reliability;

namespace {

// The byte offsets in airfile.ixx of the first key of the root and of the leaf that
// the key "U0000" reaches.
struct key_offsets {
    long root = 0, leaf = 0;
};

key_offsets offsets_for(const std::string& index_path) {
    ix_desc d;
    EXPECT_EQ(ix_open(index_path.c_str(), &d, 1), 1);
    ix_entry e{};
    std::strcpy(e.key, "U0000");
    ix_find(&e, &d);
    const int32_t leaf = d.path[d.level].pos;
    ix_close(&d);
    EXPECT_GT(leaf, 0) << "the sample index has more than its root";
    return {IX_AREA_AT + 8, long(leaf) + IX_AREA_AT + 8};
}

}  // namespace

TEST(DamagedIndex, WptloadRefusesAnIndexOutOfOrderOnItsPath) {
    const struct {
        const char* what;
        bool leaf;
        char first;  // the byte that replaces the first key's first character
    } cases[] = {
        {"the root's first key above the next", false, '~'},
        {"a leaf's first key above the next", true, '~'},
        {"a leaf's first key below its parent's bound", true, '!'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        temp_dir dir("damaged");
        copy_sample(dir.path());
        const key_offsets at = offsets_for(dir.file("airfile.ixx"));
        std::string index = read_file(dir.file("airfile.ixx"));
        index[static_cast<std::size_t>(c.leaf ? at.leaf : at.root)] = c.first;
        write_file(dir.file("airfile.ixx"), index);
        write_file(dir.file("userwpts.dat"), transfer_file(user_records("U", 3)));
        const std::size_t air = read_file(dir.file("airfile.dat")).size();

        const result r = run("wptload", dir.path(), {}, "", dir.path() + "/");
        EXPECT_EQ(r.status, 1) << r.out;
        EXPECT_NE(r.out.find(dir.file("airfile.ixx") + ": the index is damaged"), std::string::npos)
            << r.out;
        EXPECT_EQ(r.out.find("stored 3"), std::string::npos) << r.out;
        EXPECT_EQ(read_file(dir.file("airfile.dat")).size(), air);  // nothing added
    }
}

// An identifier with a control character is refused; the fields of a conflict report
// have theirs escaped.
TEST(DamagedIndex, WptloadRefusesControlCharactersInIdentifiers) {
    temp_dir dir("damaged");
    copy_sample(dir.path());
    auto records = user_records("U", 2);
    std::memcpy(records[0].ident, "U\x1b]0;", 5);
    std::memcpy(records[1].name, "\x1b]0;PWNED\x07", 10);
    std::memcpy(records[1].ident, "KSFO ", 5);  // a conflict: both records are shown
    write_file(dir.file("userwpts.dat"), transfer_file(records));
    const result r = run("wptload", dir.path(), {}, "", dir.path() + "/");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.find('\x1b'), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Refused <U\\x1B]0;>: control characters in the identifier"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("\\x1B]0;PWNED\\x07"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("stored 0, refused 1"), std::string::npos) << r.out;
    EXPECT_EQ(found_ident(dir.path(), "U\x1b]0;"), "");
}
