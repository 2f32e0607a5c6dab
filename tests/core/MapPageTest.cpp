/*
 * Checks the generated map page line by line, along with the number texts and script calls that
 * belong to it. In the page tests, load reads a sample track, pageOf assembles the page from its
 * coordinate text and pairs, and linesOf cuts the result at CR LF for comparison. expectedPage
 * rebuilds the same page from the template alone. Both sides use kStartLineIndex and
 * kCoordinateLineIndex, so the first template test has to pin these two to the real template.
 */
#include "HeadlessCommand.h"
#include "MapPage.h"
#include "MapScriptCalls.h"
#include "MapTemplate.h"
#include "ScriptNumber.h"
#include "Track.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string kData = VT_TEST_DATA "/";

// Splits at CR LF and leaves the line ends out. A closing CR LF adds no empty line, and empty text
// gives no lines. A tail without CR LF fails the test and is dropped.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t begin = 0;
    while (begin < text.size()) {
        const std::size_t end = text.find("\r\n", begin);
        EXPECT_NE(end, std::string::npos) << "a line without CR LF at byte " << begin;
        if (end == std::string::npos)
            break;
        lines.push_back(text.substr(begin, end - begin));
        begin = end + 2;
    }
    return lines;
}

vt::Track load(const std::string& file, int section = 1)
{
    vt::Track track;
    track.capture.FSection = section;
    track.load(kData + file, 1.5);
    EXPECT_FALSE(track.analysis.error);
    return track;
}

std::string pageOf(const vt::Track& track, std::string_view apiKey = {})
{
    return vt::assembleMapPage(vt::LoadMapTemplate(), track.capture.FCoordText, track.analysis.pairs, apiKey);
}

// A missing line gives lines.size(), so callers must rule that value out before they index with
// it; of equal lines the first counts.
std::size_t indexOf(const std::vector<std::string>& lines, const std::string& line)
{
    return std::size_t(std::find(lines.begin(), lines.end(), line) - lines.begin());
}

TEST(MapTemplate, InsertionIndexesMatchTheBuiltTemplate)
{
    const std::vector<std::string> lines = linesOf(vt::LoadMapTemplate());
    EXPECT_EQ(indexOf(lines, "function initialize() {"), vt::kStartLineIndex);
    const std::size_t arrayOpening = indexOf(lines, "     var flightPlanCoordinates = [");
    // In the bare template the index names the closing bracket, two lines below the opening. Once
    // the start line is in, everything below it moves down by one and the same index names the
    // blank line, so coordinates land directly under the opening bracket.
    EXPECT_EQ(arrayOpening + 2, vt::kCoordinateLineIndex);
    ASSERT_LT(arrayOpening + 2, lines.size());
    EXPECT_EQ(lines[arrayOpening + 1], "");
    EXPECT_EQ(lines[arrayOpening + 2], "  ];");
    // These are the two variables the inserted start line sets, so the names must stay alike in
    // both places.
    EXPECT_EQ(lines[vt::kStartLineIndex + 4], "    IntLat,IntLang");
}

TEST(MapTemplate, IsPlainAsciiWithCrLfAndTheScriptsInOrder)
{
    const std::string text = vt::LoadMapTemplate();
    EXPECT_TRUE(std::all_of(text.begin(), text.end(), [](char c) { return (unsigned char)c < 0x80; }));
    std::size_t crlf = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' || text[i] == '\r') {
            // Two characters are compared whichever line end is met, so a lone LF, a lone CR and a
            // CR as the last byte all fail. The second ++i then steps over the LF of a good pair.
            ASSERT_TRUE(text.compare(i, 2, "\r\n") == 0) << "a bare line end at byte " << i;
            ++crlf;
            ++i;
        }
    }
    const std::vector<std::string> lines = linesOf(text);
    EXPECT_EQ(lines.size(), crlf);
    EXPECT_EQ(lines[2], R"(<meta name="viewport" content="initial-scale=1.0, user-scalable=yes" />)");
    EXPECT_EQ(lines[3],
        R"(<script type="text/javascript" src="https://maps.googleapis.com/maps/api/js?sensor=false&language=en"></script>)");

    std::size_t previous = 0;
    for (const char* marker : {"//***** START *********   StyledMarker.js", "//***** END *********   StyledMarker.js",
             "//***** Start *********   infobox.js", "//***** END *********   infobox.js",
             "//***** START *********   infobubble.js", "//***** END *********   infobubble.js", "function SetMyMap() {",
             R"html(<body onload="initialize()" style="height:100%; margin:0">)html", "</html>"}) {
        const std::size_t at = indexOf(lines, marker);
        ASSERT_LT(at, lines.size()) << marker;
        EXPECT_GT(at, previous) << marker;
        previous = at;
    }
    EXPECT_EQ(previous, lines.size() - 1);
}

TEST(MapTemplate, MissingResourceCannotBeFound)
{
    try {
        vt::LoadMapTemplate(":/map/no-such-template");
        FAIL() << "no error";
    } catch (const vt::MapTemplateError& e) {
        EXPECT_STREQ(e.what(), "Cannot Find Resources");
    }
}

// The page as a line list with the start line and the coordinate lines
// inserted one after another, the way the layout describes it.
std::vector<std::string> expectedPage(const std::vector<std::string>& templ, const std::vector<std::string>& coordinates,
    const std::string& startLine)
{
    std::vector<std::string> page = templ;
    // The start line must go in first, because kCoordinateLineIndex counts on the list that
    // already holds it. Adding i keeps the coordinates in order: two of them take that index and
    // the next, and the blank line follows.
    page.insert(page.begin() + std::ptrdiff_t(vt::kStartLineIndex), startLine);
    for (std::size_t i = 0; i < coordinates.size(); ++i)
        page.insert(page.begin() + std::ptrdiff_t(vt::kCoordinateLineIndex + i), coordinates[i]);
    return page;
}

TEST(MapPage, StartLineAndOneCoordinateLinePerTuple)
{
    const vt::Track track = load("track-two-tuples.kml");
    const std::vector<std::string> templ = linesOf(vt::LoadMapTemplate());
    const std::vector<std::string> page = linesOf(pageOf(track));

    ASSERT_EQ(page.size(), templ.size() + 2 + 1);
    EXPECT_EQ(page[14], "IntLat=32.080;IntLang=34.780");   // line 15
    EXPECT_EQ(page[15], "function initialize() {");
    EXPECT_EQ(page[vt::kCoordinateLineIndex - 1], "     var flightPlanCoordinates = [");
    EXPECT_EQ(page[vt::kCoordinateLineIndex], "new google.maps.LatLng(32.080,34.780)");
    EXPECT_EQ(page[vt::kCoordinateLineIndex + 1], ",new google.maps.LatLng(32.081,34.781)");
    EXPECT_EQ(page[vt::kCoordinateLineIndex + 2], "");
    EXPECT_EQ(page[vt::kCoordinateLineIndex + 3], "  ];");
    EXPECT_EQ(page, expectedPage(templ,
                        {"new google.maps.LatLng(32.080,34.780)", ",new google.maps.LatLng(32.081,34.781)"},
                        "IntLat=32.080;IntLang=34.780"));
}

TEST(MapPage, EveryTupleIsAVertexWhateverItsAltitudeOrDistance)
{
    const vt::Track track = load("map-every-tuple.kml");
    // Only three of the six tuples become rows of the analysis, yet all six are vertices below, so
    // the page must be built from the pairs and not from the rows.
    EXPECT_EQ(track.analysis.rows.size(), 3u);
    const std::vector<std::string> templ = linesOf(vt::LoadMapTemplate());
    EXPECT_EQ(linesOf(pageOf(track)),
        expectedPage(templ,
            {"new google.maps.LatLng(47.3700,8.5400)", ",new google.maps.LatLng(47.3701,8.5401)",
                ",new google.maps.LatLng(47.3702,8.5402)", ",new google.maps.LatLng(47.3703,8.5403)",
                ",new google.maps.LatLng(47.3803,8.5403)", ",new google.maps.LatLng(47.3804,8.5404)"},
            "IntLat=47.3700;IntLang=8.5400"));
}

TEST(MapPage, SingleTupleAndNoTuple)
{
    const vt::Track single = load("map-single-tuple.kml");
    const std::vector<std::string> templ = linesOf(vt::LoadMapTemplate());
    EXPECT_EQ(linesOf(pageOf(single)), expectedPage(templ, {"new google.maps.LatLng(45.0,7.0)"}, "IntLat=45.0;IntLang=7.0"));

    // Section 9 selects nothing in this file, which still loads without an error. The page is then
    // an empty string, not a template without coordinates.
    const vt::Track none = load("track-three-sections.kml", 9);
    EXPECT_TRUE(none.analysis.pairs.empty());
    EXPECT_EQ(pageOf(none), "");
}

TEST(MapPage, LeadingZerosAreDroppedEverythingElseIsVerbatim)
{
    const vt::Track track = load("map-leading-zeros.kml");
    const std::vector<std::string> page = linesOf(pageOf(track));
    EXPECT_EQ(page[14], "IntLat=47.3710;IntLang=8.5410");
    // The exponent, the plus sign, the missing whole part and the trailing point stay as written;
    // converting the texts to double and printing them again would lose them.
    EXPECT_EQ(std::vector<std::string>(page.begin() + std::ptrdiff_t(vt::kCoordinateLineIndex),
                  page.begin() + std::ptrdiff_t(vt::kCoordinateLineIndex + 4)),
        (std::vector<std::string>{"new google.maps.LatLng(47.3710,8.5410)", ",new google.maps.LatLng(4.73701E1,+8.54)",
            ",new google.maps.LatLng(.5,-5.1)", ",new google.maps.LatLng(0,404.)"}));
}

TEST(MapPage, SameFileTwiceGivesTheSameBytes)
{
    EXPECT_EQ(pageOf(load("map-every-tuple.kml")), pageOf(load("map-every-tuple.kml")));
}

TEST(MapPage, ApiKeyJoinsTheLoaderAddressEncoded)
{
    const vt::Track track = load("track-two-tuples.kml");
    const std::string plain = pageOf(track);
    // The characters - _ . and ~ may stand in a URL as they are. The blank, the quote, the angle
    // brackets and the ampersand must be percent-encoded: left raw, the quote would end the src
    // attribute and the ampersand would start another parameter.
    const std::string keyed = pageOf(track, "AIza-x_y.z~1 \"<>&");
    const std::vector<std::string> plainLines = linesOf(plain);
    std::vector<std::string> keyedLines = linesOf(keyed);
    EXPECT_EQ(keyedLines[3], R"(<script type="text/javascript" src="https://maps.googleapis.com/maps/api/js?sensor=false&language=en&key=AIza-x_y.z~1%20%22%3C%3E%26"></script>)");
    keyedLines[3] = plainLines[3];
    EXPECT_EQ(keyedLines, plainLines);
}

TEST(MapPage, HeadlessPrintsThePageLastAndExactly)
{
    const std::string file = kData + "track-two-tuples.kml";
    std::ostringstream out, err, summaryAndTable;
    // The page option stands first here and the others are in another order than in the second
    // run, so the order of the output cannot come from the arguments. Both runs write to err,
    // which is checked once for the two.
    EXPECT_EQ(vt::runHeadless({"--google-page", "--table", file, "--summary"}, out, err), 0);
    EXPECT_EQ(vt::runHeadless({"--summary", "--table", file}, summaryAndTable, err), 0);
    EXPECT_EQ(err.str(), "");
    EXPECT_EQ(out.str(), summaryAndTable.str() + pageOf(load("track-two-tuples.kml")));

    std::ostringstream none;
    for (const char* page : {"--page", "--google-page"})
        EXPECT_EQ(vt::runHeadless({page, "--section", "9", file}, none, err), 0);
    EXPECT_EQ(none.str(), "");
}

TEST(ScriptNumber, RedundantLeadingZerosOfTheWholePart)
{
    // A zero is dropped only while another digit follows it in the whole part: 000 keeps its last
    // zero, 00.5 becomes 0.5 and 0.05 stays. A sign or blanks in front do not stop this, and zeros
    // in the exponent are kept, as in 1E05.
    const std::pair<const char*, const char*> cases[] = {
        {"047.3710", "47.3710"}, {"008.5410", "8.5410"}, {"-05.1", "-5.1"}, {"+08.54", "+8.54"},
        {"000", "0"}, {"00.5", "0.5"}, {"-00", "-0"}, {"007E1", "7E1"}, {" 047.1 ", " 47.1 "},
        {"0", "0"}, {"0.05", "0.05"}, {"-0.5", "-0.5"}, {"+8.54", "+8.54"}, {"4.73701E1", "4.73701E1"},
        {"1E05", "1E05"}, {".5", ".5"}, {"404.", "404."}, {"10.0", "10.0"}, {"", ""},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(vt::scriptNumber(text), expected) << text;
}

TEST(MapScriptCalls, RowCallsInTheirOrder)
{
    const auto calls = vt::showRowCalls("047.3710", "008.5410", QStringLiteral("1234,50"));
    EXPECT_EQ(calls[0], "GotoLatLng(47.3710,8.5410)");
    EXPECT_EQ(calls[1], "Clearinfobox()");
    EXPECT_EQ(calls[2], "Putinfobox(47.3710,8.5410,\"1234,50\")");
    EXPECT_EQ(vt::scriptString(QStringLiteral("a\"b\\c\nd\u2028é")), QStringLiteral("\"a\\\"b\\\\c\\u000ad\\u2028é\""));
}

TEST(MapScriptCalls, LayerCalls)
{
    const std::tuple<vt::MapLayer, bool, const char*> cases[] = {
        {vt::MapLayer::Traffic, true, "TrafficOn()"}, {vt::MapLayer::Traffic, false, "TrafficOff()"},
        {vt::MapLayer::Bicycling, true, "BicyclingOn()"}, {vt::MapLayer::Bicycling, false, "BicyclingOff()"},
        {vt::MapLayer::Transit, true, "TransitOn()"}, {vt::MapLayer::Transit, false, "TransitOff()"},
        {vt::MapLayer::StreetView, true, "StreetViewOn()"}, {vt::MapLayer::StreetView, false, "StreetViewOff()"},
    };
    for (const auto& [layer, on, call] : cases)
        EXPECT_EQ(vt::layerCall(layer, on), call);
}

} // namespace
