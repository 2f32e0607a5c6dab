/*
 * Runs each document through two XML readers and compares the events they report, with expat as
 * the reference. The bool given to scanEvents and scanFileEvents picks the reader: true for the
 * plain one, false for expat. The tests cover documents both must read alike, documents the plain
 * reader must give up on, and a file whose tokens straddle the border between two pieces.
 */
#include "ScanEvents.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

// The plain reader must report exactly what expat reports, or give up and
// leave the document to expat.
namespace {

using vt::test::scanEvents;

void expectPlainReadsAsExpat(std::string_view document)
{
    SCOPED_TRACE(std::string(document.substr(0, 120)));
    const auto expat = scanEvents(document, false);
    const auto plain = scanEvents(document, true);
    // This has to stop the function, because the events of a reader that gave up cannot be held
    // against a full reading.
    ASSERT_FALSE(plain.gaveUp);
    EXPECT_FALSE(expat.problem) << expat.problem.message;
    EXPECT_FALSE(plain.problem);
    EXPECT_EQ(plain.events, expat.events);
}

TEST(PlainXml, ReadsWhatExpatReads)
{
    using namespace std::string_view_literals;
    const std::string_view documents[] = {
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx a=\"1\">\n <trk><name>R&amp;D &lt;&#65;&#x42;&gt; &quot;&apos;</name></trk>\n</gpx>\n",
        "\xEF\xBB\xBF<?xml version = '1.0' encoding='utf-8' standalone='yes' ?><r/>",
        "<!-- before --><r><!----><x>t<!-- c -->u</x></r>\r\n<!-- after -->\n",
        "<r><![CDATA[\r\n a\r b\n<&]]]]><![CDATA[]]></r>",
        "<r a = 'x&quot;y&#10;' b=\"1\t2\r\n3\rz\" c='&#x20AC;\xE2\x82\xAC' d=\"&lt;>\"/>",
        "<r>Z\xC3\xBCrich\r\n\xF0\x9F\x9A\xB2\r ] ]]</r>",
        "<kml:a xmlns:kml=\"urn:k\"><kml:b-1.c_d/><kml:b-1.c_d  ></kml:b-1.c_d ></kml:a>",
        "<r></r>",
        "<a><b>1,2,3 &#9;4,5,6</b><c/>  <d>x</d>\n</a>",
        "<r>&#0065;&#x0042;&#1114111;</r>",
    };
    for (const std::string_view document : documents)
        expectPlainReadsAsExpat(document);
}

// Errors, and what the plain reader leaves to expat although it is well formed.
TEST(PlainXml, GivesUpOnErrorsAndOnWhatItDoesNotKnow)
{
    using namespace std::string_view_literals;
    // The entries with a zero byte inside need the sv suffix. Converted from a plain character
    // pointer, the view would end at the first zero byte, and the document with a\0b would be
    // tested as an unclosed element instead.
    const std::string_view documents[] = {
        "", "  ", "<r>", "<r><a></r>", "<r></a>", "<r/>junk", "<r/><r/>", "junk<r/>", "<r>a]]>b</r>",
        "<r a=\"1\" a=\"2\"/>", "<r a=\"1\"b=\"2\"/>", "<r a=1/>", "<r a=\"<\"/>", "<r a=\"1/>", "<r>&nbsp;</r>",
        "<r>&#0;</r>", "<r>&#xD800;</r>", "<r>&#X41;</r>", "<r>&#1114112;</r>", "<r>&amp</r>", "<r>\x01</r>",
        "<r>\xC3</r>", "<r>\xC0\x80</r>", "<r>\xED\xA0\x80</r>", "<r>\xEF\xBF\xBE</r>", "<r>a\0b</r>"sv,
        "<!-- a -- b --><r/>", "<!-- a ---><r/>", " <?xml version=\"1.0\"?><r/>", "<?xml version=\"1.1\"?><r/>",
        "<?xml encoding=\"UTF-8\"?><r/>", "<?xml version=\"1.0\"standalone=\"no\"?><r/>",
        // Well formed, but for expat.
        "<!DOCTYPE r><r/>", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r>\xFC</r>", "<r><?pi x?></r>",
        "\xFF\xFE<\0r\0/\0>\0"sv, "<\xC3\xA9/>", "<r \xC3\xA9=\"1\"/>", "<![CDATA[x]]><r/>",
        "<?xml-stylesheet href=\"a\"?><r/>",
    };
    for (const std::string_view document : documents) {
        SCOPED_TRACE(std::string(document));
        EXPECT_TRUE(scanEvents(document, true).gaveUp);
    }
}

// Read from a file, the document comes in pieces of a megabyte: every kind of
// token must survive a cut at each of its bytes.
TEST(PlainXml, TokensCutBetweenPiecesOfAFile)
{
    const std::string tokens = "<p a=\"x&amp;y\r\nz\" b='\xE2\x82\xAC'>t&#65;\r\n\xF0\x9F\x9A\xB2] ]]x</p><!-- c -->"
                               "<![CDATA[\r\nz]]><e/><q></q >";
    const std::string folder = makeTestFolder("plain-pieces");
    const std::string path = folder + "/cut.xml";
    const std::size_t piece = 1 << 20;
    for (std::size_t shift = 0; shift <= tokens.size(); ++shift) {
        SCOPED_TRACE(shift);
        std::string document = "<r>";
        // Three bytes are there already and three more follow with the x tag, so the tokens begin
        // at byte piece - shift and the cut falls shift bytes into them. With shift 5 the first
        // piece ends in <p a= and the next begins with the quote. Shift 0 cuts just before the
        // tokens, and the last shift just behind them.
        document.append(piece - document.size() - shift - 3, ' ');
        document += "<x>"; // a text part ends just before the tokens
        document += tokens;
        document += "</x>";
        // The last four characters are the end tag of x, so the text goes in before it, directly
        // behind the last token and in the second piece.
        document.insert(document.size() - 4, 100, 'y');
        document += "</r>";
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before either reader opens it.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << document;
        const auto expat = vt::test::scanFileEvents(path, false);
        const auto plain = vt::test::scanFileEvents(path, true);
        ASSERT_FALSE(plain.gaveUp);
        ASSERT_FALSE(expat.problem) << expat.problem.message;
        ASSERT_EQ(plain.events, expat.events);
    }
    std::filesystem::remove_all(folder);
}

} // namespace
