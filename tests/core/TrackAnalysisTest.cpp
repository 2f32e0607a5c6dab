/*
 * Feeds coordinate texts to vt::analyseTrack and checks the rows, heights, distance, climb,
 * left-out steps and conversion errors that come back. Small cases are compared as text with two
 * decimals, so the expected values read like the table. The large tracks are compared as exact
 * doubles: one against a sum built here segment by segment, one between a text and the same points
 * handed to vt::analysePoints as number columns. Rows and pairs refer to places in the analysed
 * text, so a test that resolves them must still hold that very string.
 */
#include "NumberRule.h"
#include "TrackAnalysis.h"
#include "VincentyBatch.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// A row as the table shows it: caption is the index, then "Hight", "Diffr", "Length".
struct ShownRow {
    // diffr and length are both empty where a row shows no climb, which differs from a shown 0.00.
    std::string hight, diffr, length;
    bool operator==(const ShownRow&) const = default;
};

// Rebuilds the displayed cells from the numeric rows; showsClimb alone decides whether the last
// two cells are filled, whatever diffr and lengthKm hold.
std::vector<ShownRow> shown(const vt::TrackAnalysis& a)
{
    std::vector<ShownRow> rows;
    for (const vt::PointRow& r : a.rows)
        rows.push_back({vt::formatTwoDecimals(r.height, '.'), r.showsClimb ? vt::formatTwoDecimals(r.diffr, '.') : "",
            r.showsClimb ? vt::formatTwoDecimals(r.lengthKm, '.') : ""});
    return rows;
}

std::string f(double v) { return vt::formatTwoDecimals(v, '.'); }

TEST(TrackAnalysis, WorkedExamples)
{
    struct Case {
        const char* name;
        const char* text;
        double resolution;
        std::vector<ShownRow> rows;
        // Heights, kilometres and climb as two-decimal text. Without a height above 0 the minimum
        // stays at 99999.00 and the maximum at 0.00, as in the case with two fields.
        const char *min, *max, *km, *climb;
    };
    // A rise counts when it is greater than the resolution: 100 to 101.5 adds nothing at 1.5,
    // while 100 to 101.51 adds 1.51. Heights at or below 0 make no row, and a negative one between
    // two points does not become the base of the next rise: 100, -5, 103 gives 3, not 108. An
    // altitude that cannot be read acts as 0, so abc followed by 10 climbs 10.
    const Case cases[] = {
        {"three fields", "34.780,32.080,35 34.781,32.081,41", 1.5,
            {{"35.00", "", ""}, {"41.00", "6.00", "0.15"}}, "35.00", "41.00", "0.15", "6.00"},
        {"two fields", "34.780,32.080 34.781,32.081", 1.5, {}, "99999.00", "0.00", "0.15", "0.00"},
        {"rise equal to the resolution", "8.5,47.3,100 8.5001,47.3,101.5", 1.5,
            {{"100.00", "", ""}, {"101.50", "", ""}}, "100.00", "101.50", "0.01", "0.00"},
        {"rise just above it", "8.5,47.3,100 8.5001,47.3,101.51", 1.5,
            {{"100.00", "", ""}, {"101.51", "1.51", "0.01"}}, "100.00", "101.51", "0.01", "1.51"},
        {"first tuple at 0", "8.5,47.3,0 8.5001,47.3,350 8.5002,47.3,352", 1.5,
            {{"350.00", "350.00", "0.01"}, {"352.00", "2.00", "0.02"}}, "350.00", "352.00", "0.02", "352.00"},
        {"negative between", "8.5,47.3,100 8.5001,47.3,-5 8.5002,47.3,103", 1.5,
            {{"100.00", "", ""}, {"103.00", "3.00", "0.02"}}, "100.00", "103.00", "0.02", "3.00"},
        {"same position", "8.5,47.3,100 8.5,47.3,100", 1.5,
            {{"100.00", "", ""}, {"100.00", "", ""}}, "100.00", "100.00", "0.00", "0.00"},
        {"segment over 1 km left out", "8.5,47.3,100 8.5,47.3108,100 8.5,47.3109,100", 1.5,
            {{"100.00", "", ""}, {"100.00", "", ""}, {"100.00", "", ""}}, "100.00", "100.00", "0.01", "0.00"},
        {"unreadable altitude", "8.5,47.3,abc 8.5001,47.3,10", 1.5,
            {{"10.00", "10.00", "0.01"}}, "10.00", "10.00", "0.01", "10.00"},
        {"single tuple", "8.5,47.3,410", 1.5, {{"410.00", "", ""}}, "410.00", "410.00", "0.00", "0.00"},
        {"blanks of all kinds", "\n\t 8.5,47.3,100\r\n\t8.5001,47.3,105 \n", 1.5,
            {{"100.00", "", ""}, {"105.00", "5.00", "0.01"}}, "100.00", "105.00", "0.01", "5.00"},
        {"far out of range", "400,95,10 401,95,20", 1.5,
            {{"10.00", "", ""}, {"20.00", "10.00", "0.00"}}, "10.00", "20.00", "0.00", "10.00"},
        {"huge altitude text", "8.5,47.3,1e999 8.5001,47.3,-0", 1.5, {}, "99999.00", "0.00", "0.01", "0.00"},
    };
    for (const Case& c : cases) {
        const vt::TrackAnalysis a = vt::analyseTrack(c.text, c.resolution);
        // Even abc or 1e999 as an altitude must not raise an error; an unreadable longitude or
        // latitude does, as the conversion test further down shows.
        EXPECT_FALSE(a.error) << c.name;
        EXPECT_EQ(shown(a), c.rows) << c.name;
        EXPECT_EQ(f(a.FMinHeight), c.min) << c.name;
        EXPECT_EQ(f(a.FMaxHeight), c.max) << c.name;
        // The total is in metres. A step of 0.0001 degrees of longitude at 47.3 north is about 7.5
        // m and shows as 0.01 km; two of them, about 15 m, show as 0.02.
        EXPECT_EQ(f(a.FTotalDistance / 1000), c.km) << c.name;
        EXPECT_EQ(f(a.FClimb), c.climb) << c.name;
    }
}

// The guard against GPS jumps leaves steps over 1 km out of the distance and
// says how many and how long they were; a step of exactly 1 km still counts.
TEST(TrackAnalysis, StepsOverOneKilometreAreCountedAsLeftOut)
{
    struct Case {
        const char* text;
        std::size_t steps;
        const char* leftOutKm;
        const char* km;
    };
    // In the third case the step of 0.0108 degrees of latitude is about 1.2 km and is left out,
    // while the next one of 0.0001 degrees, about 11 m, still counts. Leaving out one step
    // therefore does not stop the measuring. Coordinates outside the usual range are measured like
    // others and dropped for their length.
    const Case cases[] = {
        {"8.5,47.3,100 8.5001,47.3,100", 0, "0.00", "0.01"},
        // Two points 1.35 km apart, and back: the planned route of the report.
        {"8.5,47.3,100 8.5,47.31215,100 8.5,47.3,100", 2, "2.70", "0.00"},
        {"8.5,47.3,100 8.5,47.3108,100 8.5,47.3109,100", 1, "1.20", "0.01"},
        {"8.5,47.3,0 8.6,47.3,0", 1, "7.56", "0.00"},
        {"400,95,10 401,95,20", 1, "9.73", "0.00"},
    };
    for (const Case& c : cases) {
        const vt::TrackAnalysis a = vt::analyseTrack(c.text, 1.5);
        EXPECT_EQ(a.leftOutSteps, c.steps) << c.text;
        EXPECT_EQ(f(a.leftOutMetres / 1000), c.leftOutKm) << c.text;
        EXPECT_EQ(f(a.FTotalDistance / 1000), c.km) << c.text;
    }
}

TEST(TrackAnalysis, ChartHeightsAreTheRoundedRowHeights)
{
    // The point at -3 has no row and so no chart height; 100.004 rounds to 100.0 and 100.126 to
    // 100.13.
    const vt::TrackAnalysis a = vt::analyseTrack("8.5,47.3,100.004 8.5001,47.3,-3 8.5002,47.3,100.126", 1.5);
    EXPECT_EQ(vt::chartHeights(a.rows), (std::vector<double>{100.0, 100.13}));
}

TEST(TrackAnalysis, EveryTupleGivesACoordinatePairAsSpelled)
{
    // Altitudes 0 and -1 give no row but still give a pair, hence three pairs and one row. Leading
    // zeros and the plus sign must survive, because the spans point into the text rather than at a
    // reformatted number.
    const std::string text = "008.5000,047.3,0 8.5001,+47.3001,-1 8.6,47.4,100";
    const vt::TrackAnalysis a = vt::analyseTrack(text, 1.5);
    ASSERT_EQ(a.pairs.size(), 3u);
    EXPECT_EQ(a.pairs[0].lat.in(text), "047.3");
    EXPECT_EQ(a.pairs[0].lng.in(text), "008.5000");
    EXPECT_EQ(a.pairs[1].lat.in(text), "+47.3001");
    ASSERT_EQ(a.rows.size(), 1u);
    EXPECT_EQ(a.rows[0].lng.in(text), "8.6");
}

// Points at or below 0 make no row, so a row's number and its point's differ.
TEST(TrackAnalysis, RowsKnowTheirPoints)
{
    const vt::TrackAnalysis a = vt::analyseTrack("8.5,47.3,0 8.5001,47.3,410 8.5002,47.3,-3 8.5003,47.3,412", 1.5);
    ASSERT_EQ(a.rows.size(), 2u);
    // Points count from 0 over all tuples: heights 0, 410, -3, 412 leave rows for points 1 and 3.
    EXPECT_EQ(a.rows[0].point, 1u);
    EXPECT_EQ(a.rows[1].point, 3u);
}

TEST(TrackAnalysis, ConversionErrorStopsAtTheTuple)
{
    struct Case {
        const char* text;
        const char* message;
        // Rows finished before the bad tuple stay. In the first case that is 2: the tuple with abc
        // and the readable one after it add none.
        std::size_t rowsKept;
    };
    // With a fourth field or an empty second one, the message quotes everything after the first
    // comma, such as '47.3001,415,7' or ',410'. A tuple without a comma has an empty latitude.
    // Text for nan, inf or an overflowing number is refused too, so no such value reaches the
    // distances.
    const Case cases[] = {
        {"8.5,47.3,410 8.5001,47.3001,415 abc,47.3002,420 8.5003,47.3003,425", "'abc' is not a valid floating point value", 2},
        {"abc,47.3,410", "'abc' is not a valid floating point value", 0},
        {"8.5,47.3,410 8.5001,47.3001,415,7", "'47.3001,415,7' is not a valid floating point value", 1},
        {"8.5,47.3,410 8.5001", "'' is not a valid floating point value", 1},
        {"8.5,nan,410", "'nan' is not a valid floating point value", 0},
        {"8.5,47.3,410 inf,47.3,410", "'inf' is not a valid floating point value", 1},
        {"8.5,47.3,410 8.5,1e999,410", "'1e999' is not a valid floating point value", 1},
        {"8.5,,410", "',410' is not a valid floating point value", 0},
    };
    for (const Case& c : cases) {
        const vt::TrackAnalysis a = vt::analyseTrack(c.text, 1.5);
        // Has to be fatal, since the next check dereferences the optional.
        ASSERT_TRUE(a.error) << c.text;
        EXPECT_EQ(*a.error, c.message) << c.text;
        EXPECT_EQ(a.rows.size(), c.rowsKept) << c.text;
    }
}

TEST(TrackAnalysis, SameResultAcrossBlocksAndThreads)
{
    // More tuples than one block, so block edges and the parallel distances are crossed.
    std::string text;
    std::vector<double> lat, lon;
    for (int i = 0; i < 200000; ++i) {
        const std::string lonText = std::to_string(8.5 + i * 0.00003), latText = std::to_string(47.3 + (i % 7) * 0.00001);
        text += lonText + "," + latText + "," + std::to_string(400 + (i % 50) * 0.7) + " ";
        // Parsed back from the six-decimal text, because the computed double may differ from it in
        // its last bits and the totals below must match exactly.
        lon.push_back(*vt::parseNumber(lonText));
        lat.push_back(*vt::parseNumber(latText));
    }
    // Each segment measured on its own: a distance must not depend on the
    // segments it was worked out with.
    double expected = 0;
    // Adds in track order, as a floating-point sum depends on the order of its terms. The bounds
    // repeat the rule for jumps: a distance over 1000 m is not added.
    for (std::size_t i = 1; i < lat.size(); ++i) {
        vt::ReducedLatitude ends[2];
        vt::reducedLatitudes(&lat[i - 1], 2, ends);
        const vt::SegmentEnds segment{ends[0], lon[i - 1], ends[1], lon[i]};
        double d = 0;
        vt::vincentyDistances(&segment, 1, &d);
        if (d > 0 && d <= 1000)
            expected += d;
    }
    const vt::TrackAnalysis a = vt::analyseTrack(text, 1.5);
    // Altitudes run from 400 to 434.3, all above 0, so each tuple must have its row.
    EXPECT_EQ(a.rows.size(), 200000u);
    EXPECT_EQ(a.tupleCount, 200000u);
    EXPECT_EQ(a.FTotalDistance, expected);

    // Both options off drop the rows and pairs; distance and climb must not change by a bit.
    const vt::TrackAnalysis summaryOnly = vt::analyseTrack(text, 1.5, {false, false});
    EXPECT_EQ(summaryOnly.FTotalDistance, a.FTotalDistance);
    EXPECT_EQ(summaryOnly.FClimb, a.FClimb);
    EXPECT_TRUE(summaryOnly.rows.empty());
    EXPECT_TRUE(summaryOnly.pairs.empty());
}

} // namespace

// A reader that holds numbers (FIT) hands them to the analysis instead of a
// text: every figure must be the one of the same points as text, to the bit,
// across the groups and the slices of the parallel steps too.
TEST(TrackAnalysis, PointsGivenAsNumbersGiveTheFiguresOfTheirText)
{
    // The 0.02 degrees added at points 4500, 13500 and 22500 move each about 1.5 km aside, so the
    // steps to it and away from it are both left out: six in all.
    std::string ride;
    for (int i = 0; i < 30000; ++i) {
        // A climb with bumps, a few jumps of more than 1 km, and points at and below 0 m.
        const double lon = 8.5 + i * 0.00004 + (i % 9000 == 4500 ? 0.02 : 0), lat = 47.3 + (i % 11) * 0.00001;
        // Point 997 lies at 0 and point 1499 at -3.5; where both divisors fit, as at point 0, the
        // altitude is 0.
        const double alt = i % 997 == 0 ? 0 : i % 1499 == 0 ? -3.5 : 300 + i * 0.01 + (i % 13) * 0.4;
        ride += std::to_string(lon) + "," + std::to_string(lat) + "," + std::to_string(alt) + " ";
    }
    // The empty text checks zero points and the single tuple a track without segments.
    const std::string texts[] = {
        "34.780,32.080,35 34.781,32.081,41",
        "8.5,47.3,0 8.5001,47.3,350 8.5002,47.3,352",
        "8.5,47.3,100 8.5001,47.3,-5 8.5002,47.3,103",
        "8.5,47.3,100 8.5,47.31215,100 8.5,47.3,100",
        "8.5,47.3,410",
        "",
        ride,
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.substr(0, 60));
        const vt::TrackAnalysis fromText = vt::analyseTrack(text, 1.5);
        vt::PointNumberColumns numbers;
        std::istringstream tuples(text);
        for (std::string tuple; tuples >> tuple;) {
            // Each tuple here needs three readable fields: the parsed optionals are dereferenced
            // unchecked.
            const auto comma = tuple.find(','), second = tuple.find(',', comma + 1);
            numbers.longitude.push_back(*vt::parseNumber(tuple.substr(0, comma)));
            numbers.latitude.push_back(*vt::parseNumber(tuple.substr(comma + 1, second - comma - 1)));
            numbers.altitude.push_back(*vt::parseNumber(tuple.substr(second + 1)));
        }
        // Both settings must give the same bits, so splitting the work may not change the order in
        // which distances are summed.
        for (const unsigned cores : {1u, 0u}) {
            vt::AnalysisOptions options;
            options.cores = cores;
            const vt::TrackAnalysis fromNumbers = vt::analysePoints(numbers, 1.5, options);
            EXPECT_EQ(fromNumbers.tupleCount, fromText.tupleCount);
            EXPECT_EQ(fromNumbers.FMinHeight, fromText.FMinHeight);
            EXPECT_EQ(fromNumbers.FMaxHeight, fromText.FMaxHeight);
            EXPECT_EQ(fromNumbers.FTotalDistance, fromText.FTotalDistance);
            EXPECT_EQ(fromNumbers.FClimb, fromText.FClimb);
            EXPECT_EQ(fromNumbers.leftOutSteps, fromText.leftOutSteps);
            EXPECT_EQ(fromNumbers.leftOutMetres, fromText.leftOutMetres);
            EXPECT_EQ(fromNumbers.points.altitude, numbers.altitude) << "the numbers stay with the analysis";
            EXPECT_TRUE(fromNumbers.rows.empty() && fromNumbers.pairs.empty()) << "numbers have no texts to point at";
        }
    }
}
