// Fix file maintenance driven by scripted keys on a copy of the sample database; every
// change is checked on the files as they stand when the window has closed.
#include <cmath>
#include <cstring>
#include <string>

#include "geo/geodesy.h"
#include "planner/commands/fix_maintenance_command.h"
#include "planner/dbmaint/fixmaint.h"
#include "planner/route/entry_maint.h"
#include "planner/shell/main_loop.h"
#include "platform/fatal.h"
#include "tests/common/file_size_limit.h"
#include "tests/dbmaint/dbmaint_fixture.h"

namespace {

constexpr std::time_t NOW = 1766000000;

class FixMaint : public DbmaintTest {
  protected:
    void SetUp() override {
        DbmaintTest::SetUp();
        clock_fix(NOW);
    }
    // Runs fix maintenance on the scripted keys, which must close the window.
    static void run() {
        command_run(cmd_fix_maintenance);
        EXPECT_EQ(key_script_left(), 0u);
        EXPECT_EQ(win_top(), route_window) << "the maintenance window stays open";
    }
    static std::string field(const char (&f)[42]) { return std::string(f, 42); }
};

std::string padded(const char* text, std::size_t n) {
    std::string s(text);
    s.resize(n, ' ');
    return s;
}

}  // namespace

// An intersection skips the fields it has no room for and lands in intfile.dat.
TEST_F(FixMaint, AddAnIntersection) {
    const int32_t ints = ap_int_count();
    key_script({'A'});
    lines({"zzint", "i", "ca", "us", "N37 30", "W122 15", "3", "7", "0", "", ""});
    key_script({KEY_ENTER});
    run();
    EXPECT_EQ(ap_int_count(), ints + 1);

    disk_view v = on_disk("ZZINT");
    ASSERT_EQ(v.found, AP_FOUND);
    EXPECT_EQ(v.ptr, ap_int_ptr(ints));
    EXPECT_EQ(std::string(v.rec.fac, 3), "I  ");
    EXPECT_EQ(std::string(v.rec.state, 2), "CA");
    EXPECT_EQ(std::string(v.rec.country, 2), "US");
    EXPECT_EQ(v.rec.lat, 37 * 3600000 + 30 * 60000);
    EXPECT_EQ(v.rec.lon, 122 * 3600000 + 15 * 60000);
    EXPECT_EQ(v.rec.flags, 3);
    EXPECT_EQ(v.rec.source, 7);
    EXPECT_EQ(v.rec.mtime, NOW);
    EXPECT_EQ(v.rec.status, ' ');
    EXPECT_EQ(v.rebuilt_found, AP_FOUND);
    EXPECT_EQ(v.rebuilt_ptr, v.ptr);
    EXPECT_TRUE(v.prefilter_matches);
}

// An airport with every field; the variation typed east is stored negative.
TEST_F(FixMaint, AddAnAirportWithEveryField) {
    const int32_t navs = ap_nav_count();
    key_script({'a'});
    lines({"ZZAP", "amp", "122.8", "Zulu Field", "Somewhere", "ca", "us", "37 12 30", "122 25",
           "12", "e", "1234", "abc", "3000", "129", "5", "3", "", ""});
    key_script({KEY_ESC});
    run();

    disk_view v = on_disk("ZZAP");
    ASSERT_EQ(v.found, AP_FOUND);
    EXPECT_EQ(v.ptr, ap_nav_ptr(navs));
    EXPECT_EQ(std::string(v.rec.fac, 3), "AMP");
    EXPECT_EQ(v.rec.freq, 12280);
    EXPECT_EQ(std::string(v.rec.name, 42), padded("Zulu Field", 42));
    EXPECT_EQ(std::string(v.rec.city, 26), padded("Somewhere", 26));
    EXPECT_EQ(v.rec.lat, 37 * 3600000 + 12 * 60000 + 30 * 1000);
    EXPECT_EQ(v.rec.var, -12);
    EXPECT_EQ(v.rec.elev, 1234);
    EXPECT_EQ(std::string(v.rec.notam, 4), "ABC ");
    EXPECT_EQ(v.rec.runway, 3000);
    EXPECT_EQ(v.rec.flags, 129);
    EXPECT_EQ(v.rec.wx, 3);
    // The record's pre-filter entry is on disk as the record has it.
    EXPECT_TRUE(v.prefilter_matches);
    EXPECT_TRUE(v.prefilter_rebuilt_same);
    EXPECT_EQ(v.rebuilt_ptr, v.ptr);
}

// Refusals of the field routines: each shows its message and asks again.
TEST_F(FixMaint, FieldRoutinesRefuseAndAskAgain) {
    const struct {
        std::vector<const char*> typed;  // after "C", "KSQL"
        const char* message;
    } cases[] = {
        {{"2", "VDX"}, "3rd character bad!"},
        {{"2", "Q"}, "1st character bad!"},
        {{"2", "NX"}, "2nd character bad!"},
        {{"8", "N95"}, ILLEGAL_LATITUDE_SPECIFICATION},
        {{"9", "W200"}, ILLEGAL_LONGITUDE_SPECIFICATION},
        {{"10", "-3", "w"}, "Variance cannot be negative"},
        {{"10", "5", "x"}, "Variance must be E or W"},
        {{"10", "200", "w"}, "Variance cannot exceed 127"},
        {{"10", "128", "e"}, "Variance cannot exceed 127"},
        {{"1"}, "Can't change key!"},
        {{"17"}, "Illegal field selected!"},
    };
    for (const auto& c : cases) {
        fresh_screen();
        key_script({'C'});
        line("KSQL");
        for (const char* t : c.typed) line(t);
        run_out(cmd_fix_maintenance);
        EXPECT_EQ(error_box_text(), c.message) << c.typed.back();
    }
}

// Variation and frequency through the form, checked in the rewritten record.
TEST_F(FixMaint, ChangeStoresWhatTheFieldsRead) {
    const struct {
        std::vector<const char*> typed;
        int8_t var;
        int16_t freq;
    } cases[] = {
        {{"10", "12", "e"}, -12, 0},  {{"10", "12", "W"}, 12, 0},
        {{"10", "0", "x"}, 0, 0},     {{"10", "-3", "w"}, 0, 0},  // refused, then 0 below
        {{"10", "127", "W"}, 127, 0}, {{"10", "127", "E"}, -127, 0},
        {{"3", "350"}, -17, 350},     {{"3", "112.9"}, -17, 11290},
    };
    for (const auto& c : cases) {
        key_script_reset();
        key_script({'C'});
        line("KSQL");
        for (const char* t : c.typed) line(t);
        if (std::string(c.typed.back()) == "w") {
            key_script({KEY_CTRL_Z});
            lines({"0", "w"});
        }
        line("");  // end of the field-change loop
        line("");  // no further identifier
        key_script({KEY_ENTER});
        // Each case starts from the sample's record.
        nav_record before;
        ASSERT_EQ(find("KSQL", before), AP_FOUND);
        before.var = -17;
        before.freq = 0;
        ASSERT_EQ(ap_update(before, true), 0);
        run();
        nav_record after;
        ASSERT_EQ(find("KSQL", after), AP_FOUND);
        EXPECT_EQ(after.var, c.var) << c.typed[1];
        EXPECT_EQ(after.freq, c.freq) << c.typed[1];
        EXPECT_EQ(after.mtime, NOW);
    }
}

// The bearing-and-distance latitude reads its reference fix in between; the rewrite
// still lands on the record looked up, whether the dialog is completed or abandoned.
TEST_F(FixMaint, BearingAndDistanceLatitudeRewritesTheRecordLookedUp) {
    nav_record sfo, ksql;
    int16_t sfo_ptr, ksql_ptr;
    ASSERT_EQ(find("SFO", sfo, &sfo_ptr), AP_FOUND);
    ASSERT_EQ(find("KSQL", ksql, &ksql_ptr), AP_FOUND);

    // Abandoned: Enter at the dialog's fix prompt, then nothing at the latitude.
    key_script({'C'});
    lines({"KSQL", "8", "R", "", "", "", ""});
    key_script({KEY_ENTER});
    run();
    nav_record r;
    EXPECT_EQ(find("SFO", r), AP_FOUND);
    EXPECT_TRUE(r == sfo) << "the reference fix was overwritten";
    int16_t ptr;
    EXPECT_EQ(find("KSQL", r, &ptr), AP_FOUND);
    EXPECT_EQ(ptr, ksql_ptr);
    EXPECT_EQ(r.lat, ksql.lat);

    // Completed: 10 nm from SFO on the 090 magnetic radial.
    key_script({'C'});
    lines({"KSQL", "8", "R", "SFO", "090", "10", "", ""});
    key_script({KEY_ENTER});
    run();
    const double true_radial = entry_true_radial(90.0, sfo.var);
    const geo_point p = gc_project(sfo.lat, sfo.lon, true_radial, 10.0);

    disk_view v = on_disk("KSQL");
    ASSERT_EQ(v.found, AP_FOUND);
    EXPECT_EQ(v.ptr, ksql_ptr);
    EXPECT_EQ(v.rec.lat, p.lat);
    EXPECT_EQ(v.rec.lon, p.lon);
    EXPECT_EQ(v.rec.var, sfo.var);
    EXPECT_EQ(std::string(v.rec.name, 42), std::string(ksql.name, 42));
    EXPECT_TRUE(v.prefilter_matches);
    EXPECT_TRUE(v.prefilter_rebuilt_same);
    open_database();
    EXPECT_EQ(find("SFO", r), AP_FOUND);
    EXPECT_EQ(r.lat, sfo.lat);
    EXPECT_EQ(std::string(r.name, 42), std::string(sfo.name, 42));
}

// Delete marks the record; Change then offers to undelete it with a new time stamp.
TEST_F(FixMaint, DeleteThenUndelete) {
    key_script({'D'});
    line("KOAK");
    line("y");
    key_script({KEY_CTRL_Z});  // "Deleting..."
    line("");
    key_script({KEY_ENTER});
    run();
    disk_view v = on_disk("KOAK");
    EXPECT_EQ(v.found, AP_DELETED);
    EXPECT_EQ(v.rec.status, 'd');
    EXPECT_EQ(v.rec.mtime, NOW);
    EXPECT_EQ(v.rebuilt_found, AP_DELETED);  // it keeps its index entry
    EXPECT_TRUE(v.prefilter_matches);
    open_database();

    // Add, Inquire, a second Delete and Copy refuse a marked record; nothing is added.
    const int32_t navs = ap_nav_count();
    const struct {
        uint16_t op;
        const char* message;
    } refusals[] = {
        {'A', "This record has been deleted"},
        {'I', "Record is marked for deletion"},
        {'D', "Record already marked for deletion"},
        {'X', "Record has been deleted"},
    };
    for (const auto& r : refusals) {
        key_script_reset();
        key_script({r.op});
        line("KOAK");
        run_out(cmd_fix_maintenance);
        EXPECT_EQ(error_box_text(), r.message) << char(r.op);
        fresh_screen();
    }
    EXPECT_EQ(ap_nav_count(), navs);

    clock_fix(NOW + 60);
    key_script({'C'});
    line("KOAK");
    run_out(cmd_fix_maintenance);
    EXPECT_TRUE(shows("Record has been deleted!  Undelete (y or n)?")) << screen();
    fresh_screen();
    key_script({'C'});
    line("KOAK");
    key_script({'y'});
    line("");
    key_script({KEY_ENTER});
    run();
    v = on_disk("KOAK");
    EXPECT_EQ(v.found, AP_FOUND);
    EXPECT_EQ(v.rec.status, ' ');
    EXPECT_EQ(v.rec.mtime, NOW + 60);
}

// Inquire shows the whole record on the form and changes nothing.
TEST_F(FixMaint, InquireShowsTheForm) {
    const std::string before = test_common::read_file(dir.file("airfile.dat"));
    key_script({'I'});
    line("SFO");
    run_out(cmd_fix_maintenance);
    EXPECT_TRUE(shows("Strike any key to continue...")) << screen();
    for (const char* text : {"1. Facility ID:    SFO", "VDL", "115.80", "SAN FRANCISCO VOR-DME",
                             " VOR flags: ", "(NFDC)", "PTR="})
        EXPECT_TRUE(shows(text)) << text << "\n" << screen();
    fresh_screen();
    EXPECT_EQ(test_common::read_file(dir.file("airfile.dat")), before);

    key_script_reset();
    key_script({'I'});
    line("QQQQQ");
    run_out(cmd_fix_maintenance);
    EXPECT_EQ(error_box_text(), "Record not found");
}

// Add refuses an identifier in use; Copy adds the record under a free one.
TEST_F(FixMaint, AddRefusesAnIdentifierInUseCopyTakesAFreeOne) {
    key_script({'A'});
    line("KSFO");
    run_out(cmd_fix_maintenance);
    EXPECT_EQ(error_box_text(), "That record is already defined");
    EXPECT_TRUE(shows("San Francisco Intl")) << screen();

    fresh_screen();
    nav_record ksfo;
    ASSERT_EQ(find("KSFO", ksfo), AP_FOUND);
    const int32_t navs = ap_nav_count();
    clock_fix(NOW + 5);
    key_script({'X'});
    lines({"KSFO", "1", "ksfx", "", ""});
    key_script({KEY_ENTER});
    run();
    EXPECT_EQ(ap_nav_count(), navs + 1);
    disk_view v = on_disk("KSFX");
    ASSERT_EQ(v.found, AP_FOUND);
    EXPECT_EQ(v.ptr, ap_nav_ptr(navs));
    EXPECT_EQ(std::string(v.rec.name, 42), std::string(ksfo.name, 42));
    EXPECT_EQ(v.rec.lat, ksfo.lat);
    EXPECT_EQ(v.rec.runway, ksfo.runway);
    EXPECT_EQ(v.rec.mtime, NOW + 5);
    EXPECT_TRUE(v.prefilter_matches);
    EXPECT_EQ(v.rebuilt_ptr, v.ptr);
    open_database();
    nav_record r;
    EXPECT_EQ(find("KSFO", r), AP_FOUND);
    EXPECT_EQ(r.mtime, ksfo.mtime);
}

// A copy under an identifier in use could never be found: it is refused, in the field
// and again when nothing else was changed.
TEST_F(FixMaint, CopyUnderAnIdentifierInUseAddsNothing) {
    const int32_t navs = ap_nav_count();
    key_script({'X'});
    lines({"KSFO", "1", "KOAK"});
    run_out(cmd_fix_maintenance);
    EXPECT_EQ(error_box_text(), "ID already in use!");
    // Once the box is closed the form shows the identifier that stays.
    fresh_screen();
    key_script({'X'});
    lines({"KSFO", "1", "KOAK"});
    key_script({KEY_CTRL_Z});
    run_out(cmd_fix_maintenance);
    EXPECT_TRUE(shows("Field to change <ENTER to finish>?")) << screen();
    EXPECT_TRUE(shows("1. Facility ID:    KSFO")) << screen();

    fresh_screen();
    key_script({'X'});
    lines({"KSFO", ""});
    run_out(cmd_fix_maintenance);
    EXPECT_EQ(error_box_text(), "ID already in use!");
    EXPECT_EQ(ap_nav_count(), navs);
}

// A write the database refuses is reported and changes no file.
TEST_F(FixMaint, RefusedWriteIsReported) {
    ap_reset();
    ASSERT_EQ(ap_open(AP_MODE_DATA), AP_OPEN_OK);
    std::vector<std::string> before;
    for (const char* name : {"airfile.dat", "intfile.dat", "airfile.ixx", "airfile.id1"})
        before.push_back(test_common::read_file(dir.file(name)));
    key_script({'A'});
    lines({"ZZINT", "i", "ca", "us", "N37 30", "W122 15", "3", "7", "0", ""});
    run_out(cmd_fix_maintenance);
    EXPECT_NE(error_box_text(), "");
    ap_reset();
    int i = 0;
    for (const char* name : {"airfile.dat", "intfile.dat", "airfile.ixx", "airfile.id1"})
        EXPECT_EQ(test_common::read_file(dir.file(name)), before[i++]) << name;
}

// On a full disk (a file-size limit here) an addition and a change are boxed with the
// report and undone; the window goes on, on the database opened again, and the planner
// does not end. Afterwards the files hold exactly what they held before.
TEST_F(FixMaint, WritesTheDiskRefusesAreBoxedUndoneAndTheWindowGoesOn) {
    // An end of the program throws program_exit, so that it fails this test alone.
    struct exits_throw {
        exits_throw() { exit_throw_on(true); }
        ~exits_throw() { exit_throw_on(false); }
    } throwing;
    nav_record kaat;
    int16_t kaat_ptr;
    ASSERT_EQ(find("KAAT", kaat, &kaat_ptr), AP_FOUND);
    ASSERT_NE(kaat.wx, 3);
    const char* files[] = {"airfile.dat", "intfile.dat", "airfile.ixx", "airfile.id1"};
    std::vector<std::string> before;
    for (const char* name : files) before.push_back(test_common::read_file(dir.file(name)));
    const auto add_keys = [] {
        key_script({'A'});
        lines({"ZZAP", "a", "122.8", "Zulu Field", "Somewhere", "ca", "us", "37 12 30", "122 25",
               "12", "e", "1234", "abc", "3000", "129", "5", "3", ""});
    };
    // KAAT's record lies below the limit: its rewrite succeeds and the pre-filter file
    // after it is refused, so the record itself must be put back.
    const auto change_keys = [] {
        key_script({'C'});
        lines({"KAAT", "16", "3", ""});
    };
    {
        test_common::file_size_limit full(5000);
        add_keys();
        run_out(cmd_fix_maintenance);
        EXPECT_EQ(error_box_text(), "ERROR WHILE WRITING FILE airfile.dat: File too large");

        // After the box the cycle goes on: the change finds its record again. (Each run
        // that ran out of keys at a box left the database closed as it stood there.)
        fresh_screen();
        open_database();
        add_keys();
        key_script({KEY_CTRL_Z});
        line("");
        change_keys();
        run_out(cmd_fix_maintenance);
        EXPECT_EQ(error_box_text(), "ERROR WHILE WRITING FILE airfile.id1: File too large");

        fresh_screen();
        open_database();
        change_keys();
        key_script({KEY_CTRL_Z});
        line("");
        key_script({KEY_ENTER});
        run();
        EXPECT_EQ(ap_mode(), AP_MODE_FULL);
        nav_record r;
        int16_t ptr;
        EXPECT_EQ(find("KAAT", r, &ptr), AP_FOUND);
        EXPECT_EQ(ptr, kaat_ptr);
        EXPECT_TRUE(r == kaat);
        EXPECT_EQ(find("ZZAP", r), AP_NOT_FOUND);
    }

    int i = 0;
    for (const char* name : files)
        EXPECT_TRUE(test_common::read_file(dir.file(name)) == before[i++]) << name << " changed";
    disk_view v = on_disk("ZZAP");
    EXPECT_EQ(v.found, AP_NOT_FOUND);
    EXPECT_EQ(v.rebuilt_found, AP_NOT_FOUND);
    EXPECT_TRUE(v.prefilter_matches);
    v = on_disk("KAAT");
    ASSERT_EQ(v.found, AP_FOUND);
    EXPECT_EQ(v.ptr, kaat_ptr);
    EXPECT_TRUE(v.rec == kaat);
    EXPECT_EQ(v.rebuilt_ptr, kaat_ptr);
    EXPECT_TRUE(v.prefilter_matches);
    EXPECT_TRUE(v.prefilter_rebuilt_same);
}

// Esc, E and Alt-X close the menu as Enter does; other keys show it again.
TEST_F(FixMaint, MenuKeys) {
    // Each closing key ends the window after two that chose nothing: run() checks that
    // every key was read (so 'q' and F5 left the menu open) and the window is gone.
    for (uint16_t k :
         {uint16_t(KEY_ENTER), uint16_t(KEY_ESC), uint16_t('E'), uint16_t('e'), KEY_ALT_X}) {
        SCOPED_TRACE(k);
        key_script({'q', KEY_F5, k});
        run();
    }
    // A key that chooses nothing is echoed, then the menu is drawn again over it.
    key_script({'q'});
    run_out(cmd_fix_maintenance);
    const std::string shown = screen();
    EXPECT_NE(shown.find("A = Add fixes/navaids"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Your choice?"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("Your choice?  q"), std::string::npos) << shown;
    EXPECT_NE(win_top(), route_window) << "the menu closed on a key that chooses nothing";
}

namespace {

// Esc at any field of Add gives the addition up with nothing written; Esc at the
// identifier prompt then closes the window.
TEST_F(FixMaint, EscAtEveryFieldOfAddWritesNothing) {
    const std::vector<const char*> fields = {
        "amp", "122.8", "Zulu Field", "Somewhere", "ca",   "us",  "37 12 30", "122 25",
        "12",  "e",     "1234",       "abc",       "3000", "129", "5",        "3"};
    const int32_t navs = ap_nav_count();
    // Esc in field k: after the first k answers (the variation takes two fields).
    for (std::size_t k = 0; k <= fields.size(); ++k) {
        key_script_reset();
        key_script({'A'});
        line("ZZESC");
        for (std::size_t i = 0; i < k; ++i) line(fields[i]);
        key_script({KEY_ESC, KEY_ESC});
        run();
        EXPECT_EQ(ap_nav_count(), navs) << k;
        nav_record r;
        EXPECT_EQ(ap_find(r, "ZZESC"), AP_NOT_FOUND) << k;
        fresh_screen();
    }
}

// After an inquiry one Esc closes fix maintenance.
TEST_F(FixMaint, OneEscAfterAnInquiryLeaves) {
    key_script({'I'});
    line("KSFO");
    key_script({KEY_ESC});
    run();
}

}  // namespace
