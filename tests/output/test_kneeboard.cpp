// The kneeboard PDF of KSFO SFO V25 PRB KPRB on the sample database, read back with
// poppler's pdftotext, pdfinfo and pdftoppm: every checkpoint row with the route
// window's figures, the paper sizes, every page rendered; the page-2 hook; routex's
// export and its refusals; the planner's "Print to PDF" and "Vertical profile".
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "formats/route_file.h"
#include "geo/geodesy.h"
#include "planner/commands/kneeboard_command.h"
#include "planner/commands/profile_command.h"
#include "planner/output/kneeboard.h"
#include "planner/route/display.h"
#include "tests/common/run_command.h"
#include "tests/common/shell_command.h"
#include "tests/common/temp_dir.h"
#include "tests/route/entry_fixture.h"
#include "tests/utilities/program_run.h"

namespace {

// True only when the shell finds all three tools: the && chain stops at the first one missing and
// gives a non-zero status. The tests that read a PDF back skip on false, so a machine without
// poppler does not fail them.
bool have_poppler() {
    return std::system(
               "command -v pdftotext >/dev/null 2>&1 && command -v pdfinfo "
               ">/dev/null 2>&1 && command -v pdftoppm >/dev/null 2>&1") == 0;
}

// Runs a shell command and returns its output. A bad exit status is recorded as a failure but does
// not stop the test, so the caller still gets whatever was printed. The status starts at -1 so
// that it cannot pass by being left unset.
std::string output_of(const std::string& command) {
    int status = -1;
    std::string out = test_common::shell_output(command, status);
    EXPECT_EQ(status, 0) << command;
    return out;
}

std::vector<std::string> split(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream in(text);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

// Strips blanks at both ends. For a cell of blanks only, the first erase empties the string; the
// second search then finds nothing, npos + 1 wraps to 0, and erasing from 0 of an empty string is
// valid.
std::string trimmed(const char* cell) {
    std::string s(cell);
    s.erase(0, s.find_first_not_of(' '));
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

// The text of one route window column for row a, made by the window's own formatter, so the PDF is
// compared with what the window shows. The buffer starts empty: a column that writes nothing gives
// "", which row_figures takes as no figure.
std::string window_cell(int type, int a) {
    char out[ROUTE_CELL_MAX + 8] = "";
    route_columns[type].format(out, a);
    return trimmed(out);
}

// What a checkpoint row must show: its identifier, then (for every row but the first)
// the magnetic course, heading (where the window has one), groundspeed, distance, ETE and fuel of
// the leg into it, in this order, as the route window shows them.
std::vector<std::string> row_figures(int a) {
    const waypoint& w = route_wpt[a];
    // A computed point is named by the third character of its fac: D gives TOD, anything else TOC.
    // For other points exactly five characters of ident are taken, which needs no terminating
    // null.
    std::string ident = wpt_is_computed(w) ? (w.fac[2] == 'D' ? "TOD" : "TOC")
                                           : trimmed(std::string(w.ident, 5).c_str());
    // The first point has no leg into it; returning here also keeps the a - 1 below from reaching
    // before the start of the route.
    if (a == 0) return {ident};
    // The window shows no course leaving a computed point; it is the course of the leg.
    std::string to_from = window_cell(COL_TO_FROM, a - 1);
    char course[8];
    // The course of a leg is stored with the point it leaves, hence a - 1. It is rounded and
    // padded to three digits: 31.4 becomes "031".
    std::snprintf(course, sizeof course, "%03.0f",
                  add_variation(route_wpt[a - 1].true_course, route_wpt[a - 1].ref_var));
    // Where the window does show a course, its last three characters must agree with the one
    // worked out here. This needs a cell of at least three characters.
    if (!wpt_is_computed(route_wpt[a - 1])) {
        EXPECT_EQ(to_from.substr(to_from.size() - 3), course);
    }
    // The heading as a pilot writes it, in three digits like the course (the window's
    // " 31" is 031).
    std::string heading = window_cell(COL_MH, a);
    // A heading "31" has two characters, so 3 - 2 = 1 zero goes in front. The min keeps the
    // unsigned subtraction from wrapping on a longer text, and an empty heading stays empty so
    // that it is left out below.
    if (!heading.empty()) heading.insert(0, 3 - std::min<std::size_t>(3, heading.size()), '0');
    std::vector<std::string> figures{ident, course};
    if (!heading.empty()) figures.push_back(heading);
    for (std::string f : {window_cell(COL_GS, a), window_cell(COL_DIST, a), window_cell(COL_ETE, a),
                          window_cell(COL_FUEL, a)})
        figures.push_back(f);
    return figures;
}

// True when a line of the text starts with the row's identifier and holds its figures
// as words in order.
bool has_row(const std::vector<std::string>& lines, const std::vector<std::string>& figures) {
    // A line that begins with the right identifier but lacks a figure does not end the search, as
    // the same name may start another line of the page.
    for (const std::string& line : lines) {
        std::istringstream words(line);
        std::string word;
        if (!(words >> word) || word != figures[0]) continue;
        std::size_t k = 1;
        // Words that match nothing are passed over, so other columns may stand between the
        // figures: 031 then 95 is found in "SFO 031 x 95", but not in "SFO 95 031". The test on k
        // comes first, so a row with only an identifier matches at once.
        while (k < figures.size() && words >> word)
            if (word == figures[k]) ++k;
        if (k == figures.size()) return true;
    }
    return false;
}

// Each test starts with the same route already entered, from KSFO to KPRB at 6500 ft. The tests
// below expect these values in the PDF text and give routex the same altitude.
class KneeboardTest : public EntryTest {
  protected:
    void SetUp() override {
        EntryTest::SetUp();
        operating_altitude = 6500;
        lines({"KSFO", "SFO", "V25", "PRB", "KPRB", ""});
        test_common::enter_route();
        // Four fixes are typed, so five points means that at least one more was added to them, by
        // the airway or as a computed point.
        ASSERT_GE(route_count, 5);
    }
    // Writes the log into the test's temporary directory and returns its path even when writing
    // failed; the failure is recorded with the error text.
    std::string pdf(const std::string& name, const kneeboard_options& options = {}) {
        std::string path = dir.file(name), error;
        EXPECT_TRUE(kneeboard_write(options, path, error)) << error;
        return path;
    }
    test_common::temp_dir dir{"kneeboard"};
};

}  // namespace

TEST_F(KneeboardTest, EveryCheckpointRowHoldsTheRouteWindowFigures) {
    if (!have_poppler()) GTEST_SKIP() << "pdftotext, pdfinfo or pdftoppm (poppler-utils) missing";
    const std::string path = pdf("log.pdf");
    // The -layout option keeps a table row on one line of text, which has_row relies on. Only page
    // 1 is read here.
    const std::vector<std::string> lines =
        split(output_of("pdftotext -layout -f 1 -l 1 " + path + " -"));
    bool toc = false, tod = false;
    for (int a = 0; a < route_count; ++a) {
        std::vector<std::string> figures = row_figures(a);
        // An empty figure could never equal a word read from the page, so it is caught here with
        // its row number instead of showing up as a missing row.
        for (const std::string& f : figures) ASSERT_FALSE(f.empty()) << "row " << a;
        EXPECT_TRUE(has_row(lines, figures))
            << "row " << a << ": " << figures[0] << " " << (figures.size() > 1 ? figures[1] : "");
        toc |= figures[0] == "TOC";
        tod |= figures[0] == "TOD";
    }
    EXPECT_TRUE(toc && tod);
    // Read again without a page range, so the labels may stand on any page.
    const std::string text = output_of("pdftotext " + path + " -");
    for (const char* expected :
         {"Departure: KSFO", "Destination: KPRB", "Cruise 6500 ft", "C172", "Data cycle",
          "Winds:", "Total", "Fuel:", "Route chart", "Vertical profile", "MEA"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
}

TEST_F(KneeboardTest, PaperSizesAndEveryPageRendered) {
    if (!have_poppler()) GTEST_SKIP() << "pdftotext, pdfinfo or pdftoppm (poppler-utils) missing";
    struct paper_case {
        const char* name;
        const char* size;  // as pdfinfo gives it
    };
    // The empty name leaves the options at their default paper, 396 x 612 points, which is 5.5 x
    // 8.5 inches at 72 points to the inch.
    for (const paper_case& c :
         {paper_case{"", "396 x 612 pts"}, paper_case{"a5", "419.53 x 595.28 pts"},
          paper_case{"Letter", "612 x 792 pts (letter)"},
          paper_case{"a4", "595.28 x 841.89 pts (A4)"}}) {
        kneeboard_options options;
        if (*c.name) {
            ASSERT_TRUE(kneeboard_paper_of(c.name, options.paper)) << c.name;
        }
        const std::string path = pdf(std::string("log_") + c.name + ".pdf", options);
        const std::string info = output_of("pdfinfo " + path);
        EXPECT_NE(info.find(c.size), std::string::npos) << c.name << "\n" << info;
        // The line feed is part of the search, so a count such as 20 does not pass for 2.
        EXPECT_NE(info.find("Pages:           2\n"), std::string::npos) << info;
        const std::string prefix = dir.file(std::string("page_") + c.name);
        output_of("pdftoppm -r 60 -png " + path + " " + prefix);
        EXPECT_TRUE(std::filesystem::exists(prefix + "-1.png")) << c.name;
        EXPECT_TRUE(std::filesystem::exists(prefix + "-2.png")) << c.name;
    }
    kneeboard_paper paper;
    EXPECT_FALSE(kneeboard_paper_of("legal", paper));
}

TEST_F(KneeboardTest, ExtraPageContentDrawsInTheFreeAreaBelowTheProfile) {
    if (!have_poppler()) GTEST_SKIP() << "poppler-utils missing";
    struct seen {
        int calls = 0;
        kneeboard_area area{};
    } s;
    kneeboard_extra extra;
    extra.context = &s;
    // The lambda captures nothing; what it sees goes back to the test through the context pointer.
    // Both s and extra must therefore live until pdf() has returned.
    extra.draw = [](cairo_t* cr, const kneeboard_area& free, const kneeboard_area&, void* context) {
        auto* p = static_cast<seen*>(context);
        ++p->calls;
        p->area = free;
        cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                               CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, 8);
        // Cairo places text by its baseline, with y growing downwards: 10 points below the top
        // edge leaves room for letters of size 8 inside the area.
        cairo_move_to(cr, free.x, free.y + 10);
        cairo_show_text(cr, "Weight and balance here");
    };
    kneeboard_options options;
    options.extra = &extra;
    const std::string path = pdf("hook.pdf", options);
    EXPECT_EQ(s.calls, 1);
    EXPECT_GT(s.area.width, 300);
    EXPECT_GT(s.area.height, 20);
    // 612 is the height of the default page in points, so the free area must end on the page.
    EXPECT_LE(s.area.y + s.area.height, 612);
    const std::string page2 = output_of("pdftotext -f 2 -l 2 " + path + " -");
    EXPECT_NE(page2.find("Weight and balance here"), std::string::npos) << page2;
}

TEST_F(KneeboardTest, RoutexExportsTheSameLogAndRefusesBadLines) {
    if (!have_poppler()) GTEST_SKIP() << "poppler-utils missing";
    program_run::temp_dir run_dir("routex_pdf");
    // The route in memory is saved and exported by a separate program, so row_figures in this
    // process can still say what its PDF must show. The aircraft and altitude in env have to match
    // the fixture's.
    ASSERT_EQ(route_file_save(run_dir.file("KPRB.ROU"), route_wpt, route_count), RF_OK);
    const std::vector<std::string> env = {"AIRCRAFT=C172", "ALTITUDE=6500"};
    auto r = program_run::run("routex", run_dir.path(),
                              {"export", "--format", "pdf", "--paper", "a4", "KPRB.ROU", "out.pdf"},
                              "", test_common::sample_db_dir, -1, env);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("routex: wrote out.pdf"), std::string::npos) << r.out;
    const std::string path = run_dir.file("out.pdf");
    EXPECT_NE(output_of("pdfinfo " + path).find("(A4)"), std::string::npos);
    const std::vector<std::string> lines =
        split(output_of("pdftotext -layout -f 1 -l 1 " + path + " -"));
    for (int a = 0; a < route_count; ++a)
        EXPECT_TRUE(has_row(lines, row_figures(a))) << "row " << a;
    // The C172 has a weight-and-balance file: its table and envelope follow the chart.
    const std::string wb_page = output_of("pdftotext -layout -f 3 -l 3 " + path + " -");
    for (const char* expected : {"Weight and balance", "Ramp", "Takeoff", "Landing", "Weight (lb)"})
        EXPECT_NE(wb_page.find(expected), std::string::npos) << expected << "\n" << wb_page;

    struct refusal {
        std::vector<std::string> args;
        int status;
    };
    // A wrong command line, here an unknown paper or no output name, gives status 2; a route file
    // that does not exist gives 1.
    for (const refusal& c : {
             refusal{{"export", "--format", "pdf", "--paper", "legal", "KPRB.ROU", "x.pdf"}, 2},
             refusal{{"export", "--format", "pdf", "KPRB.ROU"}, 2},
             refusal{{"export", "--format", "pdf", "NONE.ROU", "x.pdf"}, 1},
         }) {
        auto bad = program_run::run("routex", run_dir.path(), c.args, "",
                                    test_common::sample_db_dir, -1, env);
        EXPECT_EQ(bad.status, c.status) << c.args[c.args.size() - 2] << bad.err;
        EXPECT_FALSE(std::filesystem::exists(run_dir.file("x.pdf")));
    }
}

TEST_F(KneeboardTest, AFileThatCannotBeWrittenIsReportedAndTheOldOneKept) {
    // A directory that is not empty stands where the PDF should go, so the name can be neither
    // opened for writing nor replaced by a renamed file, whatever the user's permissions.
    std::filesystem::create_directories(dir.file("log.pdf") + "/kept");
    std::string error;
    EXPECT_FALSE(kneeboard_write({}, dir.file("log.pdf"), error));
    EXPECT_NE(error.find("log.pdf"), std::string::npos) << error;
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("log.pdf") + "/kept"));
    // With no route there is nothing to print: the call must fail and leave no partial PDF in
    // bytes.
    route_reset();
    std::string bytes;
    EXPECT_FALSE(kneeboard_pdf({}, bytes, error));
    EXPECT_TRUE(bytes.empty());
}

// The planner's commands, headless, in a directory of their own: "Print to PDF" and its
// paper, "Vertical profile".
TEST_F(KneeboardTest, PrintToPdfAndTheProfileCommand) {
    // The commands write to names relative to the current directory. That directory belongs to the
    // whole process, so it is put back at the end for the tests that follow.
    const std::filesystem::path old_dir = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    // A paper set in the caller's environment would otherwise replace the half-letter default
    // expected below.
    unsetenv("KNEEBOARD_PAPER");
    EXPECT_EQ(print_to_pdf(), CMD_UNCHANGED);
    EXPECT_TRUE(shows("Navigation log written to kneeboard.pdf (half-letter)")) << screen();
    EXPECT_TRUE(std::filesystem::exists(dir.file(KNEEBOARD_PDF)));

    // The first PDF is removed so that its absence after the refused paper shows that nothing was
    // written.
    std::filesystem::remove(dir.file(KNEEBOARD_PDF));
    setenv("KNEEBOARD_PAPER", "legal", 1);
    EXPECT_EQ(box_after(cmd_print_to_pdf).rfind("KNEEBOARD_PAPER: not half-letter", 0), 0u)
        << screen();
    EXPECT_FALSE(std::filesystem::exists(dir.file(KNEEBOARD_PDF)));
    unsetenv("KNEEBOARD_PAPER");
    fresh_screen();

    // The profile stays up until a key is pressed; the scripted x supplies it, and an empty script
    // afterwards shows that it was taken.
    key_script({'x'});
    EXPECT_EQ(profile_chart(), CMD_UNCHANGED);
    EXPECT_EQ(key_script_left(), 0u);
    EXPECT_TRUE(std::filesystem::exists(dir.file(CHART_PROFILE_PNG)));
    std::filesystem::current_path(old_dir);
}
