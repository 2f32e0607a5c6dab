#include "SectionPoints.h"
#include "SensorValue.h"
#include "Track.h"
#include "TrackReader.h"
#include "TrackReport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

// The GPX reader reads the points of the selected trkseg straight from the
// file's bytes, in pieces on all cores, wherever they are written plainly. A
// document type makes our reader give up, so expat reads the same document
// through the events alone: both readings must take the same.
namespace {

std::string point(std::size_t i, const std::string& prefix = "", const std::string& lineEnd = "\n")
{
    const std::string p = prefix;
    return "<" + p + "trkpt lat=\"" + std::to_string(46.5 + i * 1e-5) + "\" lon=\"" + std::to_string(8 + i * 2e-5) + "\"><" + p
        + "ele>" + std::to_string(400 + i % 50) + ".5</" + p + "ele><" + p + "time>2026-05-01T07:" + std::to_string(10 + i / 60 % 50)
        + ":" + std::to_string(10 + i % 50) + "Z</" + p + "time><" + p
        + "extensions><gpxtpx:TrackPointExtension><gpxtpx:hr>" + std::to_string(100 + i % 80) + "</gpxtpx:hr><gpxtpx:cad>"
        + std::to_string(i % 90) + "</gpxtpx:cad></gpxtpx:TrackPointExtension></" + p + "extensions></" + p + "trkpt>" + lineEnd;
}

// A ride of `points` points in the second trkseg, the one selected, with
// `odd` written in place of point k; a first, short trkseg before it.
struct Ride {
    std::size_t points = 6000;
    std::string prefix;
    std::string lineEnd = "\n";
    std::size_t cutAfter = std::string::npos; // bytes of the document kept

    std::string document(std::size_t k, const std::string& odd, bool withDoctype) const
    {
        const std::string p = prefix;
        std::string gpx = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + std::string(withDoctype ? "<!DOCTYPE gpx>" : "")
            + lineEnd + "<" + p + "gpx version=\"1.1\" xmlns" + (p.empty() ? "" : ":" + p.substr(0, p.size() - 1))
            + "=\"http://www.topografix.com/GPX/1/1\" xmlns:gpxtpx=\"http://www.garmin.com/xmlschemas/TrackPointExtension/v1\">"
            + lineEnd + "<" + p + "trk><" + p + "name>Run</" + p + "name><" + p + "trkseg>" + point(999999, p, lineEnd) + "</" + p
            + "trkseg><" + p + "trkseg>" + lineEnd;
        for (std::size_t i = 0; i < points; ++i)
            gpx += i == k ? odd : point(i, p, lineEnd);
        gpx += "</" + p + "trkseg></" + p + "trk></" + p + "gpx>" + lineEnd;
        const std::size_t doctype = withDoctype ? std::string_view("<!DOCTYPE gpx>").size() : 0;
        return gpx.substr(0, cutAfter == std::string::npos ? cutAfter : cutAfter + doctype);
    }
};

// Named after the test too: ctest runs the tests of a file side by side.
std::string written(const std::string& name, const std::string& bytes)
{
    const std::string test = testing::UnitTest::GetInstance()->current_test_info()->name();
    const std::string path = (std::filesystem::temp_directory_path() / ("vt-gpx-run-" + test + "-" + name)).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

// What a load took, the columns point by point.
std::string taken(const vt::Track& track)
{
    const vt::SectionCapture& c = track.capture;
    std::string out = c.FCoordText + "\nskipped " + std::to_string(c.skippedPoints) + ": " + c.firstSkipped + "\nproblem "
        + std::to_string(int(track.problem.kind)) + " at " + std::to_string(track.problem.line) + ":"
        + std::to_string(track.problem.column) + "\npoints " + std::to_string(track.analysis.tupleCount) + "\n";
    for (std::size_t i = 0; i < track.analysis.tupleCount; ++i) {
        if (const auto t = c.columns.timeMs.at(i))
            out += std::to_string(*t);
        for (int s = 0; s < vt::kSensorCount; ++s)
            if (const auto v = vt::sensorColumn(c.columns, vt::Sensor(s)).at(i))
                out += " " + std::to_string(s) + "=" + std::to_string(*v);
        out += "\n";
    }
    return out;
}

std::string loaded(const std::string& path)
{
    vt::Track track;
    track.capture.FSection = 2;
    track.load(path, 1.5);
    return taken(track);
}

void expectSameAsExpat(const Ride& ride, std::size_t k, const std::string& odd)
{
    SCOPED_TRACE("point " + std::to_string(k) + " written as " + odd.substr(0, 120));
    const std::string plain = written("plain.gpx", ride.document(k, odd, false));
    const std::string expat = written("expat.gpx", ride.document(k, odd, true));
    EXPECT_EQ(loaded(plain), loaded(expat));
    std::remove(plain.c_str());
    std::remove(expat.c_str());
}

TEST(GpxPointRun, EveryPointReadsAsThroughTheEvents)
{
    // Each unusual point where the run begins, in the first piece, in the
    // middle of the parallel pieces and last.
    const std::vector<std::pair<std::string, std::function<std::string(std::size_t)>>> odd = {
        {"as usual", [](std::size_t i) { return point(i); }},
        {"a comment before", [](std::size_t i) { return "<!-- a pause -->" + point(i); }},
        {"CDATA in its height", [](std::size_t i) {
             std::string p = point(i);
             return p.replace(p.find("<ele>") + 5, 0, "<![CDATA[1]]>");
         }},
        {"a reference in its time", [](std::size_t) {
             return "<trkpt lat=\"46.6\" lon=\"8.1\"><time>2026-05-01T08:00:0&#48;Z</time></trkpt>\n";
         }},
        // Written as the points around it but for blanks in its values, or
        // other quotes.
        {"blanks around its values", [](std::size_t i) {
             std::string p = point(i);
             for (const std::string tag : {"lat=\"", "<ele>", "<time>", "<gpxtpx:hr>"})
                 p.replace(p.find(tag) + tag.size(), 0, " \t");
             return p.replace(p.find("\" lon"), 0, " ");
         }},
        {"single quotes", [](std::size_t i) {
             std::string p = point(i);
             std::replace(p.begin(), p.begin() + std::ptrdiff_t(p.find('>')), '"', '\'');
             return p;
         }},
        {"a latitude that is no number", [](std::size_t i) {
             std::string p = point(i);
             return p.replace(p.find("lat=\"") + 5, 1, "x");
         }},
        {"a height in words", [](std::size_t) { return "<trkpt lat=\"46.6\" lon=\"8.1\"><ele>high</ele></trkpt>\n"; }},
        {"no longitude", [](std::size_t) { return "<trkpt lat=\"46.6\"><ele>5</ele></trkpt>\n"; }},
        {"other children, attributes and blanks", [](std::size_t) {
             return "<trkpt  lon = '8.1'\tlat=\" 46.6 \" src=\"gps\">\n  <ele> 12.5 </ele>\n  <sat>7</sat><name>x</name>"
                    "<extensions><x:a k=\"v\"><x:b/></x:a><gpxtpx:hr/><power>250</power></extensions>\n</trkpt >\n";
         }},
        {"a heart rate holding an element", [](std::size_t) {
             return "<trkpt lat=\"46.6\" lon=\"8.1\"><extensions><hr>1<b/>20</hr><cad>80</cad></extensions></trkpt>\n";
         }},
        {"two heights and two times", [](std::size_t) {
             return "<trkpt lat=\"46.6\" lon=\"8.1\"><ele>1</ele><ele>2</ele><time>2026-05-01T08:00:00Z</time>"
                    "<time>2026-05-01T09:00:00Z</time></trkpt>\n";
         }},
        {"a name beyond ASCII", [](std::size_t i) { return "<trkpt lat=\"46.6\" lon=\"8.1\"><name>Zürich</name></trkpt>\n" + point(i); }},
        // Points inside a comment, longer than a piece: a piece that begins
        // in it must not be taken.
        {"a long comment of points", [](std::size_t i) {
             std::string comment = "<!--";
             while (comment.size() < 600000)
                 comment += point(i);
             return comment + "-->\n" + point(i);
         }},
        // A point longer than a piece, whose extension holds what looks like
        // points: a piece that begins inside it must not be taken.
        {"an extension of points", [](std::size_t i) {
             std::string inner;
             while (inner.size() < 400000)
                 inner += "<trkpt lat=\"1\" lon=\"2\"></trkpt>\n";
             std::string p = point(i);
             return p.replace(p.find("</extensions>"), 0, "<x:log>" + inner + "</x:log>");
         }},
    };
    const Ride ride;
    for (const auto& [what, make] : odd) {
        SCOPED_TRACE(what);
        for (const std::size_t k : {std::size_t(0), std::size_t(3), ride.points / 2, ride.points - 1})
            expectSameAsExpat(ride, k, make(k));
    }
}

TEST(GpxPointRun, PrefixesLineEndsAndDamageReadAsThroughTheEvents)
{
    Ride prefixed;
    prefixed.prefix = "gpx:";
    expectSameAsExpat(prefixed, 0, point(0, "gpx:"));
    // A point with another prefix than the first one's.
    expectSameAsExpat(prefixed, prefixed.points / 2, point(prefixed.points / 2, "g:"));
    Ride windows;
    windows.lineEnd = "\r\n";
    expectSameAsExpat(windows, 7, "<trkpt lat=\"x\" lon=\"8\"></trkpt>\r\n");
    for (const std::size_t cut : {std::size_t(5000), std::size_t(700000), std::size_t(1000001)}) {
        Ride damaged;
        damaged.cutAfter = cut;
        expectSameAsExpat(damaged, 0, point(0));
    }
}

TEST(GpxPointRun, AReadingWithoutTheAnalysisTakesTheSameText)
{
    const Ride ride;
    const std::string path = written("unstreamed.gpx", ride.document(100, "<!-- a pause -->" + point(100), false));
    vt::SectionCapture capture;
    capture.FSection = 2;
    vt::readTrackFile(path, capture);
    vt::Track track;
    track.capture.FSection = 2;
    track.load(path, 1.5);
    EXPECT_EQ(capture.FCoordText, track.capture.FCoordText);
    EXPECT_EQ(track.analysis.tupleCount, ride.points);
    std::remove(path.c_str());
}

// The JSON report lists every section's points, counted in the one scan of
// the selected section: each as many as that section gives when selected.
TEST(GpxPointRun, EverySectionsPointsAreCountedInTheOneScan)
{
    const std::string odd = "<trkpt lat=\"x\" lon=\"8\"/><trkpt lat=\"46\"/><trkpt lat=\"46\" lon=\"8\"><ele>1e3</ele></trkpt>"
                            "<trkpt lat=\"46\" lon=\"8\"><ele>high</ele></trkpt><trkpt lat=\"46,5\" lon=\"8\"></trkpt>"
                            "<trkpt lat=\" 46.5 \" lon=\"8\"><ele> </ele><!-- c --></trkpt>";
    std::string many;
    for (std::size_t i = 0; i < 3000; ++i)
        many += point(i);
    std::string oddRoute = odd;
    for (std::size_t at = oddRoute.find("trkpt"); at != std::string::npos; at = oddRoute.find("trkpt", at))
        oddRoute.replace(at, 5, "rtept");
    const std::string path = written("sections.gpx",
        "<gpx xmlns:gpxtpx=\"g\"><rte><rtept lat=\"1\" lon=\"2\"/>" + oddRoute + "</rte><trk><trkseg>" + many + odd
            + "</trkseg><trkseg>" + odd + many + "</trkseg><trkseg/></trk><rte>" + oddRoute + "</rte></gpx>");
    std::vector<vt::Track> loads(5);
    for (int section = 1; section <= 5; ++section) {
        loads[std::size_t(section - 1)].capture.FSection = section;
        loads[std::size_t(section - 1)].load(path, 1.5);
    }
    for (vt::Track& selected : loads) {
        SCOPED_TRACE("section " + std::to_string(selected.capture.FSection) + " selected");
        const vt::FiguresReport report = vt::trackReport(selected, 1.5, std::nullopt);
        ASSERT_EQ(report.sections.size(), loads.size());
        ASSERT_EQ(selected.capture.sectionPoints.size(), loads.size());
        for (std::size_t other = 0; other < loads.size(); ++other) {
            EXPECT_EQ(report.sections[other].points, loads[other].analysis.tupleCount) << other + 1;
            EXPECT_EQ(selected.capture.sectionPoints[other], loads[other].analysis.tupleCount) << other + 1;
        }
    }
    std::remove(path.c_str());
}

// Bit by bit: a zero's sign counts, a point without a value (NaN) equals one.
std::vector<std::uint64_t> bits(std::span<const double> span)
{
    std::vector<std::uint64_t> v;
    for (const double x : span)
        v.push_back(std::bit_cast<std::uint64_t>(x));
    return v;
}

// A load that keeps no texts (--summary, --json) takes the points as numbers,
// from the run and from the scanner alike, and they are the numbers of the
// text, to the bit; a position no double holds is still the text's error.
TEST(GpxPointRun, ALoadWithoutTextsTakesTheNumbersOfTheText)
{
    const std::string huge = "1" + std::string(400, '0');
    const std::pair<std::string, std::string> odd[] = {
        {"as usual", point(3)},
        {"a comment before", "<!-- a pause -->" + point(3)},
        {"a height in words", "<trkpt lat=\"46.6\" lon=\"8.1\"><ele>high</ele></trkpt>\n"},
        {"no height", "<trkpt lat=\"46.6\" lon=\"8.1\"><time>2026-05-01T08:00:00Z</time></trkpt>\n"},
        {"a height with an exponent, negative zeros", "<trkpt lat=\"-0\" lon=\"-0.0\"><ele>1e3</ele></trkpt>\n"},
        {"a latitude no double holds", "<trkpt lat=\"" + huge + "\" lon=\"8.1\"><ele>5</ele></trkpt>\n"},
    };
    const Ride ride;
    for (const auto& [what, written_as] : odd) {
        for (const std::size_t k : {std::size_t(3), ride.points / 2}) {
            SCOPED_TRACE(what + " at " + std::to_string(k));
            const std::string path = written("numbers.gpx", ride.document(k, written_as, false));
            vt::Track whole, json;
            whole.capture.FSection = json.capture.FSection = 2;
            whole.load(path, 1.5);
            json.load(path, 1.5, {false, false, true});
            std::remove(path.c_str());
            EXPECT_EQ(json.analysis.error, whole.analysis.error);
            EXPECT_EQ(json.capture.FCoordText, whole.analysis.error ? whole.capture.FCoordText : "");
            EXPECT_EQ(json.analysis.tupleCount, whole.analysis.tupleCount);
            EXPECT_EQ(json.analysis.FMinHeight, whole.analysis.FMinHeight);
            EXPECT_EQ(json.analysis.FMaxHeight, whole.analysis.FMaxHeight);
            EXPECT_EQ(json.analysis.FTotalDistance, whole.analysis.FTotalDistance);
            EXPECT_EQ(json.analysis.FClimb, whole.analysis.FClimb);
            const vt::SectionPoints wholePoints(whole.capture.FCoordText, whole.capture.columns, whole.analysis),
                jsonPoints(json.capture.FCoordText, json.capture.columns, json.analysis);
            for (const auto column : {&vt::RidePoints::latitude, &vt::RidePoints::longitude, &vt::RidePoints::altitude,
                                      &vt::RidePoints::heartRate})
                EXPECT_EQ(bits(jsonPoints.ride().*column), bits(wholePoints.ride().*column));
            EXPECT_EQ(jsonPoints.rows(), wholePoints.rows());
        }
    }
}

} // namespace
