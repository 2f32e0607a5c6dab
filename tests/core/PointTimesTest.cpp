// Times of points as the readers take them from real files, and the ISO 8601
// reading behind them.
#include "IsoTime.h"
#include "Track.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

namespace {

TEST(PointTimes, IsoTimesReadAsMillisecondsSince1970Utc)
{
    // The zone offset is subtracted, with or without a colon: 09:00:05+02:00 and 04:30:05-0230
    // both mean 07:00:05 UTC. A fraction counts forward from the whole second even before 1970, so
    // -1000 plus 500 gives -500. A date the calendar lacks, such as 29 February 2023, gives no
    // value.
    const struct {
        const char* text;
        std::optional<std::int64_t> ms;
    } cases[] = {
        {"1970-01-01T00:00:00Z", 0},
        {"2026-05-01T07:00:05Z", 1777618805000},
        {"2026-05-01T07:00:05", 1777618805000}, // no zone: UTC
        {"2026-05-01T09:00:05+02:00", 1777618805000},
        {"2026-05-01T04:30:05-0230", 1777618805000},
        {"2026-05-01T07:00:05.25Z", 1777618805250},
        {"2026-05-01T07:00:05.1239Z", 1777618805123}, // cut, not rounded
        {"1969-12-31T23:59:59.5Z", -500},
        {"2024-02-29T00:00:00Z", 1709164800000},
        {"2023-02-29T00:00:00Z", std::nullopt},
        {"2026-13-01T00:00:00Z", std::nullopt},
        {"2026-05-01 07:00:05Z", std::nullopt},
        {"2026-05-01T07:00:05.Z", std::nullopt},
        {" 2026-05-01T07:00:05Z ", 1777618805000}, // blanks around are allowed
        {"2026-05-01", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vt::parseIsoTimeMs(c.text), c.ms) << c.text;
}

vt::Track load(const std::string& path)
{
    vt::Track track;
    track.capture.FSection = 1;
    track.load(path, 1.5);
    return track;
}

vt::Track loadText(const std::string& name, const std::string& body)
{
    const std::string path = testing::TempDir() + "velotrace-times-" + name;
    // The temporary stream closes with this statement, so load finds a complete file. The file is
    // removed before the track is returned, and the tests look only at what the track holds.
    std::ofstream(path, std::ios::binary) << body;
    vt::Track track = load(path);
    std::remove(path.c_str());
    return track;
}

TEST(PointTimes, ReadersFillTheTimesTheFilesGive)
{
    const vt::Track gx = load(VT_TEST_DATA "/formats-gx-track.kml");
    ASSERT_TRUE(gx.capture.columns.timeMs.any());
    // This is 2026-05-01T18:00:00Z, and the next point follows ten seconds later.
    EXPECT_EQ(gx.capture.columns.timeMs.at(0), 1777658400000);
    EXPECT_EQ(gx.capture.columns.timeMs.at(1), 1777658410000);

    const vt::Track gpx = load(VT_TEST_DATA "/formats-gpx-1.0.gpx");
    EXPECT_EQ(gpx.capture.columns.timeMs.at(0), 1083394800000);
    // A point without a time, in a file where others have one, still keeps its place in the
    // column, so indexes go on matching the points.
    EXPECT_EQ(gpx.capture.columns.timeMs.at(1), std::nullopt);

    // Only the second point has a time, so the column gets its first value late and must still
    // show an empty place for point 0. The blanks around the time are dropped, and .5 becomes 500
    // ms.
    const vt::Track tcx = loadText("times.tcx",
        "<TrainingCenterDatabase><Activities><Activity Sport=\"Biking\"><Id>a</Id><Lap><Track>"
        "<Trackpoint><Position><LatitudeDegrees>47.1</LatitudeDegrees><LongitudeDegrees>8.1</LongitudeDegrees>"
        "</Position></Trackpoint>"
        "<Trackpoint><Time> 2026-05-01T07:00:05.5Z </Time><Position><LatitudeDegrees>47.2</LatitudeDegrees>"
        "<LongitudeDegrees>8.2</LongitudeDegrees></Position></Trackpoint>"
        "</Track></Lap></Activity></Activities></TrainingCenterDatabase>");
    EXPECT_EQ(tcx.capture.columns.timeMs.at(0), std::nullopt);
    EXPECT_EQ(tcx.capture.columns.timeMs.at(1), 1777618805500);

    // A file without any time keeps no column at all, nor any sensor's.
    EXPECT_FALSE(load(VT_TEST_DATA "/formats-ride.gpx").capture.columns.timeMs.any());
    EXPECT_FALSE(load(VT_TEST_DATA "/track-two-tuples.kml").capture.columns.timeMs.any());
    EXPECT_FALSE(gx.capture.columns.heartRate.any());
}

} // namespace
