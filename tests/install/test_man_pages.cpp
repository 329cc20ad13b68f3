// Every program the build installs has a manual page, and each page names its program
// and renders without complaint from man's formatter.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The main program is listed by hand; the others come from the folder names directly under
// utilities, so adding a folder there calls for a man/<folder>.1 as well.
std::vector<std::string> installed_programs() {
    std::vector<std::string> names{"zelm"};
    for (const auto& entry : fs::directory_iterator(fs::path(ZELM_SOURCE_DIR) / "utilities"))
        if (entry.is_directory()) names.push_back(entry.path().filename().string());
    return names;
}

std::string read_file(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

TEST(ManPages, EveryProgramHasAPageThatNamesIt) {
    for (const std::string& name : installed_programs()) {
        const fs::path page = fs::path(ZELM_SOURCE_DIR) / "man" / (name + ".1");
        // Stops at the first missing page, since read_file gives empty text for a file it cannot
        // open.
        ASSERT_TRUE(fs::exists(page)) << "no manual page for " << name;
        const std::string text = read_file(page);
        // The heading and the name line must be adjacent: for zelm, ".SH NAME", a newline, then
        // "zelm \- " with roff's escaped dash.
        EXPECT_NE(std::string::npos, text.find(".SH NAME\n" + name + " \\- ")) << page;
        EXPECT_NE(std::string::npos, text.find(".SH SYNOPSIS")) << page;
    }
}

TEST(ManPages, PagesRenderWithoutWarnings) {
    if (std::system("command -v groff > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "groff is not installed: the pages are not rendered";
    for (const std::string& name : installed_programs()) {
        const fs::path page = fs::path(ZELM_SOURCE_DIR) / "man" / (name + ".1");
        // -z drops the formatted page and 2>&1 sends the diagnostics down the pipe, so whatever is
        // read is a complaint.
        const std::string command = "groff -man -Tutf8 -ww -z '" + page.string() + "' 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(nullptr, pipe);
        std::string warnings;
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe) != nullptr) warnings += buffer;
        // pclose gives groff's wait status; warnings alone leave it 0, hence the separate check of
        // the text.
        EXPECT_EQ(0, pclose(pipe)) << page;
        EXPECT_EQ("", warnings) << page;
    }
}
