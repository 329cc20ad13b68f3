// The name search: the pattern match and the record filter as tables, the search
// window on a small database written by code.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "formats/config.h"
#include "navdb/index.h"
#include "navdb/navdb.h"
#include "planner/dbmaint/search.h"
#include "planner/screen/window.h"
#include "planner/shell/planner_reset.h"
#include "platform/terminal/keyboard.h"
#include "platform/terminal/terminal.h"
#include "platform/terminal/video.h"
#include "tests/common/sample_session.h"
#include "tests/common/small_database.h"

namespace {

nav_record make(const char* ident, const char* fac, const char* name, const char* city = "",
                uint16_t runway = 5000, uint8_t flags = 0x80) {
    nav_record r = nav_record_blank();
    std::memcpy(r.ident, ident, std::strlen(ident));
    std::memcpy(r.fac, fac, 3);
    std::memcpy(r.name, name, std::strlen(name));
    std::memcpy(r.city, city, std::strlen(city));
    std::memcpy(r.state, "CA", 2);
    std::memcpy(r.country, "US", 2);
    r.runway = runway;
    r.flags = flags;
    r.lat = 37 * 3600000;
    r.lon = 122 * 3600000;
    return r;
}

std::string field(const char* text, std::size_t width) {
    std::string s(text);
    s.resize(width, ' ');
    return s;
}

class Search : public SmallDatabaseTest {
  protected:
    Search() : SmallDatabaseTest("search") {}
    static int count(const std::string& text) {
        const std::string s = screen();
        int n = 0;
        for (size_t at = s.find(text); at != std::string::npos; at = s.find(text, at + 1)) ++n;
        return n;
    }
    static bool shows(const std::string& text) { return count(text) > 0; }
    // Types the pattern and runs the search until the keys run out.
    static void search(int16_t (*command)(int16_t, int16_t), const char* pattern) {
        key_script_text(pattern);
        key_script({KEY_ENTER});
        EXPECT_THROW(command(0, 0), key_script_exhausted);
    }
};

}  // namespace

TEST(NameMatch, Patterns) {
    const std::string kennedy = field("JOHN F KENNEDY INTL", 42);
    const struct {
        std::string field;
        const char* pattern;
        int match;
    } cases[] = {
        {kennedy, "KENNEDY", 1},
        {kennedy, "JOHN", 1},
        {kennedy, "INTL ", 1},  // the blanks of the padding are characters of the field
        {kennedy, "KENNEDYX", 0},
        {kennedy, "K*Y", 1},
        {kennedy, "J*F*Y", 1},
        {kennedy, "K*Q", 0},
        {kennedy, "*Y", 1},
        {kennedy, "*Z", 0},
        {kennedy, "*", 1},
        {kennedy, "KENNEDY*", 1},
        {kennedy, "?", 1},
        {kennedy, "F?K", 1},
        {field("KEN", 10), "K?N", 1},
        {field("KIN", 10), "K?N", 1},
        {field("KN", 10), "K?N", 0},
        {field("Kennedy Field", 26), "KENNEDY", 1},  // the field is turned to capitals
        {field("kennedy", 26), "K*Y", 1},
        // A later start runs the skip again from there.
        {field("KAB KCD", 10), "*KC", 1},
        {field("ABCDE", 5), "ABCDEF", 0},
        {field("ABCDE", 5), "DE", 1},
        {field("ABCDE", 5), "E?", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(name_match(c.field.data(), int(c.field.size()), c.pattern), c.match)
            << "\"" << c.pattern << "\" in \"" << c.field << "\"";
}

TEST(RecordExcluded, ConfigurationFilters) {
    const struct {
        nav_record rec;
        int16_t min_runway;
        uint8_t ils_only, tvor, lvor, hvor;
        int excluded;
    } cases[] = {
        {make("A1", "A  ", "", "", 3000), 3000, 0, 1, 1, 1, 1},
        {make("A1", "A  ", "", "", 3001), 3000, 0, 1, 1, 1, 0},
        {make("A1", "A  ", "", "", 1), 1, 0, 1, 1, 1, 1},
        {make("A1", "A  ", "", "", 2), 1, 0, 1, 1, 1, 0},
        {make("A1", "A  ", "", "", 0), 0, 0, 1, 1, 1, 0},
        {make("A1", "A  ", "", "", 9000, 0x80), 1, 1, 1, 1, 1, 1},
        {make("A1", "A  ", "", "", 9000, 0x81), 1, 1, 1, 1, 1, 0},
        {make("A1", "A  ", "", "", 500, 0x81), 1000, 1, 1, 1, 1, 1},
        {make("V1", "VDT", ""), 1, 0, 0, 1, 1, 1},
        {make("V1", "VDT", ""), 1, 0, 1, 0, 0, 0},
        {make("V1", "VTL", ""), 1, 0, 1, 0, 1, 1},
        {make("V1", "V H", ""), 1, 0, 1, 1, 0, 1},
        {make("V1", "VDU", ""), 1, 0, 0, 0, 0, 0},
        {make("N1", "NH ", "", "", 0), 3000, 1, 0, 0, 0, 0},
        {make("I1", "I  ", "", "", 0), 3000, 1, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        config_reset();
        min_runway = c.min_runway;
        ils_only_nearest = c.ils_only;
        include_tvor = c.tvor;
        include_lvor = c.lvor;
        include_hvor = c.hvor;
        EXPECT_EQ(record_excluded(c.rec), c.excluded)
            << std::string(c.rec.fac, 3) << " runway " << c.rec.runway << " flags "
            << int(c.rec.flags) << " min " << c.min_runway;
    }
    config_reset();
}

// Ten matches: nine, the continue prompt, then the tenth and the count.
TEST_F(Search, NineLinesThenTheContinuePrompt) {
    std::vector<nav_record> navs;
    for (int i = 0; i < 10; ++i) {
        const std::string id = "AP" + std::to_string(i);
        const std::string name = "ALPHA FIELD " + std::to_string(i);
        navs.push_back(make(id.c_str(), "A  ", name.c_str()));
    }
    navs.push_back(make("ALV", "VDH", "ALPHA VOR"));
    open(navs);
    search(airport_search, "alpha");
    EXPECT_TRUE(shows("ESC to exit, other to continue")) << screen();
    EXPECT_EQ(count("ALPHA FIELD"), 9) << screen();
    EXPECT_FALSE(shows("ALPHA FIELD 9")) << screen();

    win_reset();
    key_script_text("alpha");
    key_script({KEY_ENTER, ' '});
    EXPECT_THROW(airport_search(0, 0), key_script_exhausted);
    EXPECT_TRUE(shows("ALPHA FIELD 9")) << screen();
    EXPECT_TRUE(shows("Checked 10 -- That's all -- any key to continue.")) << screen();
    EXPECT_FALSE(shows("ALPHA VOR")) << screen();

    // Esc at the prompt ends the search at once: the window closes without the count.
    win_reset();
    key_script_text("alpha");
    key_script({KEY_ENTER, KEY_ESC});
    airport_search(0, 0);
    EXPECT_EQ(win_top(), nullptr);
    EXPECT_EQ(key_script_left(), 0u);
}

// The class set, the configuration's filter and the city as the second field.
TEST_F(Search, ClassesFilterAndCity) {
    open({
        make("ALV", "VDH", "ALPHA VOR"),
        make("ALT", "VDT", "ALPHA TERMINAL"),
        make("ALN", "NH ", "ALPHA NDB"),
        make("AL1", "A  ", "ALPHA SHORT", "", 3000),
        make("AL2", "A  ", "ALPHA LONG", "", 3001),
        make("BZ", "A  ", "BRAVO", "ZULU TOWN"),
    });
    include_tvor = 0;
    search(vor_search, "ALPHA");
    EXPECT_TRUE(shows("ALPHA VOR")) << screen();
    EXPECT_FALSE(shows("ALPHA TERMINAL")) << screen();
    EXPECT_FALSE(shows("ALPHA NDB")) << screen();
    EXPECT_TRUE(shows("Checked 2 -- That's all")) << screen();

    win_reset();
    min_runway = 3000;
    search(airport_search, "ALPHA");
    EXPECT_TRUE(shows("ALPHA LONG")) << screen();
    EXPECT_FALSE(shows("ALPHA SHORT")) << screen();

    // "*Z": no Z in the name, but the city has one.
    win_reset();
    search(search_all, "*Z");
    EXPECT_TRUE(shows("BRAVO")) << screen();
    EXPECT_TRUE(shows("ZULU TOWN")) << screen();
    EXPECT_TRUE(shows("Checked 6 -- That's all")) << screen();

    win_reset();
    search(ndb_search, "");
    EXPECT_TRUE(shows("Checked 0 -- That's all")) << screen();
}

// The search menu of the route entry prompt runs the search chosen there.
TEST_F(Search, SearchMenuPopup) {
    open({make("ALN", "NH ", "ALPHA NDB")});
    key_script({'N'});
    search(search_menu_popup, "ALPHA");
    EXPECT_TRUE(shows("ALPHA NDB")) << screen();
    win_reset();
    key_script({KEY_ESC});
    EXPECT_EQ(search_menu_popup(0, 0), 0);
    EXPECT_EQ(win_top(), nullptr);
}
