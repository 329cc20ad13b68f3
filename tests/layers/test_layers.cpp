// The folders are layers: a source file includes headers of its own folder and of the
// folders below it, never of one above, so no two folders include each other, directly
// or round a circle. This test reads every #include of the program sources.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Bottom to top. Every utilities/<name> folder stands at the top, beside the others.
const std::vector<std::string> LAYERS = {
    "platform",
    "platform/terminal",
    "platform/graphics",
    "geo",
    "navdb",
    "net",
    "planner/state",
    "planner/flight",
    "planner/routing",
    "planner/exchange",
    "planner/screen",
    "planner/dbmaint",
    "planner/route",
    "planner/output",
    "planner/commands",
    "planner/shell",
    "utilities",
};
constexpr int UTILITY_RANK = 1000;

// The rank of a folder relative to the source root, or -1 for one the table lacks.
int rank_of(const std::string& folder) {
    for (size_t i = 0; i < LAYERS.size(); ++i)
        if (LAYERS[i] == folder) return int(i);
    if (folder.rfind("utilities/", 0) == 0 && folder.find('/', 10) == std::string::npos)
        return UTILITY_RANK;
    return -1;
}

bool program_source(const fs::path& relative) {
    static const char* const outside[] = {"tests", "bench", "fuzz", "data", "build", "scripts"};
    std::string top = relative.begin()->string();
    if (top.empty() || top[0] == '.') return false;
    for (const char* name : outside)
        if (top == name) return false;
    auto ext = relative.extension();
    return relative.has_parent_path() && (ext == ".h" || ext == ".cpp");
}

struct include_edge {
    std::string file, included;
};

// Every quoted include of every program source, as (file, included) paths.
std::vector<include_edge> program_includes() {
    const fs::path root = ZELM_SOURCE_DIR;
    const std::regex include_line(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<include_edge> edges;
    for (auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        fs::path relative = fs::relative(entry.path(), root);
        if (!program_source(relative)) continue;
        std::ifstream in(entry.path());
        std::string line;
        std::smatch m;
        while (std::getline(in, line))
            if (std::regex_search(line, m, include_line))
                edges.push_back({relative.string(), m[1].str()});
    }
    return edges;
}

std::string folder_of(const std::string& path) {
    return fs::path(path).parent_path().string();
}

}  // namespace

TEST(Layers, EveryProgramFolderHasARank) {
    for (const auto& edge : program_includes())
        EXPECT_NE(rank_of(folder_of(edge.file)), -1)
            << folder_of(edge.file) << " is no layer: add it to LAYERS in its place";
}

TEST(Layers, NoIncludeGoesUpOrSideways) {
    auto edges = program_includes();
    ASSERT_GT(edges.size(), 100u);
    for (const auto& edge : edges) {
        std::string from = folder_of(edge.file), to = folder_of(edge.included);
        if (from == to) continue;
        int from_rank = rank_of(from), to_rank = rank_of(to);
        if (from_rank == -1) continue;  // reported by the test above
        EXPECT_NE(to_rank, -1) << edge.file << " includes " << edge.included
                               << ", which is in no layer";
        EXPECT_LT(to_rank, from_rank) << edge.file << " includes " << edge.included << " (" << to
                                      << " is not below " << from << ")";
    }
}

TEST(Layers, RankRules) {
    // The table itself: the utilities stand above the planner, and each program is its
    // own folder at the top.
    EXPECT_LT(rank_of("platform"), rank_of("platform/terminal"));
    EXPECT_LT(rank_of("navdb"), rank_of("planner/state"));
    EXPECT_LT(rank_of("planner/shell"), rank_of("utilities/navindex"));
    EXPECT_EQ(rank_of("utilities/navindex"), rank_of("utilities/wptload"));
    EXPECT_EQ(rank_of("utilities/navimport/extra"), -1);
    EXPECT_EQ(rank_of("planner"), -1);
}
