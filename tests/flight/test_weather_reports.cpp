// The data service's METAR and TAF answers, the saved reports file, and which
// winds-aloft bulletin a flight takes.
#include <gtest/gtest.h>

#include <string>

#include "navdb/data_cycle.h"
#include "planner/flight/weather_reports.h"

namespace {

// 2026-11-18 11:00Z and so on, as Unix seconds.
std::time_t at(const char* iso, int hour, int minute = 0) {
    // ASSERT_ macros return without a value and so cannot stand in a function with a result; a
    // date that does not parse is reported and the test goes on.
    long day = 0;
    EXPECT_TRUE(data_cycle_day(iso, &day));
    // Days since 1970 times 86400, plus the time of day: 2026-11-18 is day 20775, so 11:20 gives
    // 1794960000 + 40800 = 1795000800.
    return std::time_t(day * 86400 + hour * 3600 + minute * 60);
}

TEST(WeatherReports, MetarAndTafAnswersNewestReportPerStation) {
    // Layout of a 2026 answer: keys with no value left out, times in Unix seconds.
    const char* metars = R"([
      {"icaoId":"KSFO","receiptTime":"2026-11-18T11:02:11.000Z","obsTime":1763463360,
       "reportTime":"2026-11-18T11:00:00.000Z","temp":12,"dewp":9,"wdir":"VRB","wspd":3,
       "visib":"10+","altim":1018.2,"rawOb":"KSFO 181056Z VRB03KT 10SM FEW008 12/09 A3007",
       "clouds":[{"cover":"FEW","base":800}],"fltCat":"VFR","qcField":4},
      {"icaoId":"KSFO","obsTime":1763459760,"rawOb":"KSFO 180956Z 00000KT 10SM CLR 11/09 A3007"},
      {"icaoId":"KSNS","reportTime":"2023-11-03 22:00:00.000Z","rawOb":"KSNS 032156Z 31010KT 10SM CLR"},
      {"icaoId":"KXXX"},
      {"rawOb":"no station"}
    ])";
    std::vector<wx_report> out;
    ASSERT_TRUE(wx_reports_from_json(metars, false, out));
    // Five records leave two: the KSFO report that is 3600 s older gives way to the newer one,
    // KXXX has no report text, and the last record has no station.
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].station, "KSFO");
    // With both times present obsTime is taken, not the rounded reportTime; KSNS below has no
    // obsTime and falls back to reportTime.
    EXPECT_EQ(out[0].time, 1763463360);
    EXPECT_EQ(out[0].text, "KSFO 181056Z VRB03KT 10SM FEW008 12/09 A3007");
    EXPECT_EQ(out[1].time, at("2023-11-03", 22));  // the older form of reportTime

    const char* tafs = R"([{"icaoId":"KSFO","issueTime":"2026-11-18T11:20:00.000Z",
      "validTimeFrom":1763467200,"rawTAF":"TAF KSFO 181120Z 1812/1918 29008KT P6SM FEW010\n  FM181800 30012KT P6SM SKC",
      "fcsts":[]}])";
    // The flag true makes the reader take rawTAF and issueTime. The vector still holds the two
    // METARs, so a size of 1 also shows that old contents are replaced.
    ASSERT_TRUE(wx_reports_from_json(tafs, true, out));
    ASSERT_EQ(out.size(), 1u);
    // The time of a TAF is when it was issued, not validTimeFrom, the start of its validity.
    EXPECT_EQ(out[0].time, at("2026-11-18", 11, 20));
    // The line break and the indent after it shrink to one space, which keeps a report on a single
    // line as the saved file needs.
    EXPECT_EQ(out[0].text,
              "TAF KSFO 181120Z 1812/1918 29008KT P6SM FEW010 FM181800 30012KT P6SM SKC");

    // No data: an empty body and [] alike; anything else is refused.
    for (const char* empty : {"", "  \n", "[]"}) {
        // On the first pass the vector still holds the TAF from above, so an answer without data
        // must empty it as well as succeed.
        EXPECT_TRUE(wx_reports_from_json(empty, false, out)) << empty;
        EXPECT_TRUE(out.empty());
    }
    for (const char* bad : {"{\"status\":\"error\",\"error\":\"bad ids\"}", "<html>", "[{"})
        EXPECT_FALSE(wx_reports_from_json(bad, false, out)) << bad;

    // A time no clock reaches is no time, not a wrapped one.
    for (const char* huge : {R"([{"icaoId":"KSFO","obsTime":1763463e60,"rawOb":"KSFO 181056Z"}])",
                             R"([{"icaoId":"KSFO","obsTime":-5,"rawOb":"KSFO 181056Z"}])"}) {
        // Only the time is lost: the report itself stays, with time 0, which wx_age_text shows as
        // "?".
        ASSERT_TRUE(wx_reports_from_json(huge, false, out)) << huge;
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].time, 0) << huge;
    }
}

TEST(WeatherReports, SavedFileRoundTrip) {
    wx_reports r;
    r.fetched = 1763463600;
    r.metars = {{"KSFO", 1763463360, "KSFO 181056Z VRB03KT 10SM FEW008 12/09 A3007"}};
    r.tafs = {{"KSFO", 1763464800, "TAF KSFO 181120Z 1812/1918 29008KT P6SM FEW010"}};
    std::string text = wx_reports_encode(r);
    // rfind with position 0 tests for a prefix: first the header with the fetch time, then one
    // line per report with kind, station, time and text.
    EXPECT_EQ(text.rfind("ZELM WEATHER 1763463600\nMETAR KSFO 1763463360 KSFO 181056Z", 0), 0u);
    wx_reports back;
    // Damaged lines are skipped without losing the good ones. The KSNS line has "x" where the time
    // belongs, so the METAR count stays at 1.
    ASSERT_TRUE(wx_reports_decode(text + "garbage line\nMETAR KSNS x\n", back));
    EXPECT_EQ(back.fetched, r.fetched);
    ASSERT_EQ(back.metars.size(), 1u);
    ASSERT_EQ(back.tafs.size(), 1u);
    EXPECT_EQ(back.metars[0].text, r.metars[0].text);
    EXPECT_EQ(back.tafs[0].time, r.tafs[0].time);
    // Without the header line the whole text is refused, even if a report line follows the format.
    EXPECT_FALSE(wx_reports_decode("METAR KSFO 1 x\n", back));
    EXPECT_EQ(wx_age_text(1000, 1000 + 25 * 60), "25 min");
    // 185 minutes are 3 hours and 5 minutes; the minutes are padded to two digits once hours are
    // shown.
    EXPECT_EQ(wx_age_text(1000, 1000 + 185 * 60), "3 h 05 min");
    EXPECT_EQ(wx_age_text(0, 1000), "?");
}

// The bulletin depends on the clock as well as the departure: for 09Z, asking at 05Z gives the
// 12-hour forecast of the 00Z run, but asking at 08Z gives the 6-hour forecast of the 06Z run.
// West longitudes are negative, and the change from low to high lies between 39000 and 41000 ft.
TEST(WeatherReports, BulletinByRegionLevelAndPeriodOfUse) {
    struct {
        double lat, lon;
        int altitude;
        int now_hour, depart_hour;  // on 2026-11-18, Z
        const char *region, *level, *fcst;
    } cases[] = {
        {37.6, -122.4, 6500, 5, 5, "us", "low", "06"},  // 00Z-based, for use to 09Z
        {37.6, -122.4, 6500, 5, 8, "us", "low", "06"},
        {37.6, -122.4, 6500, 5, 9, "us", "low", "12"},  // 12-hour period from 09Z
        {37.6, -122.4, 6500, 5, 17, "us", "low", "12"},
        {37.6, -122.4, 6500, 5, 18, "us", "low", "24"},
        {37.6, -122.4, 6500, 1, 1, "us", "low", "06"},  // 18Z the day before
        {37.6, -122.4, 6500, 8, 9, "us", "low", "06"},  // 06Z-based, out since 08Z
        {37.6, -122.4, 39000, 5, 5, "us", "low", "06"},
        {37.6, -122.4, 41000, 5, 5, "us", "high", "06"},
        {61.2, -149.9, 6500, 5, 5, "alaska", "low", "06"},
        {21.3, -157.9, 6500, 5, 5, "hawaii", "low", "06"},
        {13.5, 144.8, 6500, 5, 5, "other_pac", "low", "06"},
    };
    for (const auto& c : cases) {
        windtemp_query q =
            windtemp_query_for(c.lat, c.lon, c.altitude, at("2026-11-18", c.now_hour),
                               at("2026-11-18", c.depart_hour));
        EXPECT_EQ(q.region, c.region) << c.lat << " " << c.lon;
        EXPECT_EQ(q.level, c.level) << c.altitude;
        EXPECT_EQ(q.fcst, c.fcst) << c.now_hour << " " << c.depart_hour;
    }
}

}  // namespace
