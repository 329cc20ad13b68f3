// The folders are layers: a source file includes headers of its own folder and of the
// folders below it, never of one above, so no two folders include each other, directly
// or round a circle. This test reads every #include of the program sources, and the
// link graph of the build (each target's folder and the targets it links, written by
// tests/CMakeLists.txt): a library links only layers below its own, and none whose
// headers its folder does not include.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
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
    "formats",
    "planner/state",
    "planner/fixes",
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

// One line of the link graph: a target of the program, the folder of its sources, and
// the names it links directly (outside libraries among them).
struct link_node {
    std::string target, folder;
    std::vector<std::string> links;
};

std::map<std::string, link_node> link_graph() {
    std::map<std::string, link_node> graph;
    std::ifstream in(ZELM_LINK_GRAPH);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        link_node node;
        if (!(words >> node.target >> node.folder)) continue;
        for (std::string name; words >> name;) node.links.push_back(name);
        graph[node.target] = node;
    }
    return graph;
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

TEST(Layers, NoLibraryLinksALayerAbove) {
    auto graph = link_graph();
    ASSERT_TRUE(graph.count("planner_shell") && graph.count("navdb") && graph.count("routex"))
        << "the link graph " << ZELM_LINK_GRAPH << " lacks the program's targets";
    // The folders whose headers each folder's sources include.
    std::map<std::string, std::set<std::string>> includes;
    for (const auto& edge : program_includes())
        includes[folder_of(edge.file)].insert(folder_of(edge.included));
    // A program of utilities/ also uses what the headers shared by the utilities include.
    for (auto& [folder, used] : includes)
        if (rank_of(folder) == UTILITY_RANK && used.count("utilities"))
            used.insert(includes["utilities"].begin(), includes["utilities"].end());
    for (const auto& [target, node] : graph) {
        const int rank = rank_of(node.folder);
        EXPECT_NE(rank, -1) << target << " is built from " << node.folder << ", which is no layer";
        for (const std::string& name : node.links) {
            auto linked = graph.find(name);
            if (linked == graph.end()) continue;  // an outside library
            const std::string& to = linked->second.folder;
            if (to != node.folder) {
                EXPECT_LT(rank_of(to), rank) << target << " (" << node.folder << ") links " << name
                                             << " (" << to << "), which is not below it";
            }
            EXPECT_TRUE(to == node.folder || includes[node.folder].count(to))
                << target << " links " << name << " but " << node.folder << " includes nothing of "
                << to;
        }
    }
}

TEST(Layers, NoUtilityLinksARouter) {
    // What a program links in the end: its libraries and theirs.
    auto graph = link_graph();
    auto closure = [&](const std::string& target) {
        std::set<std::string> seen;
        std::vector<std::string> todo{target};
        while (!todo.empty()) {
            std::string t = todo.back();
            todo.pop_back();
            auto it = graph.find(t);
            if (it == graph.end() || !seen.insert(t).second) continue;
            for (const auto& name : it->second.links) todo.push_back(name);
        }
        return seen;
    };
    for (const auto& [target, node] : graph) {
        if (rank_of(node.folder) != UTILITY_RANK) continue;
        auto all = closure(target);
        EXPECT_FALSE(all.count("planner_routing")) << target << " links the routers";
        if (target == "routex") continue;  // the planner's navigation log and kneeboard
        for (const auto& name : all)
            EXPECT_NE(name.rfind("planner_", 0), 0u) << target << " links " << name;
    }
}

TEST(Layers, RankRules) {
    // The table itself: the utilities stand above the planner, and each program is its
    // own folder at the top.
    EXPECT_LT(rank_of("platform"), rank_of("platform/terminal"));
    EXPECT_LT(rank_of("navdb"), rank_of("formats"));
    EXPECT_LT(rank_of("formats"), rank_of("planner/state"));
    EXPECT_LT(rank_of("planner/fixes"), rank_of("planner/screen"));
    EXPECT_LT(rank_of("planner/shell"), rank_of("utilities/navindex"));
    EXPECT_EQ(rank_of("utilities/navindex"), rank_of("utilities/wptload"));
    EXPECT_EQ(rank_of("utilities/navimport/extra"), -1);
    EXPECT_EQ(rank_of("planner"), -1);
}
