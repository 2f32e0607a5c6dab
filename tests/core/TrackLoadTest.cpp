/*
 * Loads KML tracks from stored and throw-away files and checks what was captured, what the
 * analysis made of it and how problems are worded. The tests go through load, which sets the
 * wanted section before the file is read and hands back the finished track. Layouts that matter to
 * one test are written to disk by TempKml, whose object must stay alive until the load returns.
 * The checks then read the capture, the analysis and the problem, which stay readable side by side
 * even when the file is damaged.
 */
#include "Summary.h"
#include "Track.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>

namespace {

// The macro must expand to a string literal, because it is joined to the slash at compile time.
std::string data(const char* name) { return std::string(VT_TEST_DATA "/") + name; }

// A file that is missing or damaged still returns a track here; the caller finds the reason in its
// problem member.
vt::Track load(const std::string& path, int section = 1, double resolution = 1.5)
{
    vt::Track track;
    // This has to come before the load, which takes no section argument and picks the coordinate
    // text while it reads.
    track.capture.FSection = section;
    track.load(path, resolution);
    return track;
}

// A throw-away KML file for cases that need their own layout.
class TempKml {
public:
    // The process id keeps parallel test processes apart, and the counter keeps files of one
    // process apart.
    explicit TempKml(const std::string& body)
        // ctest runs each test in a process of its own, side by side.
        : path_(testing::TempDir() + "velotrace-" + std::to_string(getpid()) + "-" + std::to_string(counter_++) + ".kml")
    {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file, so the body is on disk before the constructor returns. Binary mode keeps line
        // ends as given.
        std::ofstream(path_, std::ios::binary) << body;
    }
    ~TempKml() { std::remove(path_.c_str()); }
    const std::string& path() const { return path_; }

private:
    static inline int counter_ = 0;
    std::string path_;
};

TEST(TrackLoad, SummaryOfTheTwoTupleRide)
{
    const vt::Track track = load(data("track-two-tuples.kml"));
    EXPECT_FALSE(track.problem);
    // The whole list is compared, so the order of the lines and the blank fourth one count too.
    // The climb of 6.00 equals the spread of the heights, 41.00 - 35.00.
    EXPECT_EQ(vt::summaryLines(track, {}, '.'), (std::vector<std::string>{
        "File: track-two-tuples.kml", "Place: Morning ride", "_______________", "", "Min Height: 35.00",
        "Max Height: 41.00", "Distance: 0.15Km", "Accum: 6.00 m"}));
    EXPECT_EQ(track.capture.sections, (std::vector<int>{1}));
}

TEST(TrackLoad, SectionsAreCoordinatesAfterALineString)
{
    // A Point before the first LineString is no section; after the selected text is
    // taken, counting resumes only at the next LineString.
    const vt::Track second = load(data("track-three-sections.kml"), 2);
    EXPECT_EQ(second.capture.sections, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(second.capture.FCoordText, "9.1,46.1,500 9.1001,46.1001,503 9.1002,46.1002,509");
    EXPECT_EQ(second.capture.FPlaceName, "Day 2");
    EXPECT_EQ(second.analysis.rows.size(), 3u);

    // A Point after an unselected LineString counts as a section.
    const vt::Track first = load(data("track-three-sections.kml"), 1);
    EXPECT_EQ(first.capture.sections, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(first.capture.FPlaceName, "Day 1");

    // A section past the end is no error: the text stays empty, while the place name has moved on
    // to the last one, Day 3.
    const vt::Track beyond = load(data("track-three-sections.kml"), 9);
    EXPECT_EQ(beyond.capture.sections, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(beyond.capture.FCoordText, "");
    EXPECT_EQ(beyond.capture.FPlaceName, "Day 3");
    EXPECT_TRUE(beyond.analysis.rows.empty());
    // With no rows to lower it, the minimum still shows its start value of 99999.00. Index 4 is
    // the fifth summary line, as in the first test.
    EXPECT_EQ(vt::summaryLines(beyond, {}, '.')[4], "Min Height: 99999.00");
}

TEST(TrackLoad, NamesAndLetterCase)
{
    struct Case {
        const char* body;
        const char* place;
        const char* coords;
    };
    // A name counts only if it comes before the selected coordinates, so "After" in the third row
    // leaves the place at "No Name". In the last row the name's text "x" has already been used up
    // as coordinates.
    const Case cases[] = {
        {"<KML><NAME>Caps</NAME><LINESTRING><COORDINATES>1,2,3</COORDINATES></LINESTRING></KML>", "Caps", "1,2,3"},
        {"<kml><Name>First</Name><Linestring><Coordinates>1,2,3</Coordinates></Linestring></kml>", "First", "1,2,3"},
        {"<kml><LineString><coordinates>1,2,3</coordinates></LineString><name>After</name></kml>", "No Name", "1,2,3"},
        // A prefixed name matches nothing.
        {"<k:kml xmlns:k='x'><k:LineString><k:coordinates>1,2,3</k:coordinates></k:LineString></k:kml>", "No Name", ""},
        // An empty name takes the next text, here the coordinates themselves.
        {"<kml><name></name><LineString><coordinates>1,2,3</coordinates></LineString></kml>", "1,2,3", "1,2,3"},
        // An empty selected element takes the next text of any element.
        {"<kml><LineString><coordinates></coordinates></LineString><name>x</name><description>4,5,6</description></kml>", "No Name", "x"},
    };
    for (const Case& c : cases) {
        // Declared inside the loop, so the file lasts for the load below and is removed before the
        // next case writes its own.
        const TempKml file(c.body);
        const vt::Track track = load(file.path());
        EXPECT_EQ(track.capture.FPlaceName, c.place) << c.body;
        EXPECT_EQ(track.capture.FCoordText, c.coords) << c.body;
    }
}

TEST(TrackLoad, CdataWithLineBreaksAndTabsLoads)
{
    const vt::Track track = load(data("track-cdata.kml"));
    EXPECT_FALSE(track.analysis.error);
    // A fatal check, since the lines below index row 1.
    ASSERT_EQ(track.analysis.rows.size(), 3u);
    // The latitude is compared as text, so its digits must survive as written; 412.5 is exact in
    // binary, so the height can be compared for equality.
    EXPECT_EQ(track.text(track.analysis.rows[1].lat), "47.3001");
    EXPECT_EQ(track.analysis.rows[1].height, 412.5);
}

TEST(TrackLoad, BrokenXmlKeepsWhatCameBeforeTheError)
{
    const vt::Track track = load(data("track-broken.kml"), 2);
    EXPECT_EQ(track.problem.kind, vt::ScanProblem::Kind::NotWellFormed);
    EXPECT_EQ(track.problem.line, 4u);
    EXPECT_EQ(track.capture.sections, (std::vector<int>{1, 2}));
    // The line end after the last tuple is a blank, so it came whole.
    EXPECT_EQ(track.capture.FCoordText, "9.0,46.0,100 9.0001,46.0");
    // The second tuple has only two numbers, yet it counts as one of the 2 points.
    EXPECT_EQ(vt::describeProblem(track.problem, "f.kml", track.analysis.tupleCount),
        "f.kml is damaged at line 4, column 1: the 2 points before it are shown.");
}

TEST(TrackLoad, HostileDocumentsAreRefused)
{
    const vt::Track laughs = load(data("track-billion-laughs.kml"));
    EXPECT_EQ(laughs.problem.kind, vt::ScanProblem::Kind::NotWellFormed);
    // A small name shows that the nested entities were not unfolded into it.
    EXPECT_LT(laughs.capture.FPlaceName.size(), 1000u);

    // The external entity is never loaded: the name stays empty and the next text is taken.
    const vt::Track external = load(data("track-external-entity.kml"));
    EXPECT_EQ(external.capture.FPlaceName, "8.5,47.3,410");

    // The expected bytes are UTF-8: the two-byte u with diaeresis and the three-byte euro sign.
    const vt::Track encoded = load(data("track-windows-1252.kml"));
    EXPECT_EQ(encoded.capture.FPlaceName, "Z\xc3\xbcrich \xe2\x82\xac Tour");

    const vt::Track unknown = load(data("track-unknown-encoding.kml"));
    EXPECT_EQ(unknown.problem.kind, vt::ScanProblem::Kind::NotWellFormed);
}

TEST(TrackLoad, FilesThatAreNoTracks)
{
    // The problem is not checked in this loop because the bodies differ there: the HTML page is
    // well-formed XML, the plain text is not.
    for (const char* body : {"", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR", "just text", "<html><body>hi</body></html>"}) {
        const TempKml file(body);
        const vt::Track track = load(file.path());
        EXPECT_TRUE(track.capture.sections.empty());
        EXPECT_TRUE(track.analysis.rows.empty());
        EXPECT_FALSE(track.analysis.error);
    }
    const vt::Track missing = load(data("missing.kml"));
    EXPECT_EQ(missing.problem.kind, vt::ScanProblem::Kind::Unreadable);
    EXPECT_NE(vt::describeProblem(missing.problem, "missing.kml", 0).find("No such file"), std::string::npos);
}

TEST(TrackLoad, HugeSingleLineSection)
{
    std::string body = "<kml><LineString><coordinates>";
    // Two MiB above the loop's limit leave room for the last 54-byte pair and the closing tags, so
    // the string is not moved while it grows.
    body.reserve(52 << 20);
    while (body.size() < (50u << 20))
        body += "8.5000001,47.3000001,410.5 8.5000002,47.3000002,411.5 ";
    body += "</coordinates></LineString></kml>";
    const TempKml file(body);
    const vt::Track track = load(file.path());
    EXPECT_FALSE(track.problem);
    EXPECT_FALSE(track.analysis.error);
    // 50 MiB in pairs of 54 bytes make about 1.94 million tuples, all on one line.
    EXPECT_GT(track.analysis.rows.size(), 1'000'000u);
}

} // namespace
