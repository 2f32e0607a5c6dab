#include "Track.h"
#include "TrackAnalysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

// A load analyses the selected text while the scanner is still writing it; it
// must come out exactly as the analysis of the finished text.
namespace {

void expectSameSpans(const std::vector<vt::CoordinatePair>& a, const std::vector<vt::CoordinatePair>& b)
{
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        ASSERT_EQ(a[i].lat.offset, b[i].lat.offset) << i;
        ASSERT_EQ(a[i].lng.length, b[i].lng.length) << i;
    }
}

// Everything but where the texts lie.
void expectSameFigures(const vt::TrackAnalysis& a, const vt::TrackAnalysis& b)
{
    EXPECT_EQ(a.FMinHeight, b.FMinHeight);
    EXPECT_EQ(a.FMaxHeight, b.FMaxHeight);
    EXPECT_EQ(a.FTotalDistance, b.FTotalDistance);
    EXPECT_EQ(a.FClimb, b.FClimb);
    EXPECT_EQ(a.error, b.error);
    EXPECT_EQ(a.tupleCount, b.tupleCount);
    ASSERT_EQ(a.rows.size(), b.rows.size());
    for (std::size_t i = 0; i < a.rows.size(); ++i) {
        ASSERT_EQ(a.rows[i].height, b.rows[i].height) << i;
        ASSERT_EQ(a.rows[i].diffr, b.rows[i].diffr) << i;
        ASSERT_EQ(a.rows[i].lengthKm, b.rows[i].lengthKm) << i;
        ASSERT_EQ(a.rows[i].showsClimb, b.rows[i].showsClimb) << i;
    }
}

void expectSameAnalysis(const vt::TrackAnalysis& a, const vt::TrackAnalysis& b)
{
    expectSameFigures(a, b);
    expectSameSpans(a.pairs, b.pairs);
    for (std::size_t i = 0; i < std::min(a.rows.size(), b.rows.size()); ++i)
        ASSERT_EQ(a.rows[i].lat.offset, b.rows[i].lat.offset) << i;
}

void expectStreamedEqualsPlain(const std::string& path, int section)
{
    SCOPED_TRACE(path + " section " + std::to_string(section));
    vt::Track track;
    track.capture.FSection = section;
    track.load(path, 1.5);
    expectSameAnalysis(track.analysis, vt::analyseTrack(track.capture.FCoordText, 1.5));
}

std::string ride(std::size_t tuples, const char* separator)
{
    std::string text;
    for (std::size_t i = 0; i < tuples; ++i)
        text += std::to_string(8 + i * 1e-5) + "," + std::to_string(47 + i * 2e-5) + "," + std::to_string(400 + (i * 7 % 50))
            + separator;
    return text;
}

std::string repeated(const std::string& text, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

std::string kml(const std::string& coordinates)
{
    return "<kml><Placemark><LineString><coordinates>" + coordinates + "</coordinates></LineString></Placemark></kml>";
}

// The same points as a GPX track segment.
std::string gpx(const std::string& tuples, const std::string& afterPoint = {}, std::size_t every = 0)
{
    std::string out = "<?xml version=\"1.0\"?>\n<gpx><trk><trkseg>\n";
    std::size_t n = 0;
    for (std::size_t at = 0; at < tuples.size();) {
        const std::size_t end = tuples.find(' ', at);
        const std::string tuple = tuples.substr(at, end - at);
        const std::size_t c1 = tuple.find(','), c2 = tuple.find(',', c1 + 1);
        out += "<trkpt lat=\"" + tuple.substr(c1 + 1, c2 - c1 - 1) + "\" lon=\"" + tuple.substr(0, c1) + "\"><ele>"
            + tuple.substr(c2 + 1) + "</ele></trkpt>\n";
        if (every && ++n % every == 0)
            out += afterPoint;
        at = end == std::string::npos ? tuples.size() : end + 1;
    }
    return out + "</trkseg></trk></gpx>\n";
}

} // namespace

TEST(StreamedLoad, EveryFixtureAndSection)
{
    for (const auto& entry : std::filesystem::directory_iterator(VT_TEST_DATA))
        if (entry.path().extension() != ".kmz")
            for (int section = 1; section <= 3; ++section)
                expectStreamedEqualsPlain(entry.path().string(), section);
}

TEST(StreamedLoad, LayoutsThatStopOrEndTheStream)
{
    const std::string big = ride(150000, " ");
    const std::string cases[] = {
        kml(big),                                                     // several blocks, usual tuples only
        kml(ride(100000, "\r\n\t")),                                  // a tuple per line, each piece its own event
        kml(big + "8.5,47.5 " + ride(1000, " ")),                     // two-field tuple: the rest waits for the end
        kml(ride(70000, " ") + "8.5,x,3 " + ride(10, " ")),           // a latitude that is no number
        kml("<![CDATA[" + ride(5000, "\n") + "]]>"),                  // CDATA: not streamed
        kml(ride(5000, " ") + "<!-- split -->" + ride(10, " ")),      // the comment ends the captured part
        kml("  \n" + ride(5000, "   ") + "\n  "),                     // blanks at both ends
        "<kml><LineString><coordinates>" + ride(80000, " "),           // cut off by the end of the file
        "<!DOCTYPE k [<!ENTITY t \"" + ride(200, " ") + "\">]><kml><LineString><coordinates>" + repeated("&t; ", 400)
            + "</coordinates></LineString></kml>", // expands beyond the file's size
    };
    const std::string path = testing::TempDir() + "velotrace-streamed.kml";
    for (const std::string& body : cases) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << body;
        expectStreamedEqualsPlain(path, 1);
    }
    std::remove(path.c_str());
}

// A GPX segment is streamed as its points are read; where the plain reader
// gives up, expat reads the file again and the stream is not used.
TEST(StreamedLoad, GpxSegmentsWholeWhetherStreamedOrNot)
{
    const std::string tuples = ride(60000, " ");
    const std::string expected = tuples.substr(0, tuples.size() - 1);
    const std::string cases[] = {
        gpx(tuples),
        gpx(tuples, "<?note after many points?>", 40000),                 // for expat, late in the file
        gpx(tuples, "<extensions><hr>120</hr></extensions><!-- c -->", 7), // other elements between the points
    };
    const std::string path = testing::TempDir() + "velotrace-streamed.gpx";
    for (const std::string& body : cases) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << body;
        expectStreamedEqualsPlain(path, 1);
        vt::Track track;
        track.capture.FSection = 1;
        track.load(path, 1.5);
        EXPECT_EQ(track.capture.FCoordText, expected);
        EXPECT_FALSE(track.problem);
    }
    std::remove(path.c_str());
}

// Runs of plain tuples are split and measured side by side. The same ride with
// every altitude written with an exponent goes tuple by tuple, and must come
// out with the same figures, also when odd tuples switch between the two ways.
TEST(StreamedLoad, PlainRunsAgreeWithTupleByTuple)
{
    std::string plain, exponent;
    for (std::size_t i = 0; i < 120000; ++i) {
        const std::string lonLat = std::to_string(8 + i * 3e-5) + "," + std::to_string(47 + (i % 977) * 4e-5) + ",";
        std::string alt = std::to_string(400 + (i * 7 % 50) + (i % 3) * 0.25);
        plain += lonLat + alt + " ";
        alt.erase(alt.find('.'), 1);
        exponent += lonLat + alt + "e-6 ";
        if (i % 9973 == 9972) { // odd tuples (at many places in the runs), split by the general steps in both texts
            plain += "8.5,47.5,1e2 -8.4,47.4,,300 ";
            exponent += "8.5,47.5,1e2 -8.4,47.4,,300 ";
        }
    }
    const vt::TrackAnalysis a = vt::analyseTrack(plain, 1.5), b = vt::analyseTrack(exponent, 1.5);
    expectSameFigures(a, b);
    for (std::size_t i = 0; i < std::min(a.rows.size(), b.rows.size()); ++i)
        ASSERT_EQ(a.rows[i].lat.in(plain), b.rows[i].lat.in(exponent)) << i;
    EXPECT_GT(a.FTotalDistance, 0);
    EXPECT_GT(a.FClimb, 0);
}
