// printlog.lst carries no control byte of the route: an identifier or name handed over
// in a route file or database reaches the file escaped.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "planner/commands/print_commands.h"
#include "tests/common/temp_dir.h"
#include "tests/route/entry_fixture.h"

namespace {

class OutputEscapeTest : public EntryTest {};

TEST_F(OutputEscapeTest, PrintlogEscapesControlBytesOfTheRoute) {
    lines({"KSFO", "SFO", "KSNS", ""});
    enter_new_route();
    std::memcpy(route_wpt[1].ident, "\x1b]0;X", 5);
    test_common::temp_dir dir("print");
    const std::string here = std::filesystem::current_path();
    ASSERT_EQ(0, chdir(dir.path().c_str()));
    plan_to_file();
    const std::string written = test_common::read_file("printlog.lst");
    ASSERT_EQ(0, chdir(here.c_str()));
    EXPECT_EQ(written.find('\x1b'), std::string::npos) << written;
    EXPECT_NE(written.find("\\x1B]0;X"), std::string::npos) << written;
    EXPECT_NE(written.find('\n'), std::string::npos);  // the lines stay lines
}

}  // namespace
