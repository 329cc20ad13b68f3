// VOR routing of real legs of the sample database: each chain found is a path of the
// candidate graph whose every edge obeys the rules, and no path of that graph is
// shorter.
#include <cstdio>

#include "tests/routing/vor_routing_fixture.h"

namespace {

struct leg_case {
    const char* name;
    const char* from;
    const char* to;
    uint16_t altitude;
    bool use_maa;
    bool use_vors;  // "Use VOR's f/autoroute": direct legs between navaids
    bool found;     // a chain exists
};

const leg_case LEG_CASES[] = {
    {"victor_airway_9000", "SFO", "SNS", 9000, true, false, true},
    {"above_maa", "SFO", "SNS", 19000, true, false, false},
    {"above_maa_without_maa", "SFO", "SNS", 19000, false, false, true},
    {"airport_start", "KSFO", "SNS", 9000, true, false, true},
    {"sfo_las", "SFO", "LAS", 9000, true, false, true},
    {"sfo_las_no_jet_routes", "SFO", "LAS", 24000, true, false, false},
    {"sfo_las_high_direct", "SFO", "LAS", 24000, true, true, true},
    {"sfo_las_direct_legs", "SFO", "LAS", 9000, true, true, true},
    {"airport_to_airport", "KOAK", "KLAS", 11000, true, false, true},
};

class SampleLegs : public VorRouting, public ::testing::WithParamInterface<leg_case> {};

TEST_P(SampleLegs, ChainIsTheShortestPathOfTheCandidateGraph) {
    const leg_case& c = GetParam();
    route_of({c.from, c.to});
    operating_altitude = c.altitude;
    config_.autoroute_use_maa = c.use_maa;
    config_.ar_use_vors = c.use_vors;
    const int16_t result = search();
    candidate_graph graph(state_);
    const double best = graph.shortest();
    if (!c.found) {
        EXPECT_EQ(result, VOR_NO_PATH);
        EXPECT_TRUE(std::isinf(best)) << best;
        return;
    }
    ASSERT_EQ(result, VOR_OK);
    // Walk the chain through the model: every step is one of its edges.
    const std::vector<int16_t> chain = path();
    ASSERT_GE(chain.size(), 2u);
    EXPECT_EQ(chain.front(), 0);
    double length = 0;
    int from = 0;
    std::string shown = c.from;
    for (std::size_t k = 1; k < chain.size(); ++k) {
        const vor_vertex& v = vertices_[chain[k]];
        const int to = chain[k] == 1 ? 1 : graph.node_of_ptr(v.rec_ptr);
        ASSERT_GE(to, 0) << "vertex " << chain[k] << " is no node of the graph";
        const candidate_graph::edge* e = graph.find_edge(from, to, std::string(v.airway, 6));
        ASSERT_NE(e, nullptr) << "no such edge into vertex " << chain[k];
        EXPECT_EQ(std::string(v.airway, 6), e->airway);
        EXPECT_EQ(v.mea, e->mea);
        if (e->mea > 0) {
            EXPECT_LE(e->mea * 100, c.altitude);
        }
        length += e->length;
        from = to;
        nav_record rec{};
        if (v.rec_ptr >= 0 && ap_read_ptr(rec, v.rec_ptr) == 0)
            shown += " " + trimmed(v.airway, 6) + " " + trimmed(rec.ident, 5);
    }
    EXPECT_NEAR(vertices_[1].cost, length, 0.01);
    // An airway into the destination is flown where a direct leg from the same fix
    // would save less than a mile (airway lengths are whole miles).
    const int last =
        chain.size() > 2 ? graph.node_of_ptr(vertices_[chain[chain.size() - 2]].rec_ptr) : 0;
    const bool airway_in = std::string(vertices_[1].airway, 6) != "D->   " &&
                           graph.find_edge(chain.size() > 2 ? last : 0, 1, "D->   ") != nullptr;
    EXPECT_NEAR(length, best, airway_in ? 1.0 : 0.01) << shown;
    EXPECT_GE(length, best - 0.01) << shown;
    std::printf("%s: %s (%.1f nm, %d vertices)\n", c.name, shown.c_str(), length,
                int(state_.count));
}

INSTANTIATE_TEST_SUITE_P(Legs, SampleLegs, ::testing::ValuesIn(LEG_CASES),
                         [](const auto& test_info) { return std::string(test_info.param.name); });

}  // namespace
