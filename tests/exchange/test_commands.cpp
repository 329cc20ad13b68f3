// "Export flight plan" and "Import flight plan" with scripted keys on the headless
// screen: the files they write beside the route files, what they show, and that a
// refused import leaves the route exactly as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "formats/waypoint.h"
#include "planner/commands/exchange_commands.h"
#include "planner/exchange/exchange.h"
#include "planner/shell/commands.h"
#include "planner/shell/main_loop.h"
#include "platform/terminal/video.h"
#include "tests/common/temp_dir.h"
#include "tests/exchange/exchange_fixture.h"
#include "tests/exchange/sample_route.h"

namespace {

using test_common::read_file;
using test_common::write_file;

// Drives the export and import commands end to end: a test queues keys, runs the command, then
// checks the files in a temporary directory, the text on the screen and the route table. The route
// lives in globals, so tests take a byte snapshot before a command and compare it afterwards. Keys
// must be queued before the command runs, and a script that ends early makes the command throw,
// which some tests use to look at a screen that is still waiting.
class ExchangeCommand : public SampleRoute {
  protected:
    void SetUp() override {
        SampleRoute::SetUp();
        // The base setup has already run, so the directory set here is the one the commands see.
        // The text is kept in a member because c_str() points into it: the pointer stays valid
        // through the test body only while dir_path is left unchanged.
        dir_path = dir.path() + "/";
        route_dir = dir_path.c_str();
    }

    // The route table as bytes: count, name and every record with its side entry.
    static std::string table_bytes() {
        // The count goes in as raw bytes in the machine's own order, which is enough because
        // snapshots are only compared within one run.
        std::string s(reinterpret_cast<const char*>(&route_count), sizeof route_count);
        s += route_name;
        // Only the first route_count rows are taken, so whatever remains in the arrays beyond them
        // cannot make two equal routes differ.
        for (int i = 0; i < route_count; ++i) {
            uint8_t w[WAYPOINT_SIZE], e[SIDE_ENTRY_SIZE];
            waypoint_encode(route_wpt[i], w);
            side_entry_encode(route_side[i], e);
            // The explicit length keeps zero bytes inside a record; appending it as a C string
            // would stop at the first one.
            s.append(reinterpret_cast<char*>(w), sizeof w);
            s.append(reinterpret_cast<char*>(e), sizeof e);
        }
        return s;
    }

    test_common::temp_dir dir{"xc_command"};
    std::string dir_path;
};

TEST_F(ExchangeCommand, MenuEntriesFollowThePrintMenu) {
    const menu_item* print = nullptr;
    // An entry with empty text ends a menu, here and in the submenu loop below.
    for (const menu_item* m = main_menu; m->text[0]; ++m)
        if (std::string(m->text) == "Print menu") print = m->submenu;
    // This must be an ASSERT: it leaves the test before the null pointer would be followed.
    ASSERT_NE(print, nullptr);
    std::vector<std::string> texts;
    for (const menu_item* s = print; s->text[0]; ++s) texts.push_back(s->text);
    EXPECT_EQ(texts, (std::vector<std::string>{"Print flight plan", "Output plan to file",
                                               "Top-of-Page", "Export flight plan",
                                               "Import flight plan", "Print to PDF"}));
    // Counting from 0, positions 3 and 4 are the export and import entries in the list just
    // compared.
    EXPECT_EQ(print[3].cmd, &cmd_export_plan);
    EXPECT_EQ(print[4].cmd, &cmd_import_plan);
}

TEST_F(ExchangeCommand, ExportWritesTheProposedFileBesideTheRouteFiles) {
    build_sample_route();
    const std::string before = table_bytes();
    struct row {
        // Keys are given in both cases, 'F' but 'g' and 'r', so the format choice has to accept
        // either.
        char key;
        const char* file;
        const char* root;
    } rows[] = {{'F', "KSFOKSNS.fpl", "<flight-plan"},
                {'g', "KSFOKSNS.gpx", "<gpx"},
                {'X', "KSFOKSNS.fms", "I\n1100 Version\n"},
                {'M', "KSFOKSNS.pln", "<SimBase.Document Type=\"AceXML\""},
                {'r', "KSFOKSNS.fgfp", "<PropertyList>"},
                {'L', "KSFOKSNS.lnmpln", "<LittleNavmap"},
                {'K', "KSFOKSNS.kml", "<kml xmlns=\"http://www.opengis.net/kml/2.2\">"}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.file);
        // The first key picks the format, Enter takes the proposed name and the space ends the
        // closing pause. The name joins the route's ends: KSFO and KSNS give KSFOKSNS.
        key_script({static_cast<uint16_t>(r.key), KEY_ENTER, ' '});
        command_run(cmd_export_plan);
        // Nothing left over shows that the command asked exactly as many questions as were
        // scripted.
        EXPECT_EQ(key_script_left(), 0u);
        std::string bytes = read_file(dir.file(r.file));
        EXPECT_NE(bytes.find(r.root), std::string::npos);
    }
    EXPECT_EQ(table_bytes(), before);  // export changes nothing

    // A route name proposes its own file name; a typed name is taken as typed.
    std::strcpy(route_name, "BAYTOUR.ROU");
    EXPECT_EQ(export_default_name(".fpl"), "BAYTOUR.fpl");
    // The calls queue one after another: format, name, closing key. The typed "trip" has no
    // extension, and the GPX one is added to give trip.gpx.
    key_script({'G'});
    line("trip");
    key_script({' '});
    command_run(cmd_export_plan);
    EXPECT_TRUE(std::filesystem::exists(dir.file("trip.gpx")));
}

TEST_F(ExchangeCommand, IcaoStringIsWrittenAndShown) {
    build_sample_route();
    key_script({'I', KEY_ENTER});
    EXPECT_THROW(command_run(cmd_export_plan), key_script_exhausted);  // the string stays shown
    // The airports at both ends are left out. OSI lies between SFO and SAPID on the route but is
    // not named, since V25 covers that stretch; the other points are joined by DCT.
    const std::string icao =
        "N0118A065 SFO V25 SAPID DCT MR DCT BASEC DCT 3630N12100W DCT 3635N12120W DCT "
        "SNS090020 DCT";
    EXPECT_EQ(read_file(dir.file("KSFOKSNS.txt")), icao + "\n");
    std::string shown = screen();
    // The text is looked for in two pieces, so a line break on the screen between them does not
    // matter.
    EXPECT_NE(shown.find("N0118A065 SFO V25 SAPID DCT MR DCT BASEC DCT 3630N12100W DCT"),
              std::string::npos)
        << shown;
    EXPECT_NE(shown.find("SNS090020"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Written to " + dir.file("KSFOKSNS.txt")), std::string::npos) << shown;
}

TEST_F(ExchangeCommand, ExportAsksBeforeReplacingAndStopsOnEsc) {
    build_sample_route();
    write_file(dir.file("KSFOKSNS.gpx"), "old");
    // Enter accepts the proposed name, which is already taken, so the next line answers the
    // replace question. After "n" there is no closing pause, hence no space in this script.
    key_script({'G', KEY_ENTER});
    line("n");
    command_run(cmd_export_plan);
    EXPECT_EQ(read_file(dir.file("KSFOKSNS.gpx")), "old");

    key_script({'G', KEY_ENTER});
    line("y");
    key_script({' '});
    command_run(cmd_export_plan);
    EXPECT_NE(read_file(dir.file("KSFOKSNS.gpx")), "old");

    // A file of another case is the one asked about and replaced.
    write_file(dir.file("KSFOKSNS.FMS"), "old");
    key_script({'X', KEY_ENTER});
    line("y");
    key_script({' '});
    command_run(cmd_export_plan);
    EXPECT_EQ(read_file(dir.file("KSFOKSNS.FMS")).substr(0, 2), "I\n");
    EXPECT_FALSE(std::filesystem::exists(dir.file("KSFOKSNS.fms")));

    // Esc is tried at both prompts: first at the format choice, then at the file name after 'F'.
    // Neither may leave a file.
    key_script({KEY_ESC});
    command_run(cmd_export_plan);
    key_script({'F', KEY_ESC});
    command_run(cmd_export_plan);
    EXPECT_FALSE(std::filesystem::exists(dir.file("KSFOKSNS.fpl")));
    EXPECT_EQ(key_script_left(), 0u);

    route_reset();
    // With an empty script, the refusal has to come before the format prompt, which would find no
    // key.
    key_script({});
    EXPECT_EQ(box_after(cmd_export_plan), "No route to export!");
}

TEST_F(ExchangeCommand, MendedNamesAreListed) {
    build_sample_route();
    key_script({'F', KEY_ENTER});
    EXPECT_THROW(command_run(cmd_export_plan), key_script_exhausted);
    // The two-radial point's and the lat/lon point's names fit; the RNAV entry text too:
    // nothing is mended on this route.
    EXPECT_EQ(screen().find("Names changed"), std::string::npos);

    // The hyphen and slash do not survive the export: SNS-090/020 is written as SNS090020, and
    // that change must be listed.
    field_set(route_wpt[route_count - 2].name, "SNS-090/020");
    fresh_screen();
    // The first export left KSFOKSNS.fpl behind, so 'y' and Enter answer the replace question. The
    // script then runs out at the closing pause, with the list still on the screen.
    key_script({'F', KEY_ENTER, 'y', KEY_ENTER});
    EXPECT_THROW(command_run(cmd_export_plan), key_script_exhausted);
    EXPECT_NE(screen().find("SNS-090/020 -> SNS090020"), std::string::npos) << screen();
}

TEST_F(ExchangeCommand, ImportReplacesTheRouteWhenThePilotAgrees) {
    build_sample_route();
    key_script({'F', KEY_ENTER, ' '});
    command_run(cmd_export_plan);

    // Over another route: asked first; "n" keeps it.
    route_reset();
    insert("KOAK");
    insert("KSAC");
    const std::string other = table_bytes();
    line("KSFOKSNS.fpl");
    line("n");
    command_run(cmd_import_plan);
    EXPECT_EQ(table_bytes(), other);

    line("KSFOKSNS.fpl");
    line("y");
    key_script({' '});
    command_run(cmd_import_plan);
    EXPECT_EQ(key_script_left(), 0u);
    EXPECT_NE(table_bytes(), other);
    std::vector<std::string> names;
    // Computed points are skipped because they come from the flight log's calculation, not from
    // the file.
    for (int i = 0; i < route_count; ++i)
        if (!wpt_is_computed(route_wpt[i])) names.push_back(xc_point_name(route_wpt[i]));
    // The top of climb was not exported: the log puts its own.
    EXPECT_EQ(names, (std::vector<std::string>{"KSFO", "SFO", "OSI", "SAPID", "MR", "BASEC",
                                               "3630N12100W", "3635N12120W", "SNS090020", "KSNS"}));
}

TEST_F(ExchangeCommand, RefusedImportLeavesTheRouteAsItWas) {
    build_sample_route();
    // The head stops inside the open route element, so a case can add its own points and closing
    // tags. Its table holds only SFO, which is why a route point OAK cannot be resolved.
    const std::string fpl_head =
        "<flight-plan xmlns=\"http://www8.garmin.com/xmlschemas/FlightPlan/v1\"><waypoint-table>"
        "<waypoint><identifier>SFO</identifier><type>VOR</type><lat>37.6</lat><lon>-122.4</lon>"
        "</waypoint></waypoint-table><route>";
    std::string many = "<gpx><rte>";
    // 120 points exceed the limit of 100, and the whole file is refused rather than cut to fit.
    for (int i = 0; i < 120; ++i) many += "<rtept lat=\"37\" lon=\"-122\"/>";
    many += "</rte></gpx>";
    struct row {
        const char* file;
        std::string bytes;
        std::string box;
    } rows[] = {
        {"cut.fpl", "<flight-plan><route>", "Not well-formed XML, line 1: "},
        {"lost.fpl",
         fpl_head + "<route-point><waypoint-identifier>OAK</waypoint-identifier></route-point>"
                    "</route></flight-plan>",
         "Route point OAK names no waypoint table entry"},
        {"north.gpx", "<gpx><wpt lat=\"95\" lon=\"-122\"><name>X</name></wpt></gpx>",
         "Latitude out of range for X"},
        {"many.gpx", many, "120 route points: a route holds 100 at most"},
        {"none.gpx", "<gpx/>", "No route points in the file"},
        {"text.fpl", "KSFO, SFO; KSNS", "Not a flight plan format this program reads"},
        {"bomb.gpx",
         "<!DOCTYPE gpx [<!ENTITY a \"aaaa\">]><gpx><wpt lat=\"1\" lon=\"2\"><name>&a;</name>"
         "</wpt></gpx>",
         "The file declares entities"},
    };
    // Taken once before the loop, so damage done by any one refused file also shows in the rows
    // after it.
    const std::string before = table_bytes();
    for (const row& r : rows) {
        SCOPED_TRACE(r.file);
        write_file(dir.file(r.file), r.bytes);
        fresh_screen();
        line(r.file);
        std::string box = box_after(cmd_import_plan);
        EXPECT_EQ(box.substr(0, r.box.size()), r.box);
        EXPECT_EQ(table_bytes(), before);
    }
    fresh_screen();
    line("absent.gpx");
    // "Unable to open " is 15 characters with its last space; what follows is not compared.
    EXPECT_EQ(box_after(cmd_import_plan).substr(0, 15), "Unable to open ");
    EXPECT_EQ(table_bytes(), before);

    // Esc or nothing typed: nothing read.
    fresh_screen();
    key_script({KEY_ESC});
    command_run(cmd_import_plan);
    key_script({KEY_ENTER});
    command_run(cmd_import_plan);
    EXPECT_EQ(table_bytes(), before);
}

}  // namespace
