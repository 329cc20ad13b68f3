// The environment a terminal start-up reads: a size no terminal has in COLUMNS or LINES
// is named as the reason, and an unknown TERM names the type.
#include <gtest/gtest.h>

#include <string>

#include "tests/terminal/tmux_session.h"

namespace {

class TerminalEnvironment : public TmuxSession {};

TEST_F(TerminalEnvironment, AbsurdSizesAndUnknownTypesAreNamed) {
    const struct {
        const char* env;
        const char* message;
    } cases[] = {
        {"COLUMNS=99999999 ", "zelm: COLUMNS=99999999 is larger than any terminal"},
        {"LINES=1000000 ", "zelm: LINES=1000000 is larger than any terminal"},
        {"TERM=no-such-terminal ",
         "zelm: the terminal type in TERM (no-such-terminal) is not known."},
    };
    start(100, 30);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.env);
        type("clear; ");
        type(c.env);
        run_zelm();
        EXPECT_EQ(wait_exit_status(), 1) << dump(last_screen);
        const std::string all = dump(screen());
        EXPECT_NE(all.find(c.message), std::string::npos) << all;
        if (std::string(c.env).rfind("TERM", 0) != 0) {
            EXPECT_EQ(all.find("TERM"), std::string::npos) << all;
        }
    }
}

}  // namespace
