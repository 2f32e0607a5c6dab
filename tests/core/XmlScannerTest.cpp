/*
 * Feeds small documents to XmlScanner and compares the reported tags, texts and problems with
 * expected lists. Most tests use scan, which hangs a recorder and a TextParts on one scanner and
 * returns the events in document order. Tests that need elements, attributes or files set up a
 * scanner themselves. Handlers have to be in place before scanning starts, and what they refer to
 * must live until it ends.
 */
#include "Track.h"
#include "TextParts.h"
#include "XmlScanner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Recorded {
    std::vector<std::string> events; // "<name" for tags, the text otherwise
    vt::ScanProblem problem;
};

// The tag handler and the text collector append to the same list, so the order of tags and texts
// can be checked together.
Recorded scan(std::string_view xml)
{
    Recorded r;
    vt::XmlScanner scanner;
    scanner.onStartTag = [&](std::string_view name) { r.events.push_back("<" + std::string(name)); };
    vt::TextParts parts([&](std::string&& text) { r.events.push_back(std::move(text)); });
    parts.listenTo(scanner);
    // A restart reports the document from its beginning again, so both the recorded events and any
    // half-gathered text must go, or they would appear twice.
    scanner.onRestart = [&] {
        r.events.clear();
        parts.clear();
    };
    r.problem = scanner.scanText(xml);
    return r;
}

using Events = std::vector<std::string>;

TEST(XmlScanner, NormalisesTextPartsAndKeepsCdata)
{
    // Each run of blanks becomes one space and blanks at the ends are dropped, whatever mix of
    // tabs and line ends they hold.
    const auto r = scan("<a>\n\t one  two\r\n three \t</a>");
    EXPECT_EQ(r.events, (Events{"<a", "one two three"}));

    // Empty parts are not reported; CDATA arrives unchanged.
    EXPECT_EQ(scan("<a> <b/>  \n</a>").events, (Events{"<a"}));
    EXPECT_EQ(scan("<a><![CDATA[\n\t1,2,3\n]]></a>").events, (Events{"<a", "\n\t1,2,3\n"}));
}

// Long runs with and without blanks, blanks at every offset of a word, and
// characters beyond ASCII.
TEST(XmlScanner, NormalisesLongTexts)
{
    const struct {
        const char* text;
        const char* normalised;
    } cases[] = {
        {"8.0000192,46.5000543,701.7 8.0000251,46.5001105,703.5", "8.0000192,46.5000543,701.7 8.0000251,46.5001105,703.5"},
        {"\r\n\t  8.0000192,46.5000543,701.7\r\n\r\n\t8.0000251,46.5001105,703.5  \n",
            "8.0000192,46.5000543,701.7 8.0000251,46.5001105,703.5"},
        {"a b  c   d    e     f      g       h        i", "a b c d e f g h i"},
        {"Z\xC3\xBCrich-H\xC3\xB6henweg\t\t\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC end",
            "Z\xC3\xBCrich-H\xC3\xB6henweg \xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC end"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(scan(std::string("<a>") + c.text + "</a>").events, (Events{"<a", c.normalised})) << c.text;
}

TEST(XmlScanner, MarkupEndsATextPart)
{
    // The empty tag splits the text but adds no "<b" of its own, because onStartTag does not
    // report it.
    EXPECT_EQ(scan("<a>one<!-- c -->two<?pi x?>three<b/>four</a>").events,
        (Events{"<a", "one", "two", "three", "four"}));
}

// onStartTag hears only tags that can hold text; onElement hears every tag,
// knows the empty ones and their attributes, in any encoding.
TEST(XmlScanner, EmptyElementTagsAndAttributes)
{
    // Writes the byte order mark, then pairs each character with a zero byte, which is correct
    // UTF-16 for ASCII only.
    const auto utf16 = [](std::string_view ascii, bool littleEndian) {
        std::string out = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
        for (char c : ascii)
            out += littleEndian ? std::string{c, '\0'} : std::string{'\0', c};
        return out;
    };
    // Covers both kinds of quotes, blanks around the equals sign and blanks before the end of an
    // empty tag.
    const std::string good = "<r><p lat='1.5' lon=\"2\"/><p lat = '3' ></p><q  /></r>";
    for (const std::string& text : {good, utf16(good, true), utf16(good, false)}) {
        Events starts, elements;
        vt::XmlScanner scanner;
        scanner.onStartTag = [&](std::string_view name) { starts.emplace_back(name); };
        scanner.onElement = [&](const vt::XmlElement& e) {
            // A missing attribute reads as empty, so a tag with neither is recorded as "r ,".
            elements.push_back(std::string(e.name) + (e.empty ? "/" : "") + " " + std::string(e.attribute("lat")) + ","
                + std::string(e.attribute("lon")));
        };
        // End tags are heard for empty elements too: "p/ 1.5,2" is followed by "</p".
        scanner.onEndTag = [&](std::string_view name) { elements.push_back("</" + std::string(name)); };
        EXPECT_FALSE(scanner.scanText(text));
        EXPECT_EQ(starts, (Events{"r", "p"}));
        EXPECT_EQ(elements, (Events{"r ,", "p/ 1.5,2", "</p", "p 3,", "</p", "q/ ,", "</q", "</r"}));
    }

    // In UTF-16 a name character may carry the byte of "/" just before ">" (U+012F).
    using namespace std::string_view_literals;
    Events starts;
    vt::XmlScanner scanner;
    scanner.onStartTag = [&](std::string_view name) { starts.emplace_back(name); };
    // The sv suffix keeps the zero bytes, where a plain C string would end at the first. U+012F is
    // 01 2F here, and its second byte must not turn the start tag into an empty one; the name
    // arrives in UTF-8 as C4 AF.
    EXPECT_FALSE(scanner.scanText("\xFE\xFF\0<\0r\0>\0<\x01\x2F\0>\0<\0/\x01\x2F\0>\0<\0/\0r\0>"sv));
    EXPECT_EQ(starts, (Events{"r", "\xC4\xAF"}));
}

TEST(XmlScanner, ResolvesReferencesAndKeepsPrefixes)
{
    // References do not split the text: 65 and hexadecimal 42 become A and B inside one part.
    EXPECT_EQ(scan("<kml:name>R&amp;D &lt;&#65;&#x42;&gt; &quot;&apos;</kml:name>").events,
        (Events{"<kml:name", "R&D <AB> \"'"}));
}

TEST(XmlScanner, DecodesToUtf8)
{
    EXPECT_EQ(scan("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><n>Z\xfc" "rich</n>").events,
        (Events{"<n", "Z\xc3\xbcrich"}));
    // Byte 80 is the euro sign in windows-1252 but a control character in ISO-8859-1, so this
    // shows that the two are told apart.
    EXPECT_EQ(scan("<?xml version=\"1.0\" encoding=\"windows-1252\"?><n>\x80</n>").events,
        (Events{"<n", "\xe2\x82\xac"}));
}

TEST(XmlScanner, StopsAtTheErrorAndKeepsTheWholeTuplesOfTheCutText)
{
    const auto r = scan("<a><b>kept</b>\n<c>cut  off\t1.2");
    // The last piece, 1.2, has no blank after it and might be half a number, so it is dropped and
    // "cut off" remains.
    EXPECT_EQ(r.events, (Events{"<a", "<b", "kept", "<c", "cut off"}));
    EXPECT_EQ(r.problem.kind, vt::ScanProblem::Kind::NotWellFormed);
    EXPECT_EQ(r.problem.line, 2u);
    EXPECT_TRUE(r.problem.anyElement);
    // CDATA keeps its own blanks; a stray byte cuts like the end of the file.
    EXPECT_EQ(scan("<a><![CDATA[\n\t1,2,3\n\t4,5").events, (Events{"<a", "\n\t1,2,3"}));
    // The length of 19 is given because the text holds a zero byte. 4,5,6 runs straight into that
    // byte and is dropped, although it looks complete.
    EXPECT_EQ(scan(std::string("<a>1,2,3 4,5,6\0</a>", 19)).events, (Events{"<a", "1,2,3"}));
    // With no blank at all, nothing is known to be whole, so no text is reported.
    EXPECT_EQ(scan("<a>1,2,3").events, (Events{"<a"}));

    const auto unknown = scan("<?xml version=\"1.0\" encoding=\"KOI8-R\"?><n>x</n>");
    EXPECT_EQ(unknown.problem.kind, vt::ScanProblem::Kind::NotWellFormed);
    EXPECT_TRUE(unknown.events.empty());

    EXPECT_FALSE(unknown.problem.anyElement);
    EXPECT_EQ(scan("").problem.kind, vt::ScanProblem::Kind::NotWellFormed);
    EXPECT_TRUE(scan("").problem.emptyDocument);
    // A single blank is not well-formed either, but only a document of zero bytes counts as empty.
    EXPECT_FALSE(scan(" ").problem.emptyDocument);
    EXPECT_EQ(scan(std::string("\0\x01\x02garbage", 10)).problem.kind, vt::ScanProblem::Kind::NotWellFormed);
}

// Attribute defaults cost expat time in the square of their number, so a
// document type with more than 10,000 is not read on; other declarations are
// not limited.
TEST(XmlScanner, RefusesADocumentTypeOfTooManyAttributes)
{
    // Declaration i stands on line i + 2, after the DOCTYPE line, so its place can be worked out
    // from its number.
    const auto declaring = [](int attributes, const std::string& how) {
        std::string xml = "<!DOCTYPE kml [\n";
        for (int i = 0; i < attributes; ++i)
            xml += "<!ATTLIST kml a" + std::to_string(i) + " " + how + ">\n";
        return xml + "]>\n<kml><n>x</n></kml>";
    };
    // Exactly 10,000 still passes. 20,000 plain optional attributes pass as well, since they carry
    // no default.
    for (const auto& allowedDocument : {declaring(10'000, "CDATA \"v\""), declaring(10'000, "ID #IMPLIED"),
             declaring(20'000, "CDATA #IMPLIED")}) {
        const auto allowed = scan(allowedDocument);
        EXPECT_FALSE(allowed.problem) << allowed.problem.message;
        EXPECT_EQ(allowed.events, (Events{"<kml", "<n", "x"}));
    }
    // ID attributes count towards the limit even without a default value.
    EXPECT_EQ(scan(declaring(10'001, "ID #IMPLIED")).problem.kind, vt::ScanProblem::Kind::Refused);
    const auto refused = scan(declaring(10'001, "CDATA \"v\""));
    EXPECT_EQ(refused.problem.kind, vt::ScanProblem::Kind::Refused);
    EXPECT_EQ(refused.problem.line, 10'002u);
    EXPECT_EQ(vt::describeProblem(refused.problem, "t.kml", 0),
        "t.kml is not read beyond line 10002, column " + std::to_string(refused.problem.column)
            + ": its document type declares more than 10,000 attribute defaults.");
    // The refusal comes inside the document type, before the root element, so no tag was reported.
    EXPECT_TRUE(refused.events.empty());
}

TEST(XmlScanner, SurvivesDeepNesting)
{
    std::string xml;
    // Code that called itself once per level could run out of stack at this depth.
    for (int i = 0; i < 100000; ++i)
        xml += "<a>";
    xml += "x";
    for (int i = 0; i < 100000; ++i)
        xml += "</a>";
    const auto r = scan(xml);
    EXPECT_FALSE(r.problem);
    // End tags are not recorded by scan, so the innermost text is the last event.
    EXPECT_EQ(r.events.back(), "x");
}

TEST(XmlScanner, ReportsFilesThatCannotBeRead)
{
    vt::XmlScanner scanner;
    EXPECT_EQ(scanner.scanFile(VT_TEST_DATA "/no-such-file.kml").kind, vt::ScanProblem::Kind::Unreadable);
    // On Linux a directory can be opened for reading and only the read fails, so this reaches a
    // later error than the missing file does.
    EXPECT_EQ(scanner.scanFile(VT_TEST_DATA).kind, vt::ScanProblem::Kind::Unreadable); // a directory
}

} // namespace
