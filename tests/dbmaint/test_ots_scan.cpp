// The out-of-service scan on small databases written by code.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "formats/config.h"
#include "navdb/index.h"
#include "navdb/navdb.h"
#include "planner/commands/ots_scan.h"
#include "planner/screen/window.h"
#include "planner/shell/main_loop.h"
#include "planner/shell/planner_reset.h"
#include "platform/terminal/keyboard.h"
#include "platform/terminal/terminal.h"
#include "platform/terminal/video.h"
#include "tests/common/sample_session.h"
#include "tests/common/small_database.h"

namespace {

nav_record make(const char* ident, const char* fac, uint8_t flags, const char* notam = "",
                const char* state = "CA", const char* city = "", const char* name = "",
                const char* country = "US") {
    nav_record r = nav_record_blank();
    std::memcpy(r.ident, ident, std::strlen(ident));
    std::memcpy(r.fac, fac, 3);
    std::memcpy(r.notam, notam, std::strlen(notam));
    std::memcpy(r.state, state, std::strlen(state));
    std::memcpy(r.city, city, std::strlen(city));
    std::memcpy(r.name, name, std::strlen(name));
    std::memcpy(r.country, country, std::strlen(country));
    r.flags = flags;
    r.lat = 37 * 3600000;
    r.lon = 122 * 3600000;
    return r;
}

constexpr uint8_t OTS1 = NAV_FLAG_OTS_I, OTS2 = NAV_FLAG_OTS_II;

class OtsScan : public SmallDatabaseTest {
  protected:
    OtsScan() : SmallDatabaseTest("ots") {}
    static std::vector<std::string> idents(uint8_t mask, int order) {
        std::vector<ots_entry> list(OTS_SCAN_MAX);
        const int n = ots_collect(mask, order, list.data());
        std::vector<std::string> out;
        for (int i = 0; i < n; ++i) {
            std::string id(list[i].rec.ident, 5);
            out.push_back(id.erase(id.find_last_not_of(' ') + 1));
        }
        return out;
    }
};

using list = std::vector<std::string>;

}  // namespace

// The class masks take only V and N records with a flag of the mask.
TEST_F(OtsScan, MasksAndClasses) {
    open({
        make("V1", "VDH", OTS1, "N1"), make("V2", "VTL", OTS2, "N2"),
        make("V3", "VDT", OTS1 | OTS2, "N3"), make("V4", "VDH", NAV_FLAG_TWEB, "N4"),
        make("N5", "NH ", OTS2, "N5"),
        make("A6", "A  ", OTS1 | OTS2, "N6"),  // an airport's bits 1 and 2 mean nothing
    });
    EXPECT_EQ(idents(OTS1, OTS_ORDER_NOTAM), (list{"V1", "V3"}));
    EXPECT_EQ(idents(OTS2, OTS_ORDER_NOTAM), (list{"V2", "V3", "N5"}));
    EXPECT_EQ(idents(OTS1 | OTS2, OTS_ORDER_NOTAM), (list{"V1", "V2", "V3", "N5"}));
}

TEST_F(OtsScan, ThreeOrders) {
    open({
        make("CC", "VDH", OTS1, "B", "NV", "RENO", "ZETA", "US"),
        make("AA", "VDH", OTS1, "C", "CA", "SAN JOSE", "ALPHA", "US"),
        make("BB", "NH ", OTS1, "A", "CA", "OAKLAND", "MIKE", "CA"),
        make("DD", "VDH", OTS1, "A", "CA", "OAKLAND", "BRAVO", "US"),
    });
    // NOTAM identifier, then identifier.
    EXPECT_EQ(idents(OTS1, OTS_ORDER_NOTAM), (list{"BB", "DD", "CC", "AA"}));
    // State, city, name.
    EXPECT_EQ(idents(OTS1, OTS_ORDER_STATE), (list{"DD", "BB", "AA", "CC"}));
    // Country, name.
    EXPECT_EQ(idents(OTS1, OTS_ORDER_NAME), (list{"BB", "AA", "DD", "CC"}));
}

TEST_F(OtsScan, AtMostOneHundredInFileOrder) {
    std::vector<nav_record> navs;
    for (int i = 0; i < 120; ++i) {
        char id[6];
        std::snprintf(id, sizeof id, "V%03d", i);
        char notam[5];
        std::snprintf(notam, sizeof notam, "%03d", 119 - i);
        navs.push_back(make(id, "VDH", OTS1, notam));
    }
    open(navs);
    const list got = idents(OTS1, OTS_ORDER_NOTAM);
    ASSERT_EQ(got.size(), 100u);
    // The first hundred of the file, then sorted: V099 has the smallest NOTAM of them.
    EXPECT_EQ(got.front(), "V099");
    EXPECT_EQ(got.back(), "V000");
}

// Clearing a VOR that shares its identifier with an NDB clears the VOR alone, on disk.
TEST_F(OtsScan, ClearingTheListedRecordOnly) {
    open({
        make("SAM", "NH ", OTS1, "SAM", "CA", "", "SAM NDB"),
        make("SAM", "VDH", OTS1 | OTS2 | NAV_FLAG_TWEB, "SAM", "CA", "", "SAM VOR"),
    });
    // Mask menu: the third entry ("Scan all"); order menu: "Facility name order"; then
    // "n" for the NDB (listed first by name) and "y" for the VOR.
    key_script({KEY_DOWN, KEY_DOWN, KEY_ENTER, 'F', 'n'});
    EXPECT_THROW(command_run(cmd_ots_scan), key_script_exhausted);
    const std::string s = screen();
    EXPECT_NE(s.find("SAM   SAM NH  SAM NDB"), std::string::npos) << s;
    EXPECT_NE(s.find("Clear OTS?"), std::string::npos) << s;
    EXPECT_NE(s.find("SAM   SAM VDH SAM VOR"), std::string::npos) << s;
    EXPECT_NE(s.find(" 26"), std::string::npos) << s;  // the VOR's flags in hexadecimal

    win_reset();
    key_script({KEY_DOWN, KEY_DOWN, KEY_ENTER, 'F', 'n', 'y'});
    command_run(cmd_ots_scan);
    EXPECT_EQ(win_top(), nullptr);
    ap_reset();
    ix_pool_reset();
    ASSERT_EQ(ap_open(AP_MODE_FULL), AP_OPEN_OK);
    nav_record ndb, vor;
    ASSERT_EQ(ap_read_recno(ndb, 0), 0);
    ASSERT_EQ(ap_read_recno(vor, 1), 0);
    EXPECT_EQ(ndb.flags, OTS1);
    EXPECT_EQ(vor.flags, NAV_FLAG_TWEB);
    EXPECT_EQ(idents(OTS1 | OTS2, OTS_ORDER_NOTAM), (list{"SAM"}));
}

// Esc at either menu ends the scan.
TEST_F(OtsScan, EscAtAMenuEnds) {
    open({make("V1", "VDH", OTS1)});
    for (auto keys : {std::vector<uint16_t>{KEY_ESC}, std::vector<uint16_t>{KEY_ENTER, KEY_ESC}}) {
        for (uint16_t k : keys) key_script({k});
        command_run(cmd_ots_scan);
        EXPECT_EQ(win_top(), nullptr);
        EXPECT_EQ(key_script_left(), 0u);
    }
}
