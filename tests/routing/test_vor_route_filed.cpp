// Routes a pilot would file: a VOR destination met by airway is flown to directly
// instead of past it and back, airways sharing segments keep their labels, and coast
// to coast on the conterminous United States fits the route table with the MEA of every
// stripped leg kept. The conterminous database is built from the published data once
// (as the benchmarks do); without the data those cases skip.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/bench_navdata.h"
#include "tests/routing/vor_routing_fixture.h"

namespace {

class FiledRoutes : public VorRouting {
  protected:
    // Searches and constructs the leg of a two-point route at `altitude`: the result
    // of the search, the chain found (before any stripping) in `chain_`.
    int16_t route(const char* from, const char* to, uint16_t altitude) {
        operating_altitude = altitude;
        route_of({from, to});
        const int16_t found = search();
        if (found != VOR_OK) return found;
        chain_ = vor_route_chain(state_);
        int32_t inserted = 0;
        return vor_route_construct(state_, &inserted);
    }

    static double flown() {
        route_recompute_legs();
        double nm = 0;
        for (int i = 0; i + 1 < route_count; ++i) nm += route_wpt[i].distance;
        return nm;
    }

    // The largest turn between two legs of the route, degrees.
    static double largest_turn() {
        double worst = 0;
        for (int i = 1; i + 1 < route_count; ++i) {
            double turn = std::fabs(route_wpt[i].true_course - route_wpt[i - 1].true_course);
            if (turn > 180) turn = 360 - turn;
            worst = std::max(worst, turn);
        }
        return worst;
    }

    static std::string shown() {
        std::string s;
        for (int i = 0; i < route_count; ++i)
            s += trimmed(route_wpt[i].via, 6) + " " + trimmed(route_wpt[i].ident, 5) + " ";
        return s;
    }

    std::vector<vor_chain_fix> chain_;
};

TEST_F(FiledRoutes, VorDestinationIsReachedDirectNotPassed) {
    // Today's airway flies past LAS and back: 514 nm against 353 direct.
    ASSERT_EQ(route("OAK", "LAS", 25000), VOR_OK);
    EXPECT_LT(flown(), 400.0) << shown();
    std::printf("OAK LAS 25000: %s(%.0f nm)\n", shown().c_str(), flown());
    // KSFO KLAS ended BTY-BLD with a turn of 173 degrees back.
    ASSERT_EQ(route("KSFO", "KLAS", 24000), VOR_OK);
    EXPECT_LT(largest_turn(), 120.0) << shown();
    std::printf("KSFO KLAS 24000: %s(%.0f nm)\n", shown().c_str(), flown());
}

TEST_F(FiledRoutes, SharedSegmentsKeepTheAirwayFlown) {
    // V165 and V459 share segments north of Oceanside: the labels took turns.
    ASSERT_EQ(route("KSAN", "KRNO", 16000), VOR_OK);
    std::printf("KSAN KRNO 16000: %s\n", shown().c_str());
    std::map<std::string, int> runs;
    std::string last;
    for (int i = 1; i < route_count; ++i) {
        const std::string via = trimmed(route_wpt[i].via, 6);
        if (via != last && via != "D->") ++runs[via];
        last = via;
    }
    for (const auto& [airway, n] : runs) EXPECT_EQ(n, 1) << airway << ": " << shown();
}

// The conterminous database directory, built when missing; "" without the data.
std::string conus() {
    namespace fs = std::filesystem;
    if (!fs::exists(bench_common::navdata_dir() + "/xp-2013.10")) return "";
    return bench_common::conus_database();
}

class CoastToCoast : public FiledRoutes {
  protected:
    void SetUp() override {
        dir_ = conus();
        if (dir_.empty()) GTEST_SKIP() << "no published data in " << bench_common::navdata_dir();
        planner_reset();
        ASSERT_NO_FATAL_FAILURE(test_common::open_database_at(dir_));
        ASSERT_NO_FATAL_FAILURE(test_common::open_airways_at(dir_));
    }
    std::string dir_;
};

TEST_F(CoastToCoast, FitsTheRouteWithTheHighestMeaOfEveryStrippedLeg) {
    const char* legs[][2] = {{"KSFO", "KBOS"}, {"KLAX", "KJFK"}, {"KSEA", "KMIA"}};
    std::size_t longest = 0;
    for (const auto& leg : legs) {
        SCOPED_TRACE(std::string(leg[0]) + " " + leg[1]);
        ASSERT_EQ(route(leg[0], leg[1], 17000), VOR_OK);
        longest = std::max(longest, chain_.size());
        std::printf("%s %s 17000: chain %zu, route %d: %s(%.0f nm)\n", leg[0], leg[1],
                    chain_.size(), int(route_count), shown().c_str(), flown());
        EXPECT_LE(route_count, ROUTE_CAPACITY);
        // Each kept leg ends at a fix of the chain, and its MEA is the highest of the
        // chain's legs it stands for.
        std::size_t k = 0;
        for (int i = 1; i < route_count; ++i) {
            const int16_t ptr =
                i + 1 == route_count ? chain_.back().rec_ptr : route_side[i].rec_ptr;
            int16_t highest = 0;
            while (k < chain_.size() && chain_[k].rec_ptr != ptr)
                highest = std::max(highest, chain_[k++].mea);
            ASSERT_LT(k, chain_.size()) << "entry " << i << " is not on the chain";
            highest = std::max(highest, chain_[k].mea);
            EXPECT_EQ(route_wpt[i].mea, highest) << "entry " << i;
            EXPECT_EQ(std::string(route_wpt[i].via, 6), std::string(chain_[k].airway, 6));
            ++k;
        }
        EXPECT_EQ(k, chain_.size());
    }
    EXPECT_GT(longest, std::size_t(ROUTE_CAPACITY - 2)) << "no chain needed stripping";
}

}  // namespace
