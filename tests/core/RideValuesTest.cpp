// Times and sensor values read into the points by the real readers, and the
// --json report of the real program.
#include "ChildProcess.h"
#include "IsoTime.h"
#include "SensorValue.h"
#include "Track.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

const std::string kData = VT_TEST_DATA "/";

// Each point as "time hr= cad= W= C= mps=", only what it has; points joined by " | ".
std::string pointValues(const vt::SectionCapture& c, std::size_t points)
{
    // In the order of vt::Sensor, since names[s] is printed for Sensor(s). A sensor added there
    // needs its name here too, or the index runs past the array.
    static const char* const names[] = {"hr=", "cad=", "W=", "C=", "mps="};
    std::string text;
    // The caller gives the number of points, so a section without times or sensors still yields
    // one dash for each point.
    for (std::size_t i = 0; i < points; ++i) {
        const auto time = c.columns.timeMs.at(i);
        std::string point = time ? vt::formatIsoTimeMs(*time) : "-";
        for (int s = 0; s < vt::kSensorCount; ++s) {
            // The test is for presence, not for a value other than zero: a cadence of 0 is printed
            // as cad=0.
            if (const auto v = vt::sensorColumn(c.columns, vt::Sensor(s)).at(i)) {
                char value[32];
                // %g drops needless zeros, so 200.0 reads 200 and 12.5 stays, and its longest
                // result fits the buffer easily.
                std::snprintf(value, sizeof value, "%g", *v);
                point += std::string(" ") + names[s] + value;
            }
        }
        text += (i ? " | " : "") + point;
    }
    return text;
}

// What a test needs of a loaded track, copied out so that it outlives the Track.
struct Loaded {
    std::string coordText;
    std::string values;
};

// Runs a text through the real readers by way of a temporary file, as Track loads from a path. The
// section counts from 1.
Loaded load(const std::string& name, const std::string& body, int section = 1)
{
    const std::string path = testing::TempDir() + "velotrace-ride-" + name;
    // The unnamed stream closes at the end of this statement, so the file is complete before it is
    // loaded.
    std::ofstream(path, std::ios::binary) << body;
    vt::Track track;
    // Has to be set before load, which captures the values of this section only.
    track.capture.FSection = section;
    track.load(path, 1.5);
    std::remove(path.c_str());
    // tupleCount is the number of points the analysis found in the coordinates, so the values are
    // listed against those points.
    return {track.capture.FCoordText, pointValues(track.capture, track.analysis.tupleCount)};
}

// Wraps track points in one segment. The namespaces are bound to prefixes of the test's own
// choosing, so a reader that knows only customary prefixes would miss the values.
std::string gpx(const std::string& points)
{
    return "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" xmlns:tp1=\"http://www.garmin.com/xmlschemas/TrackPointExtension/v1\""
           " xmlns:x2=\"http://www.garmin.com/xmlschemas/TrackPointExtension/v2\" xmlns:pw=\"urn:power\"><trk><trkseg>\n"
        + points + "</trkseg></trk></gpx>\n";
}

// Wraps track points in a single lap. A Trackpoint without a Position makes no point, and its time
// and heart rate must not slip to a neighbour: of the three in the sensor case, two remain.
std::string tcx(const std::string& points)
{
    return "<TrainingCenterDatabase xmlns:ax=\"http://www.garmin.com/xmlschemas/ActivityExtension/v2\"><Activities>"
           "<Activity Sport=\"Biking\"><Id>x</Id><Lap><Track>\n"
        + points + "</Track></Lap></Activity></Activities></TrainingCenterDatabase>\n";
}

// Wraps the parallel lists of a gx:Track: times, coordinates and sensor arrays, which belong
// together by their position alone.
std::string gxTrack(const std::string& inside)
{
    return "<kml xmlns:gx=\"http://www.google.com/kml/ext/2.2\"><Placemark><name>t</name><gx:Track>\n" + inside
        + "</gx:Track></Placemark></kml>\n";
}

// Two points, so a list of times or values must hold two entries to be matched. The POWER array
// with one value is dropped whole, while 500 as a heart rate or x as a temperature costs only its
// own point that value.
const std::string kTwoCoords = "<gx:coord>8.0 46.5 400</gx:coord><gx:coord>8.001 46.5 405</gx:coord>\n";

// Times are brought to UTC: 10:00:01+02:00 becomes 08:00:01Z, and a time without a zone is taken
// as UTC already. Digits beyond the millisecond are cut, not rounded, so .1239 gives .123.
TEST(RideValues, EveryFormatReadsItsTimesAndSensors)
{
    // The range case tries values on both sides of the limits: a heart rate of 20 is kept but 19
    // and 261 are not, cadence stops at 300, power at 3000, and temperature runs from -60 to 70.
    // The number must fill the whole text: 1e2 is 100, but "8O" with a letter O and "2 0" are left
    // out.
    const struct {
        const char* what;
        const char* file;
        std::string body;
        const char* values;
    } cases[] = {
        {"GPX times with Z, an offset, fractions, no zone; one that is no time", "times.gpx",
            gpx("<trkpt lat='46.5' lon='8'><time>2026-05-01T08:00:00Z</time></trkpt>"
                "<trkpt lat='46.5' lon='8'><time> 2026-05-01T10:00:01+02:00 </time></trkpt>"
                "<trkpt lat='46.5' lon='8'><time>2026-05-01T08:00:02.1239Z</time></trkpt>"
                "<trkpt lat='46.5' lon='8'><time>2026-05-01T08:00:03</time></trkpt>"
                "<trkpt lat='46.5' lon='8'><time>yesterday</time></trkpt>\n"),
            "2026-05-01T08:00:00.000Z | 2026-05-01T08:00:01.000Z | 2026-05-01T08:00:02.123Z | 2026-05-01T08:00:03.000Z | -"},
        {"GPX TrackPointExtension v1 and v2 under other prefixes, power in both spellings", "sensors.gpx",
            gpx("<trkpt lat='46.5' lon='8'><extensions><tp1:TrackPointExtension><tp1:hr>120</tp1:hr><tp1:cad>80</tp1:cad>"
                "<tp1:atemp>12.5</tp1:atemp></tp1:TrackPointExtension><power>200</power></extensions></trkpt>"
                "<trkpt lat='46.5' lon='8'><extensions><x2:TrackPointExtension><x2:hr>130</x2:hr><x2:cad>0</x2:cad>"
                "<x2:speed>5.5</x2:speed></x2:TrackPointExtension><pw:PowerInWatts>210</pw:PowerInWatts></extensions></trkpt>"
                "<trkpt lat='46.5' lon='8'></trkpt>\n"),
            "- hr=120 cad=80 W=200 C=12.5 | - hr=130 cad=0 W=210 mps=5.5 | -"},
        {"GPX values out of range or no number: left out for that point alone", "range.gpx",
            gpx("<trkpt lat='46.5' lon='8'><extensions><tp1:hr>19</tp1:hr><tp1:cad>301</tp1:cad><power>3001</power>"
                "<tp1:atemp>-61</tp1:atemp></extensions></trkpt>"
                "<trkpt lat='46.5' lon='8'><extensions><tp1:hr>261</tp1:hr><tp1:cad>-1</tp1:cad><power>-1</power>"
                "<tp1:atemp>71</tp1:atemp></extensions></trkpt>"
                "<trkpt lat='46.5' lon='8'><extensions><tp1:hr>20</tp1:hr><tp1:cad>300</tp1:cad><power>3000</power>"
                "<tp1:atemp>-60</tp1:atemp></extensions></trkpt>"
                "<trkpt lat='46.5' lon='8'><extensions><tp1:hr>1e2</tp1:hr><tp1:cad>8O</tp1:cad><power>2 0</power>"
                "<tp1:atemp>70</tp1:atemp></extensions></trkpt>\n"),
            "- | - | - hr=20 cad=300 W=3000 C=-60 | - hr=100 C=70"},
        {"TCX time, heart rate, cadence, TPX speed and watts", "sensors.tcx",
            tcx("<Trackpoint><Time>2026-05-01T08:00:00Z</Time><Position><LatitudeDegrees>46.5</LatitudeDegrees>"
                "<LongitudeDegrees>8</LongitudeDegrees></Position><HeartRateBpm><Value>140</Value></HeartRateBpm>"
                "<Cadence>90</Cadence><Extensions><ax:TPX><ax:Speed>6.25</ax:Speed><ax:Watts>250</ax:Watts></ax:TPX>"
                "</Extensions></Trackpoint>"
                "<Trackpoint><Time>2026-05-01T08:00:05Z</Time><HeartRateBpm><Value>141</Value></HeartRateBpm></Trackpoint>"
                "<Trackpoint><Time>2026-05-01T08:00:10Z</Time><Position><LatitudeDegrees>46.5</LatitudeDegrees>"
                "<LongitudeDegrees>8</LongitudeDegrees></Position><HeartRateBpm><Value>300</Value></HeartRateBpm>"
                "</Trackpoint>\n"),
            "2026-05-01T08:00:00.000Z hr=140 cad=90 W=250 mps=6.25 | 2026-05-01T08:00:10.000Z"},
        {"gx:Track when and SimpleArrayData by any case, one array of another length dropped", "arrays.kml",
            gxTrack("<when>2026-05-01T08:00:00Z</when><when>2026-05-01T08:00:01.5Z</when>" + kTwoCoords
                + "<ExtendedData><SchemaData>"
                  "<gx:SimpleArrayData name='HeartRate'><gx:value>120</gx:value><gx:value>500</gx:value></gx:SimpleArrayData>"
                  "<gx:SimpleArrayData name='cadence'><gx:value>80</gx:value><gx:value>81</gx:value></gx:SimpleArrayData>"
                  "<gx:SimpleArrayData name='POWER'><gx:value>100</gx:value></gx:SimpleArrayData>"
                  "<gx:SimpleArrayData name='temperature'><gx:value>9</gx:value><gx:value>x</gx:value></gx:SimpleArrayData>"
                  "<gx:SimpleArrayData name='speed'><gx:value>3</gx:value><gx:value>4</gx:value></gx:SimpleArrayData>"
                  "</SchemaData></ExtendedData>\n"),
            "2026-05-01T08:00:00.000Z hr=120 cad=80 C=9 | 2026-05-01T08:00:01.500Z cad=81"},
        {"gx:Track with fewer whens than coords: the times go, the points stay", "counts.kml",
            gxTrack("<when>2026-05-01T08:00:00Z</when>" + kTwoCoords), "- | -"},
        {"a LineString has no times", "line.kml",
            "<kml><Placemark><LineString><coordinates>8,46.5,1 8.1,46.5,2</coordinates></LineString></Placemark></kml>", "- | -"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(load(c.file, c.body).values, c.values) << c.what;
}

TEST(RideValues, OnlyTheSelectedSectionsValuesAreTaken)
{
    // The track is section 1 and the route section 2. Each has something the other lacks, a heart
    // rate in the first and a cadence in the second, so a value taken from the wrong section would
    // show.
    const std::string file = "<gpx><trk><trkseg><trkpt lat='1' lon='2'><time>2026-05-01T08:00:00Z</time>"
                             "<extensions><hr>99</hr></extensions></trkpt></trkseg></trk>"
                             "<rte><rtept lat='3' lon='4'><time>2026-05-01T09:00:00Z</time></rtept>"
                             "<rtept lat='3' lon='4'><extensions><cad>60</cad></extensions></rtept></rte></gpx>";
    EXPECT_EQ(load("first.gpx", file, 1).values, "2026-05-01T08:00:00.000Z hr=99");
    // The time and the cadence belong to different points and have to stay there, not merge into
    // one.
    EXPECT_EQ(load("second.gpx", file, 2).values, "2026-05-01T09:00:00.000Z | - cad=60");
    const std::string kml = "<kml xmlns:gx='g'><Placemark><LineString><coordinates>1,2,3</coordinates></LineString></Placemark>"
                            "<Placemark><gx:Track><when>2026-05-01T08:00:00Z</when><gx:coord>8 46 1</gx:coord></gx:Track>"
                            "</Placemark></kml>";
    // The LineString has no times of its own, and the time of the gx:Track after it must not be
    // lent to it.
    EXPECT_EQ(load("line.kml", kml, 1).values, "-");
    EXPECT_EQ(load("track.kml", kml, 2).values, "2026-05-01T08:00:00.000Z");
}

// Runs the program on one file and parses what it prints. Output that is not JSON gives an empty
// object, so a failed run shows up as wrong values in the caller. The exit code is handed over
// only if asked for.
QJsonObject json(const std::string& path, int* exitCode = nullptr)
{
    const auto run = runProgram({VT_BINARY, "--json", path});
    if (exitCode)
        *exitCode = run.exitCode;
    return QJsonDocument::fromJson(QByteArray::fromStdString(run.out)).object();
}

// ride-values.tcx and ride-values.kml were written from ride-values.gpx by
//   gpsbabel -i gpx -f ride-values.gpx -o gtrnctr -F ride-values.tcx
//   gpsbabel -i gpx -f ride-values.gpx -o kml,track=1,points=0,lines=0 -F ride-values.kml
// The ride pauses ten minutes after point 20 and throws point 30 2 km off.
TEST(RideValues, TheSameRideAsGpxTcxAndGxTrackGivesTheSameJson)
{
    QJsonObject fromGpx = json(kData + "ride-values.gpx");
    EXPECT_EQ(fromGpx["format"].toString(), "GPX");
    const QJsonObject time = fromGpx["time"].toObject();
    EXPECT_EQ(time["start"].toString(), "2026-05-01T08:00:05.000Z");
    EXPECT_EQ(time["duration_s"].toDouble(), 790);
    // The 610 s missing from the duration are the pause and the steps to and from point 30.
    EXPECT_EQ(time["moving_s"].toDouble(), 180) << "the pause and the jump's two steps are not moving";
    // Had the 2 km throw been counted, a window of ten seconds around it would give some 200 m/s.
    EXPECT_LT(time["top_speed_mps"].toDouble(), 8);
    EXPECT_EQ(fromGpx["heart_rate"].toObject()["max"].toDouble(), 188);
    for (const char* other : {"ride-values.tcx", "ride-values.kml"}) {
        QJsonObject o = json(kData + other);
        // The file name and the format are bound to differ; everything else in the reports must be
        // equal. On the second turn the keys are already gone from fromGpx, and removing them
        // again does nothing.
        for (const char* key : {"file", "format"}) {
            o.remove(key);
            fromGpx.remove(key);
        }
        EXPECT_EQ(o, fromGpx) << other;
    }
}

TEST(RideValues, JsonOfASectionWithoutTimesAndItsExitCodes)
{
    // Starts at a value that is not success, so the check below cannot pass on a code that was
    // never set.
    int code = -1;
    const QJsonObject o = json(kData + "track-three-sections.kml", &code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(o["format"].toString(), "KML");
    EXPECT_EQ(o["sections"].toArray().size(), 4);
    // Points are counted for a section that was not selected, too: without --section the figures
    // are those of the first.
    EXPECT_EQ(o["sections"].toArray()[1].toObject()["points"].toInt(), 3);
    // The keys must be there and hold null. A missing key would read as undefined, for which
    // isNull is false.
    for (const char* group : {"time", "heart_rate", "cadence", "power", "temperature"})
        EXPECT_TRUE(o[group].isNull()) << group;
    // Ascent and descent need altitudes but no times.
    EXPECT_FALSE(o["elevation"].isNull());

    // A pipe is read once: the other sections' points are not known.
    const std::string piped = testing::TempDir() + "velotrace-piped-" + std::to_string(getpid()) + ".json";
    // cat makes the input a real pipe, where a plain redirection would hand over the file itself.
    // The status of a pipeline is that of its last command, so 0 speaks for the program, not for
    // cat.
    ASSERT_EQ(std::system(("cat " + kData + "track-three-sections.kml | " VT_BINARY " --json /dev/stdin >" + piped).c_str()), 0);
    std::ifstream pipedFile(piped);
    // Without the extra parentheses around the first argument this line would declare a function.
    const std::string pipedText((std::istreambuf_iterator<char>(pipedFile)), std::istreambuf_iterator<char>());
    std::remove(piped.c_str());
    const QJsonArray listed = QJsonDocument::fromJson(QByteArray::fromStdString(pipedText)).object()["sections"].toArray();
    // Stops here if the list is short, as the indexing below relies on it.
    ASSERT_EQ(listed.size(), 4);
    EXPECT_EQ(listed[0].toObject()["points"].toInt(), 2);
    EXPECT_TRUE(listed[1].toObject()["points"].isNull());

    // The three failures have codes of their own: 1 for a file whose content is bad, 2 for one
    // that does not exist, 64 for a call without a file. Bad content leaves standard output empty,
    // so a caller never gets half a report.
    const auto bad = runProgram({VT_BINARY, "--json", kData + "track-bad-longitude.kml"});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_EQ(bad.out, "");
    EXPECT_EQ(runProgram({VT_BINARY, "--json", kData + "no-such-file.gpx"}).exitCode, 2);
    EXPECT_EQ(runProgram({VT_BINARY, "--json"}).exitCode, 64);
}

} // namespace
