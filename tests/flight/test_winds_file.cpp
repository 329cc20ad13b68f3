// Reading the bulletin file: a regular file is read whole; what is no regular file, too
// large or stopped by Ctrl-C is refused with the name typed and no text.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>
#include <string>

#include "planner/flight/winds_file.h"
#include "tests/common/temp_dir.h"

namespace {

// Runs winds_file_read on files made in a temporary directory and on /dev/zero, and compares its
// result code, message and text. One table covers accepted files, including an empty one, and the
// refusals; a second test sets the stop flag. The path opened and the name shown are separate
// arguments, and messages carry the shown name. Text must come back empty unless the whole file
// was read.
TEST(WindsFile, ReadsRegularFilesAndRefusesTheRest) {
    test_common::temp_dir dir("winds_file");
    test_common::write_file(dir.file("WINDS.TXT"), "FT  3000\nSFO 2713\n");
    test_common::write_file(dir.file("EMPTY.TXT"), "");
    // One byte above the limit is refused, while the file of exactly WINDS_FILE_MAX bytes below is
    // still read.
    test_common::write_file(dir.file("BIG.TXT"), std::string(WINDS_FILE_MAX + 1, ' '));
    test_common::write_file(dir.file("LIMIT.TXT"), std::string(WINDS_FILE_MAX, ' '));
    ASSERT_EQ(::mkdir(dir.file("SUB.TXT").c_str(), 0755), 0);
    ASSERT_EQ(::mkfifo(dir.file("PIPE.TXT").c_str(), 0644), 0);
    const struct {
        std::string path, shown;
        int result;
        std::string message;
        std::size_t size;
    } cases[] = {
        {dir.file("WINDS.TXT"), "WINDS.TXT", WF_OK, "", 18},
        {dir.file("EMPTY.TXT"), "EMPTY", WF_OK, "", 0},
        {dir.file("LIMIT.TXT"), "LIMIT", WF_OK, "", WINDS_FILE_MAX},
        {dir.file("BIG.TXT"), "BIG", WF_REFUSED, "BIG is larger than 1 MB: no winds aloft forecast",
         0},
        {dir.file("SUB.TXT"), "SUB", WF_REFUSED,
         "Unable to read SUB: is a directory, not a forecast file", 0},
        // A FIFO would block the reader for ever: refused before it is read.
        {dir.file("PIPE.TXT"), "PIPE", WF_REFUSED,
         "Unable to read PIPE: is a FIFO, socket or device, not a forecast file", 0},
        {"/dev/zero", "/dev/zero", WF_REFUSED,
         "Unable to read /dev/zero: is a FIFO, socket or device, not a forecast file", 0},
        {dir.file("NONE.TXT"), "NONE", WF_REFUSED, "Unable to read NONE: No such file or directory",
         0},
    };
    for (const auto& c : cases) {
        // The text starts filled, so a size of 0 proves that a refusal or an empty file clears it.
        std::string text = "left over", message;
        EXPECT_EQ(winds_file_read(c.path, c.shown, text, message), c.result) << c.shown;
        EXPECT_EQ(message, c.message) << c.shown;
        EXPECT_EQ(text.size(), c.size) << c.shown;
    }
}

TEST(WindsFile, CtrlCStopsTheReading) {
    test_common::temp_dir dir("winds_stop");
    test_common::write_file(dir.file("WINDS.TXT"), std::string(200000, 'x'));
    // The flag is up before the call, as if Ctrl-C had already been pressed; this is the type a
    // signal handler may write.
    volatile std::sig_atomic_t stop = 1;
    std::string text, message;
    EXPECT_EQ(winds_file_read(dir.file("WINDS.TXT"), "WINDS.TXT", text, message, stop), WF_STOPPED);
    EXPECT_EQ(message, "Reading WINDS.TXT stopped");
    EXPECT_TRUE(text.empty());
}

}  // namespace
