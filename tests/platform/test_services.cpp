// Video services, far memory, files, outside programs, printer and exits.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/clock.h"
#include "platform/cp437.h"
#include "platform/fatal.h"
#include "platform/files.h"
#include "platform/memory.h"
#include "platform/printer.h"
#include "platform/process.h"
#include "platform/terminal/terminal.h"
#include "platform/terminal/video.h"
#include "platform/text_escape.h"
#include "tests/common/temp_dir.h"

namespace {

using test_common::read_file;

// Each row of the screen filled with its own letter.
void fill_rows() {
    // Row r holds the letter 'A' + r in every column, so row 2 reads C and row 24 reads Y. Any
    // letter read back later tells which row its cell came from, which is how the scroll tests
    // trace movement.
    for (int r = 0; r < SCREEN_ROWS; ++r)
        for (int c = 0; c < SCREEN_COLS; ++c)
            video_cells[r * SCREEN_COLS + c] = make_cell(static_cast<uint8_t>('A' + r), 0x07);
}

}  // namespace

TEST(Video, ScrollMovesOnlyTheRectangle) {
    video_reset();
    fill_rows();
    // The arguments are line count, fill attribute, then top, left, bottom and right, with both
    // corners inside the rectangle. Rows 2 to 5 move up one: row 2 takes D from row 3, row 4 takes
    // F, and the vacated row 5 becomes spaces in attribute 0x1E.
    video_scroll_up(1, 0x1E, 2, 10, 5, 19);
    EXPECT_EQ(screen_text(10, 2, 10), "DDDDDDDDDD");
    EXPECT_EQ(screen_text(10, 4, 10), "FFFFFFFFFF");
    EXPECT_EQ(screen_text(10, 5, 10), "          ");
    EXPECT_EQ(screen_attr(10, 5), 0x1E);
    // Columns 9 and 20 border the rectangle's 10 to 19, and rows 1 and 6 border its 2 to 5, so an
    // off-by-one at any edge changes one of these letters.
    EXPECT_EQ(screen_text(9, 2, 1) + screen_text(20, 2, 1), "CC");  // outside untouched
    EXPECT_EQ(screen_text(10, 1, 1) + screen_text(10, 6, 1), "BG");

    fill_rows();
    // The screen was refilled because the first scroll had already shifted letters. Moving down
    // two puts C and D from rows 2 and 3 into rows 4 and 5 and blanks the two rows on top.
    video_scroll_down(2, 0x07, 2, 10, 5, 19);
    EXPECT_EQ(screen_text(10, 2, 2), "  ");
    EXPECT_EQ(screen_text(10, 3, 2), "  ");
    EXPECT_EQ(screen_text(10, 4, 2), "CC");
    EXPECT_EQ(screen_text(10, 5, 2), "DD");

    // Zero lines blank the rectangle; one reaching past the screen is clipped to it.
    fill_rows();
    video_scroll_up(0, 0x07, 23, 78, 30, 90);
    // Column 77 lies just left of the rectangle and keeps its letter ('A' + 23 is X); columns 78
    // and 79 are blanked, and the part beyond column 79 and row 24 is dropped.
    EXPECT_EQ(screen_text(77, 23, 3), "X  ");
    EXPECT_EQ(screen_text(77, 24, 3), "Y  ");
}

TEST(Video, BellIsCountedAndModesAreKept) {
    video_reset();
    video_bell();
    video_bell();
    EXPECT_EQ(video_bell_count(), 2u);
    video_set_mode(VIDEO_MODE_MONO);
    EXPECT_EQ(video_mode(), 7);
    // Mode 5 is not accepted and leaves the mono mode, 7, in force; only the reset goes back to
    // mode 3 and blank cells.
    video_set_mode(5);
    EXPECT_EQ(video_mode(), 7);
    video_reset();
    EXPECT_EQ(video_mode(), 3);
    EXPECT_EQ(video_cells[0], BLANK_CELL);
}

TEST(Screen, ReadBackAsTextAndUtf8) {
    video_reset();
    const uint8_t row[] = {0xC9, 0xCD, 'Z', 0xB0, 0x00, 0x82};
    for (int i = 0; i < 6; ++i) video_cells[i] = make_cell(row[i], 0x1B);
    // The row contains a zero byte, so the expected string is built with an explicit length;
    // screen_text hands back the raw cell bytes, zero included.
    EXPECT_EQ(screen_text(0, 0, 6), std::string(reinterpret_cast<const char*>(row), 6));
    // The 13 is a count of UTF-8 bytes, not columns: 3 + 3 + 1 + 3 for the first four characters,
    // 1 for the zero cell shown as a space, and 2 for é.
    EXPECT_EQ(screen_row_utf8(0).substr(0, 13), "╔═Z░ é");
    EXPECT_EQ(screen_attr(3, 0), 0x1B);
    EXPECT_EQ(screen_row_text(24).size(), 80u);
    // Codes 0 and 0x20 are left out. The other 254 must survive the round trip, so no two of them
    // may share a Unicode character.
    for (int c = 1; c < 256; ++c)
        if (c != 0x20) {
            EXPECT_EQ(unicode_to_cp437(cp437_to_unicode(uint8_t(c))), c) << c;
        }
}

TEST(FarMemory, BlocksCountAgainstTheBudget) {
    far_set_free(FAR_MEMORY_BUDGET);
    EXPECT_EQ(far_free_bytes(), 4194304u);
    void* a = far_alloc(1000);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(static_cast<unsigned char*>(a)[999], 0);
    EXPECT_EQ(far_free_bytes(), 4194304u - 1000);
    // With 1000 bytes taken, a request for the full budget must fail. The count returning to
    // 4194304 after the frees shows that neither the refused request nor freeing null altered it.
    EXPECT_EQ(far_alloc(4194304u), nullptr);  // more than is left
    far_free(a);
    far_free(nullptr);
    EXPECT_EQ(far_free_bytes(), 4194304u);
}

TEST(Files, ReadingFindsANameInAnyCase) {
    test_common::temp_dir tmp("platform");
    std::string dir = tmp.path() + "/";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is opened for reading.
    std::ofstream(dir + "AIRFILE.DAT") << "data";
    std::FILE* f = file_open((dir + "airfile.dat").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    char buf[5] = {};
    EXPECT_EQ(std::fread(buf, 1, 4, f), 4u);
    EXPECT_STREQ(buf, "data");
    std::fclose(f);
    EXPECT_EQ(file_resolve(dir + "AirFile.Dat"), dir + "AIRFILE.DAT");
    EXPECT_EQ(file_resolve(dir + "missing.dat"), dir + "missing.dat");
    EXPECT_EQ(file_open((dir + "missing.dat").c_str(), "rb"), nullptr);
    // Writing uses the name as given.
    f = file_open((dir + "airfile.dat").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    struct stat st;
    // On a case-sensitive file system this succeeds only if the write created a second, lower-case
    // file instead of reusing AIRFILE.DAT.
    EXPECT_EQ(::stat((dir + "airfile.dat").c_str(), &st), 0);
}

// A replaced file keeps its permissions but never the set-user-ID or set-group-ID bit:
// whoever handed the file over cannot have it come back as a program that runs as them.
TEST(Files, ReplacementDropsTheSetIdBits) {
    test_common::temp_dir tmp("platform");
    const std::string path = tmp.path() + "/plan";
    std::ofstream(path) << "old";
    // The mode is set after the text is written, since writing to a file can clear its set-ID
    // bits. 06755 is both of those bits on top of 0755.
    ASSERT_EQ(::chmod(path.c_str(), 06755), 0);
    std::string error;
    ASSERT_TRUE(file_replace(path, "new", &error)) << error;
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0755u);
}

// A file read whole: only a regular one, within its limit, and Ctrl-C stops it.
TEST(Files, ReadAllTakesRegularFilesWithinTheLimit) {
    test_common::temp_dir tmp("platform");
    std::ofstream(tmp.file("plan")) << "KSFO KSNS\n";
    // Nothing ever writes to this pipe, so a plain blocking open for reading would hang the test
    // instead of giving ESPIPE.
    ASSERT_EQ(::mkfifo(tmp.file("fifo").c_str(), 0600), 0);
    const volatile std::sig_atomic_t calm = 0, stopped = 1;
    const struct {
        std::string path;
        std::size_t limit;
        const volatile std::sig_atomic_t* stop;
        int result;
        int error;  // errno after a refusal to open
        std::string bytes;
    } cases[] = {
        {tmp.file("plan"), 100, &calm, FILE_READ_OK, 0, "KSFO KSNS\n"},
        {tmp.file("PLAN"), 100, nullptr, FILE_READ_OK, 0, "KSFO KSNS\n"},  // any case
        {tmp.file("plan"), 5, nullptr, FILE_READ_TOO_LARGE, 0, ""},
        {tmp.file("plan"), 100, &stopped, FILE_READ_STOPPED, 0, ""},
        {tmp.file("none"), 100, nullptr, FILE_READ_OPEN, ENOENT, ""},
        {tmp.path(), 100, nullptr, FILE_READ_OPEN, EISDIR, ""},
        {tmp.file("fifo"), 100, nullptr, FILE_READ_OPEN, ESPIPE, ""},
    };
    for (const auto& c : cases) {
        // Stale content shows that the output is replaced on success and emptied on every kind of
        // failure.
        std::string bytes = "left over";
        errno = 0;
        EXPECT_EQ(file_read_all(c.path, c.limit, bytes, c.stop), c.result) << c.path;
        // errno is compared only for refused opens, as its value after other results is not
        // specified.
        if (c.error != 0) {
            EXPECT_EQ(errno, c.error) << c.path;
        }
        EXPECT_EQ(bytes, c.bytes) << c.path;
    }
}

TEST(TextEscape, ControlCharactersBecomeHexEscapes) {
    const struct {
        std::string in;
        // The limit counts bytes kept before the dots, which are added only when something was
        // cut: ABCD at limit 4 stays whole.
        std::size_t max;
        const char* out;
    } cases[] = {
        {"SFO OAK", std::string::npos, "SFO OAK"},
        {"SFO \x1b]0;X\x07 OAK", std::string::npos, "SFO \\x1B]0;X\\x07 OAK"},
        {"a\nb\rc\x7f", std::string::npos, "a\\x0Ab\\x0Dc\\x7F"},
        {"\xc2\x9b"
         "2J",
         std::string::npos, "\\xC2\\x9B2J"},                          // C1 CSI in UTF-8
        {"caf\xc3\xa9 \x82", std::string::npos, "caf\xc3\xa9 \x82"},  // text of any code page
        {std::string(1, '\0') + "x", std::string::npos, "\\x00x"},
        {"ABCDEFGH", 4, "ABCD..."},
        {"ab\xc3\xa9", 3, "ab..."},  // never inside a UTF-8 sequence
        {"ABCD", 4, "ABCD"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text_escape(c.in, c.max), c.out) << c.in;
        // The expected answer is derived from the expected text: an escape in it means the input
        // had a control character. The cases with a limit contain none.
        EXPECT_EQ(text_has_controls(c.in),
                  std::string(c.out).find("\\x") != std::string::npos && c.max == std::string::npos)
            << c.in;
    }
}

TEST(TextEscape, LinesKeepTheirEnds) {
    // Only the line feed counts as a line end; a carriage return before it is escaped, and empty
    // lines survive.
    EXPECT_EQ(text_escape_lines("KSFO\x1b[2J\nSFO\r\n\n"), "KSFO\\x1B[2J\nSFO\\x0D\n\n");
    EXPECT_EQ(text_escape_lines("no end"), "no end");
}

TEST(Process, DataArgumentsCannotChangeTheCommand) {
    EXPECT_EQ(shell_quote("KJFK"), "'KJFK'");
    EXPECT_EQ(shell_quote("it's"), "'it'\\''s'");
    test_common::temp_dir tmp("platform");
    std::string out = tmp.file("args");
    // Each data word arrives as one argument, however hostile.
    const char* hostile = "x'; touch pwned; echo '$(id)`id`";
    // printf repeats its format for each argument, so a word split by the shell would show up as
    // extra lines in the file.
    int status = run_program("printf '%s\\n' >" + shell_quote(out), {"KJFK", hostile, "a b"});
    EXPECT_EQ(status, 0);
    EXPECT_EQ(read_file(out), std::string("KJFK\n") + hostile + "\na b\n");
    EXPECT_NE(::access("pwned", F_OK), 0);
    EXPECT_EQ(run_command_line("exit 7"), 7);
}

TEST(Printer, PrintedTextGoesToThePrinterCommand) {
    test_common::temp_dir tmp("platform");
    std::string out = tmp.file("printed");
    ::setenv("PRINTER", ("cat > " + shell_quote(out)).c_str(), 1);
    std::FILE* p = printer_stream();
    ASSERT_NE(p, nullptr);
    std::fputs("NAV LOG\n", p);
    EXPECT_EQ(printer_stream(), p);
    // The output is read only after closing, because text may still sit in the stream's buffer
    // until then. A second close finds no open stream and returns -1.
    EXPECT_EQ(printer_close(), 0);
    EXPECT_EQ(printer_close(), -1);
    EXPECT_EQ(read_file(out), "NAV LOG\n");
    ::unsetenv("PRINTER");
}

TEST(Exit, ThrowsForTestsAfterWritingTheMessage) {
    exit_throw_on(true);
    testing::internal::CaptureStdout();
    try {
        sys_exit(3, "\nbye");
        // Reached only if sys_exit returns, which it must not do even when throwing replaces
        // ending the process.
        FAIL();
    } catch (const program_exit& e) {
        EXPECT_EQ(e.status, 3);
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\nbye");
    exit_throw_on(false);
}

TEST(Clock, FixedTimeAndTicks) {
    clock_fix(86400 + 600);
    EXPECT_EQ(clock_now(), 87000);
    // Zero releases the fixed time, so the next reading must come from the real clock.
    clock_fix(0);
    EXPECT_GT(clock_now(), 1600000000);
    uint32_t t = clock_ticks();
    EXPECT_GE(clock_ticks(), t);
}
