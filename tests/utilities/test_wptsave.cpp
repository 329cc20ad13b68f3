// wptsave and wptload run as programs: the user's records saved from one database and
// loaded into another, the conflict reports of a second load, and the open failures.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "navdb/navdb.h"
#include "navdb/record.h"
#include "tests/utilities/database_fixture.h"
#include "tests/utilities/program_run.h"

using namespace program_run;
using namespace database_fixture;

namespace {

// Data files and an index built by navindex.
void build_database(const temp_dir& dir, const std::vector<nav_record>& navs,
                    const std::vector<nav_record>& ints) {
    write_data_files(dir.path(), navs, ints);
    // navindex runs as its own process, so the index is finished on disk before a test starts the
    // next program. ASSERT_EQ may be used here because the function returns void; a failure leaves
    // this helper and marks the test as failed.
    const result r = run("navindex", dir.path(), {}, "", nav_files(dir.path()));
    ASSERT_EQ(r.status, 0) << r.err;
}

// Without NAV_FLAG_NFDC the record counts as the user's. Two other flags, a source and a fixed
// time are set so that a field dropped on the way through userwpts.dat shows up in the comparison.
nav_record user_intersection() {
    nav_record r = make_record("MYWPT", "W  ", NAV_FLAG_MARK | NAV_FLAG_SID, 140000000, 450000000);
    r.source = 9;
    r.mtime = 777777777;
    return r;
}

// The tests index into the loaded files by position: these three records take slots 0 to 2 of
// airfile.dat, so the first record a load appends is air[3]. Adding one here shifts those indexes
// and the expected counts.
std::vector<nav_record> published() {
    return {version_record(), make_record("OAK", "VDH", NAV_FLAG_NFDC, 135500000, 440000000),
            make_record("KSFO", "A  ", NAV_FLAG_NFDC, 135000000, 441000000)};
}

// One record, so a loaded intersection lands at in[1].
std::vector<nav_record> published_ints() {
    return {make_record("ARCHI", "I  ", NAV_FLAG_NFDC, 1, 2)};
}

// The text must not be longer than the width: the unsigned subtraction would wrap to a huge count
// and the string constructor would throw. "KSFO FACILITY" has 13 characters, so a width of 42 adds
// 29 blanks.
std::string pad(const std::string& text, std::size_t width) {
    return text + std::string(width - text.size(), ' ');
}

// Compares the encoded bytes, so a difference in any encoded field counts. It serves intersections
// too, because userwpts.dat holds both kinds in the A/N/V encoding.
bool same(const nav_record& a, const nav_record& b) {
    return encode_nav(a) == encode_nav(b);
}

}  // namespace

TEST(Wptsave, SavesLiveUserRecordsAndLoadRestoresThem) {
    temp_dir from, to;
    nav_record gone = make_record("GONE", "A  ", 0, 3, 3);
    gone.status = 'd';
    nav_record gone_int = make_record("GONEI", "X  ", 0, 4, 4);
    gone_int.status = 'd';
    const nav_record home = make_record("HOME", "AP ", 0, 136000000, 442000000);
    const nav_record myvor = make_record("MYVOR", "VT ", NAV_FLAG_MARK, 137000000, 443000000);
    const nav_record mywpt = user_intersection();

    std::vector<nav_record> navs = published();
    // The order becomes version, HOME, OAK, KSFO, GONE, MYVOR, which keeps the version record
    // first and puts published and deleted records between the two user ones. The save has to skip
    // over them and keep the file order.
    navs.insert(navs.begin() + 1, home);
    navs.push_back(gone);
    navs.push_back(myvor);
    std::vector<nav_record> ints = published_ints();
    ints.push_back(mywpt);
    ints.push_back(gone_int);
    build_database(from, navs, ints);

    result r = run("wptsave", from.path(), {}, "", nav_files(from.path()));
    EXPECT_EQ(r.status, 0) << r.err;
    // Of six A/N/V records, OAK and KSFO are published, GONE is marked deleted and the version
    // record is not taken although its flags are clear, which leaves two. Of three intersections,
    // ARCHI is published and GONEI deleted, which leaves one.
    EXPECT_EQ(r.out, "Read 6 A/N/V, 3 ints, saved 2 A/N/V, 1 ints\n");
    const std::string saved = read_file(from.file("userwpts.dat"));
    EXPECT_EQ(saved, encode_nav(home) + encode_nav(myvor) + encode_nav(mywpt));

    // Into a database of published records only; a trailing partial record is ignored.
    build_database(to, published(), published_ints());
    // The 60 extra bytes are less than one record. The load warns about them on the error stream,
    // still exits with 0 and does not count them among the records read.
    write_file(to.file("userwpts.dat"), saved + std::string(60, 'x'));
    r = run("wptload", to.path(), {}, "", nav_files(to.path()));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "\nAdding HOME \nAdding MYVOR\nAdding MYWPT\n\nRead 3 records, stored 3");
    EXPECT_NE(r.err.find("ends in a partial record of 60 bytes"), std::string::npos) << r.err;

    const std::vector<nav_record> air = read_nav_file(to.file("airfile.dat"));
    const std::vector<nav_record> in = read_int_file(to.file("intfile.dat"));
    ASSERT_EQ(air.size(), 5u);
    ASSERT_EQ(in.size(), 2u);
    // New records are appended in the order of userwpts.dat, behind the three published ones.
    EXPECT_TRUE(same(air[3], home));
    EXPECT_TRUE(same(air[4], myvor));
    EXPECT_TRUE(same(in[1], mywpt));  // class letter, position, flags, source, time kept

    ASSERT_EQ(open_in_process(to.path(), AP_MODE_FULL), AP_OPEN_OK) << ap_last_error();
    nav_record rec;
    EXPECT_EQ(ap_find(rec, "MYWPT"), AP_FOUND);
    EXPECT_TRUE(same(rec, mywpt));
    EXPECT_EQ(ap_find(rec, "HOME "), AP_FOUND);
    // The in-memory id1 table has one entry for each of the five A/N/V records, in the same order
    // as airfile.dat. Entry 4 must therefore agree with MYVOR, checked on the first seven encoded
    // bytes.
    ASSERT_EQ(ap_id1().size(), 5u);
    uint8_t a[ID1_ENTRY_SIZE], b[ID1_ENTRY_SIZE];
    id1_entry_encode(ap_id1()[4], a);
    id1_entry_encode(id1_entry_of(myvor), b);
    EXPECT_EQ(std::string(a, a + 7), std::string(b, b + 7));
    ap_close();

    // A second load adds nothing and reports every record.
    const std::string air_before = read_file(to.file("airfile.dat"));
    const std::string int_before = read_file(to.file("intfile.dat"));
    r = run("wptload", to.path(), {}, "", nav_files(to.path()));
    EXPECT_EQ(r.status, 0) << r.err;
    std::size_t reports = 0;
    // The ++at steps past the start of the match just found; without it find would return the same
    // position for ever. Three reports are expected, one for each saved record, A/N/V or
    // intersection.
    for (std::size_t at = 0;
         (at = r.out.find("Cannot overwrite existing record", at)) != std::string::npos; ++at)
        ++reports;
    EXPECT_EQ(reports, 3u);
    EXPECT_NE(r.out.find("\n\nRead 3 records, stored 0"), std::string::npos);
    EXPECT_EQ(read_file(to.file("airfile.dat")), air_before);
    EXPECT_EQ(read_file(to.file("intfile.dat")), int_before);
}

// Every field at the end of its range travels both ways unchanged: a sign or width slip
// in any of them would move the user's fix or date.
TEST(Wptsave, ExtremeFieldValuesRoundTrip) {
    temp_dir from, to;
    // Coordinates are in thousandths of an arc second, 3,600,000 to the degree, with north and
    // west positive: 324000000 is 90 N and -648000000 is 180 E. Flags 0x7f set each bit but 0x80,
    // the NFDC bit, which would make the record published and keep it out of the save.
    nav_record pole = make_record("NPOLE", "VTH", 0x7f, 324000000, -648000000);
    // Name and city fill their fields to the last character, so there is no trailing blank to hide
    // a copy that is one short.
    field_set(pole.name, std::string(42, 'N'));
    field_set(pole.city, std::string(26, 'C'));
    field_set(pole.notam, "NOTM");
    pole.freq = INT16_MAX;
    pole.runway = UINT16_MAX;
    pole.wx = 0xff;
    pole.source = 0xff;
    pole.var = INT8_MIN;
    pole.elev = INT16_MIN;
    pole.mtime = INT32_MAX;
    nav_record south = make_record("SPOLE", "B  ", 0x3f, -324000000, 648000000);
    south.source = 0xff;
    south.mtime = INT32_MIN;
    std::vector<nav_record> navs = published();
    navs.push_back(pole);
    build_database(from, navs, {south});

    result r = run("wptsave", from.path(), {}, "", nav_files(from.path()));
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string saved = read_file(from.file("userwpts.dat"));
    EXPECT_EQ(saved, encode_nav(pole) + encode_nav(south));

    build_database(to, published(), published_ints());
    write_file(to.file("userwpts.dat"), saved);
    r = run("wptload", to.path(), {}, "", nav_files(to.path()));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "\nAdding NPOLE\nAdding SPOLE\n\nRead 2 records, stored 2");
    const std::vector<nav_record> air = read_nav_file(to.file("airfile.dat"));
    const std::vector<nav_record> in = read_int_file(to.file("intfile.dat"));
    ASSERT_EQ(air.size(), 4u);
    ASSERT_EQ(in.size(), 2u);
    EXPECT_TRUE(same(air[3], pole));
    EXPECT_TRUE(same(in[1], south));

    // Saved again from there, they are the same bytes.
    r = run("wptsave", to.path(), {}, "", nav_files(to.path()));
    // The second database now holds the published records plus the two loaded ones, and a save
    // picks out just those two again. Equal bytes in both saves cover the encoding, the load and
    // the split into two data files together.
    EXPECT_EQ(r.out, "Read 4 A/N/V, 2 ints, saved 1 A/N/V, 1 ints\n");
    EXPECT_EQ(read_file(to.file("userwpts.dat")), saved);
}

TEST(Wptsave, NoUserRecordsGivesAnEmptyFile) {
    temp_dir dir;
    build_database(dir, published(), published_ints());
    const result r = run("wptsave", dir.path(), {}, "", nav_files(dir.path()));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Read 3 A/N/V, 1 ints, saved 0 A/N/V, 0 ints\n");
    // Checked separately so that an empty save is told apart from no file having been written.
    ASSERT_TRUE(file_exists(dir.file("userwpts.dat")));
    EXPECT_EQ(read_file(dir.file("userwpts.dat")), "");
}

// The conflict report shows the database record, then the user's, field by field.
TEST(Wptsave, LoadReportsAConflictWithBothRecords) {
    temp_dir dir;
    nav_record nfdc = make_record("KSFO", "A  ", NAV_FLAG_NFDC, 135000000, 441000000);
    // Positive variation is west, so 15 prints as 15W, while the fixture's own value prints as
    // 12E. The two KSFO reports thus differ in class, variation and flags, and swapped records
    // would be noticed.
    nfdc.var = 15;
    nfdc.mtime = 0;
    nav_record marked = make_record("OLD", "NH ", 0, -135000000, -441000000);
    marked.status = 'd';
    marked.freq = 350;
    // 86400 seconds is one day after the epoch, which the report prints as Fri Jan 2 1970.
    marked.mtime = 86400;
    build_database(dir, {version_record(), nfdc, marked}, {});

    nav_record mine = make_record("KSFO", "AP ", 0x01, 135000000, 441000000);
    mine.mtime = 0;
    // Class and position both differ from the database's OLD, and an intersection meets a navaid
    // here. It is still a conflict, so the shared identifier is enough.
    nav_record mine_old = make_record("OLD", "W  ", 0, 1, 2);
    mine_old.mtime = 0;
    write_file(dir.file("userwpts.dat"), encode_nav(mine) + encode_nav(mine_old));
    const result r = run("wptload", dir.path(), {}, "", nav_files(dir.path()));
    EXPECT_EQ(r.status, 0) << r.err;

    const std::string stars(30, '*');
    const std::string conflict =
        "\n***  Cannot overwrite existing record  ***************************************";
    const std::string header = "\n ** NFDC record listed, then user **";
    // Two reports follow each other, and only the second has the extra line about a record marked
    // for deletion. 135000000 / 3600000 is 37.5, shown as N37 30; the negated values give S and E.
    // The frequency 350 of the NH class prints without decimals, and the W class prints <NONE>.
    // Positions 1 and 2 are far below a tenth of a second and round to zero.
    const std::string expected =
        conflict + header + "\n" + stars +
        "\nID: <KSFO > FAC: <A  > Freq: 112.90"
        "\nName: <" +
        pad("KSFO FACILITY", 42) +
        ">"
        "\nCity: <" +
        pad("SOMEWHERE", 26) +
        "> State: <CA> Country <US>"
        "\nNotam: <ABC > Longest rwy: 7000 Flags: 0x80"
        "\nLat: N37 30 00.0  Lon: W122 30 00.0"
        "\nVariance:  15W  Elevation 1234"
        "\nLast modified:  Thu Jan  1 00:00:00 1970\n" +
        stars + "\n" + stars +
        "\nID: <KSFO > FAC: <AP > Freq: 112.90"
        "\nName: <" +
        pad("KSFO FACILITY", 42) +
        ">"
        "\nCity: <" +
        pad("SOMEWHERE", 26) +
        "> State: <CA> Country <US>"
        "\nNotam: <ABC > Longest rwy: 7000 Flags: 0x1"
        "\nLat: N37 30 00.0  Lon: W122 30 00.0"
        "\nVariance:  12E  Elevation 1234"
        "\nLast modified:  Thu Jan  1 00:00:00 1970\n" +
        stars + conflict + "\n  Database record was marked for deletion--purge deletes and retry" +
        header + "\n" + stars +
        "\nID: <OLD  > FAC: <NH > Freq:  350  "
        "\nName: <" +
        pad("OLD FACILITY", 42) +
        ">"
        "\nCity: <" +
        pad("SOMEWHERE", 26) +
        "> State: <CA> Country <US>"
        "\nNotam: <ABC > Longest rwy: 7000 Flags: 0x0"
        "\nLat: S37 30 00.0  Lon: E122 30 00.0"
        "\nVariance:  12E  Elevation 1234"
        "\nLast modified:  Fri Jan  2 00:00:00 1970\n" +
        stars + "\n" + stars +
        "\nID: <OLD  > FAC: <W  > Freq: <NONE>"
        "\nName: <" +
        pad("", 42) +
        ">"
        "\nCity: <" +
        pad("", 26) +
        "> State: <CA> Country <US>"
        "\nNotam: <    > Longest rwy: 0 Flags: 0x0"
        "\nLat: N00 00 00.0  Lon: W000 00 00.0"
        "\nVariance:   0W  Elevation 0"
        "\nLast modified:  Thu Jan  1 00:00:00 1970\n" +
        stars + "\n\nRead 2 records, stored 0";
    // The whole output is compared, which also shows that a conflicting record gets no "Adding"
    // line.
    EXPECT_EQ(r.out, expected);
}

TEST(Wptsave, OpenFailures) {
    temp_dir dir;
    // The directory is empty, with no database either, yet the message names the input file:
    // wptload looks for its input before it opens the database.
    result r = run("wptload", dir.path(), {}, "", nav_files(dir.path()));
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.err,
              "Can't find input file.: No such file or directory\nAbnormal program termination\n");

    build_database(dir, published(), {});
    // A directory with the output's name makes the open for writing fail even when the test runs
    // with full rights, which a permission bit would not.
    std::filesystem::create_directory(dir.file("userwpts.dat"));
    r = run("wptsave", dir.path(), {}, "", nav_files(dir.path()));
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.err,
              "Unable to open outfile file : Is a directory\nAbnormal program termination\n");

    // A database without its index cannot be used: the program says which file.
    std::filesystem::remove(dir.file("airfile.ixx"));
    // The directory still blocks userwpts.dat, but the complaint is now about the index with
    // status 1 instead of 3. So wptsave opens the database before its output file.
    r = run("wptsave", dir.path(), {}, "", nav_files(dir.path()));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("airfile.ixx"), std::string::npos) << r.err;
}

// A damaged index ends the load with the index library's report, not a crash, and
// nothing is added.
TEST(Wptsave, LoadOnADamagedIndexStopsWithTheReport) {
    temp_dir dir;
    build_database(dir, published(), published_ints());
    std::string index = read_file(dir.file("airfile.ixx"));
    // The count is stored low byte first: 0xd0 + 0x07 * 256 = 208 + 1792 = 2000.
    index[4] = char(0xd0);  // root `used` 2000, beyond the 1014-byte entry area
    index[5] = char(0x07);
    write_file(dir.file("airfile.ixx"), index);
    const std::string air = read_file(dir.file("airfile.dat"));
    write_file(dir.file("userwpts.dat"), encode_nav(make_record("HOME", "A  ", 0, 1, 1)));

    const result r = run("wptload", dir.path(), {}, "", nav_files(dir.path()));
    EXPECT_EQ(r.status, 1);
    // Both streams are searched together, so the test does not depend on which one carries the
    // report.
    EXPECT_NE((r.out + r.err).find("ERROR WHILE READING FILE"), std::string::npos)
        << r.out << r.err;
    EXPECT_EQ(read_file(dir.file("airfile.dat")), air);
}

// A database of 23,000 records in all takes no more; the load stops with the reason.
TEST(Wptsave, LoadIntoAFullDatabaseIsRefused) {
    temp_dir dir;
    std::vector<nav_record> navs, ints;
    // Both loops together make exactly AP_MAX_RECORDS. Neither file reaches the limit alone, so
    // the refusal proves that the limit counts the two files as one total.
    for (int i = 0; i < AP_MAX_RECORDS - 10; ++i)
        navs.push_back(make_record(("N" + std::to_string(i)).c_str(), "A  ", NAV_FLAG_NFDC, i, i));
    for (int i = 0; i < 10; ++i)
        ints.push_back(make_record(("I" + std::to_string(i)).c_str(), "I  ", NAV_FLAG_NFDC, i, i));
    build_database(dir, navs, ints);
    const std::string air = read_file(dir.file("airfile.dat"));
    write_file(dir.file("userwpts.dat"), encode_nav(make_record("HOME", "A  ", 0, 1, 1)) +
                                             encode_nav(make_record("MINE", "W  ", 0, 1, 1)));

    // The first refusal ends the load: HOME is announced and refused, and MINE is not read, hence
    // "Read 1 records". Conflicts, in contrast, let the load go on and exit with 0.
    const result r = run("wptload", dir.path(), {}, "", nav_files(dir.path()));
    EXPECT_EQ(r.status, 1) << r.err;  // a record not stored is no success
    EXPECT_EQ(r.out,
              "\nAdding HOME "
              "\nDatabase full: 23000 records in all; the record was not added"
              "\n\nRead 1 records, stored 0");
    EXPECT_EQ(read_file(dir.file("airfile.dat")), air);
}

// Names are code page 437; the report shows them as the console's UTF-8.
TEST(Wptsave, ConflictReportShowsCodePage437AsUtf8) {
    temp_dir dir;
    nav_record db = make_record("CAFE", "A  ", NAV_FLAG_NFDC, 1, 1);
    field_set(db.name, "CAF\x82 \x81");  // é, ü
    build_database(dir, {version_record(), db}, {});
    write_file(dir.file("userwpts.dat"), encode_nav(make_record("CAFE", "A  ", 0, 1, 1)));
    const result r = run("wptload", dir.path(), {}, "", nav_files(dir.path()));
    EXPECT_EQ(r.status, 0) << r.err;
    // Padding goes by characters, not UTF-8 bytes: the name has 6 characters, so 36 blanks fill
    // the 42. Counting its 8 output bytes would give 34 and break the column.
    EXPECT_NE(r.out.find("\nName: <CAF\xc3\xa9 \xc3\xbc" + std::string(36, ' ') + ">"),
              std::string::npos)
        << r.out;
}
