// Values of GPX and TCX points read as numbers, and documents in UTF-16,
// through the real readers from files.
#include "Track.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

struct Loaded {
    std::string coordText;
    std::size_t skipped = 0;
    std::string message;
};

Loaded loadText(const std::string& name, const std::string& body)
{
    const std::string path = testing::TempDir() + "velotrace-values-" + name;
    std::ofstream(path, std::ios::binary) << body;
    vt::Track track;
    track.capture.FSection = 1;
    track.load(path, 1.5);
    std::remove(path.c_str());
    return {track.capture.FCoordText, track.capture.skippedPoints, vt::describeSkipped(track.capture)};
}

std::string gpx(const std::string& points)
{
    return "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\"><trk><trkseg>\n" + points + "</trkseg></trk></gpx>\n";
}

std::string tcx(const std::string& points)
{
    return "<TrainingCenterDatabase><Courses><Course><Name>c</Name><Track>\n" + points
        + "</Track></Course></Courses></TrainingCenterDatabase>\n";
}

std::string tcxPoint(const std::string& lat, const std::string& lon, const std::string& alt)
{
    return "<Trackpoint><Position><LatitudeDegrees>" + lat + "</LatitudeDegrees><LongitudeDegrees>" + lon
        + "</LongitudeDegrees></Position><AltitudeMeters>" + alt + "</AltitudeMeters></Trackpoint>\n";
}

TEST(PointValues, GpxValuesAreTrimmedWholeNumbers)
{
    // A tuple is longitude, latitude, height, the reverse of the attribute order. Text broken up
    // by a comment, an instruction or CDATA is joined, so 4, 1, 5 and .5 give 415.5. The height in
    // the third case would add a second tuple if it were copied as it stands, so the whole point
    // is skipped, while an empty height just becomes 0.
    const struct {
        const char* point;
        const char* tuples; // the coordinate text the point gives
        std::size_t skipped;
    } cases[] = {
        {"<trkpt lat=\" 47.3 \" lon=\"\t8.5\n\"><ele> 415 </ele></trkpt>", "8.5,47.3,415", 0},
        {"<trkpt lat=\"47.3\" lon=\"8.5\"><ele>4<!-- c -->1<?pi x?>5<![CDATA[.5]]></ele></trkpt>", "8.5,47.3,415.5", 0},
        {"<trkpt lat=\"47.3\" lon=\"8.5\"><ele>415 9.9,46.6,3000</ele></trkpt>", "", 1},
        {"<trkpt lat=\"47,3\" lon=\"8.5\"/>", "", 1},
        {"<trkpt lat=\"47.3 8\" lon=\"8.5\"/>", "", 1},
        {"<trkpt lat=\"47.3\" lon=\"8.5\"><ele></ele></trkpt>", "8.5,47.3,0", 0},
    };
    for (const auto& c : cases) {
        const std::string good = "<trkpt lat=\"46.1\" lon=\"7.1\"><ele>400</ele></trkpt>\n";
        const Loaded loaded = loadText("case.gpx", gpx(good + c.point + "\n" + good));
        // The blank belongs to the middle tuple, so a skipped point leaves a single blank between
        // its neighbours. The second good point shows that reading goes on afterwards.
        const std::string middle = *c.tuples ? std::string(c.tuples) + " " : "";
        EXPECT_EQ(loaded.coordText, "7.1,46.1,400 " + middle + "7.1,46.1,400") << c.point;
        EXPECT_EQ(loaded.skipped, c.skipped) << c.point;
    }
}

TEST(PointValues, TcxValuesAreTrimmedWholeNumbers)
{
    const Loaded loaded = loadText("values.tcx",
        tcx(tcxPoint(" 47.3\n", "8.<!-- c -->5", "<![CDATA[415]]>") + tcxPoint("47,3", "8.5", "415")
            + tcxPoint("47.3", "8.5", "abc") + tcxPoint("47.4", "8.6", "")));
    EXPECT_EQ(loaded.coordText, "8.5,47.3,415 8.6,47.4,0");
    EXPECT_EQ(loaded.message, "2 points with unreadable positions were skipped; the first, line 4: latitude '47,3' "
                              "is no number (use a point for decimals)");
}

// The count covers every point left out; the message names the first with
// its line, by either XML reader (a document type sends the file to expat).
TEST(PointValues, TheWarningCountsTheSkippedPointsAndNamesTheFirst)
{
    const std::string points = "<trkpt lat=\"46.1\" lon=\"7.1\"/>\n<trkpt lat=\"47,3\" lon=\"8.5\"/>\n"
                               "<trkpt lat=\"46.2\" lon=\"x\"/>\n<trkpt lat=\"46.3\" lon=\"7.3\"><ele>1 2</ele></trkpt>\n";
    const std::string plain = gpx(points);
    // The document type replaces the declaration but the line break stays, so the points keep
    // their line numbers and both documents must give the same message.
    const std::string expat = "<!DOCTYPE gpx>" + plain.substr(plain.find('\n'));
    for (const std::string& document : {plain, expat}) {
        const Loaded loaded = loadText("skipped.gpx", document);
        EXPECT_EQ(loaded.coordText, "7.1,46.1,0");
        EXPECT_EQ(loaded.message, "3 points with unreadable positions were skipped; the first, line 4: latitude "
                                  "'47,3' is no number (use a point for decimals)");
    }
    // A single skipped point gets the singular wording, and the hint about decimals given for 47,3
    // is absent for x.
    EXPECT_EQ(loadText("one.gpx", gpx("<trkpt lat=\"46.2\" lon=\"x\"/>\n")).message,
        "1 point with an unreadable position was skipped; the first, line 3: longitude 'x' is no number");
}

std::string utf16(const std::string& ascii, bool big, bool mark)
{
    std::string out = mark ? (big ? "\xFE\xFF" : "\xFF\xFE") : "";
    for (const char c : ascii) {
        // Big endian puts the zero high byte first: the letter A is 00 41 there and 41 00 in
        // little endian. This holds for ASCII text only.
        out.push_back(big ? '\0' : c);
        out.push_back(big ? c : '\0');
    }
    return out;
}

TEST(PointValues, Utf16GpxAndTcxAreReadByTheirReaders)
{
    // The 22 characters cut off are the declaration that gpx writes, with its line break; one that
    // names UTF-16 takes their place.
    const std::string gpxText = "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n"
        + gpx("<trkpt lat=\"47.3\" lon=\"8.5\"><ele>415</ele></trkpt>").substr(22);
    const std::string tcxText = tcx(tcxPoint("47.3", "8.5", "415"));
    for (const bool big : {false, true})
        for (const bool mark : {false, true}) {
            EXPECT_EQ(loadText("utf16.gpx", utf16(gpxText, big, mark)).coordText, "8.5,47.3,415") << big << mark;
            // Without a mark this text has no declaration either, so only its zero bytes tell that
            // it is UTF-16.
            EXPECT_EQ(loadText("utf16.tcx", utf16(tcxText, big, mark)).coordText, "8.5,47.3,415") << big << mark;
        }
}

} // namespace
