/*
 * Drives the main window through loads that go wrong and checks that the recorded messages, row
 * list, chart, summary, status bar and map agree afterwards. A test opens a window, loads a file
 * through openAndWait and then reads the widgets. The messages list keeps growing over the loads
 * of one test, so tests with several loads either clear it first or rely on the earlier load
 * having added nothing. The later tests write their own input into a temporary directory and put a
 * good route on the map before the failing load.
 */
#include "WindowTest.h"

#include "HeightChart.h"
#include "MapBridge.h"
#include "PanelStatusBar.h"
#include "RecentFilesMenu.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextDocument>

#include <cstring>

TEST_F(WindowTest, ConversionErrorKeepsEarlierRowsAndShowsTheMessage)
{
    TForm1& w = openWindow();
    openAndWait(w, fixture("window-two-tuples.kml"));
    // The good file goes first so that panel 2 has a path to keep. The single message counted
    // below also shows that the first load reported nothing.
    openAndWait(w, fixture("window-bad-longitude.kml"));

    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].kind, vt::MessageKind::Error);
    EXPECT_EQ(messages[0].text, "'abc' is not a valid floating point value");
    EXPECT_EQ(w.ListView1->model()->rowCount(), 2);
    EXPECT_EQ(w.BasicChart->Series1->dataCount(), 2);
    // The command ended there: no summary, and the status bar still names the previous file.
    EXPECT_TRUE(w.Memo2->toPlainText().isEmpty());
    EXPECT_EQ(w.StatusBar1->panelText(2), fixture("window-two-tuples.kml"));
}

TEST_F(WindowTest, UnreadableFileIsReportedAndShowsNothing)
{
    TForm1& w = openWindow();
    // fixture only builds the path, so a name with no file behind it is fine here. The message is
    // expected to carry the bare file name, not this full path.
    const QString missing = fixture("window-no-such-file.kml");
    openAndWait(w, missing);

    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].kind, vt::MessageKind::Error);
    EXPECT_EQ(messages[0].text, "Cannot read window-no-such-file.kml: No such file or directory");
    EXPECT_EQ(w.ListView1->model()->rowCount(), 0);
    EXPECT_EQ(w.StatusBar1->panelText(0), "No Height Information");
}

TEST_F(WindowTest, BrokenXmlWarnsAndShowsWhatWasRead)
{
    TForm1& w = openWindow();
    openAndWait(w, fixture("window-truncated.kml"));

    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].kind, vt::MessageKind::Warning);
    // The count in the warning has to match the rows in the list: 2 points before the damage, 2
    // rows.
    EXPECT_EQ(messages[0].text, "window-truncated.kml is damaged at line 11, column 25: the 2 points before it are shown.");
    EXPECT_EQ(w.ListView1->model()->rowCount(), 2);
    // A summary shows that this load ran on to its end, unlike the conversion error above, which
    // leaves Memo2 empty.
    EXPECT_TRUE(w.Memo2->toPlainText().contains("Accum: 6.00 m"));
    EXPECT_EQ(w.StatusBar1->panelText(2), fixture("window-truncated.kml"));
}

namespace {

class LoadsThatFindNothing : public WindowTest {
protected:
    QString write(const char* name, const QByteArray& bytes) const
    {
        // The file is closed when this object goes out of scope, so the bytes are on disk before
        // the caller opens the path. The check is EXPECT because ASSERT can't be used in a
        // function that returns a value.
        QFile file(m_files.filePath(QLatin1String(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    // Opens path and waits until its route is on the map.
    static void openWithRoute(TForm1& w, const QString& path)
    {
        QSignalSpy drawn(w.FMapBridge, &vt::MapBridge::documentCompleted);
        openAndWait(w, path);
        ASSERT_TRUE(drawn.wait(30000)) << path.toStdString();
    }

    static QStringList recentNames(const TForm1& w)
    {
        QStringList names;
        // The texts include the menu number, as in "&1 window-two-tuples.kml", so comparing them
        // checks order and numbering together.
        for (const QAction* item : w.FRecentFiles->fileItems())
            names << item->text();
        return names;
    }

    // The directory goes away with the fixture object, so paths from write() hold for one test
    // only.
    QTemporaryDir m_files;
};

// Whatever keeps a file from giving a point, the window agrees with its empty
// summary: no route on the map, the reason said once, and the file is not
// offered again in the recent list.
TEST_F(LoadsThatFindNothing, SayWhyOnceShowNoRouteAndAreNotRemembered)
{
    online = false; // the Leaflet page draws its route without tiles
    // The picture's bytes are given with their length, 20, because they contain zeros: without it
    // QByteArray would stop at the first one, after 8 bytes.
    const struct {
        QString path;
        const char* message;
    } cases[] = {
        {write("notes.gpx", "just some words\n"), "notes.gpx is not a track file: it is not XML (line 1, column 1)."},
        {write("picture.gpx", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10", 20)),
            "picture.gpx is not a track file: it is not XML (line 1, column 1)."},
        {write("empty.gpx", ""), "empty.gpx is empty."},
        {write("no-points.gpx", "<gpx version='1.1'><trk><name>Plan</name><trkseg></trkseg></trk></gpx>"),
            "no-points.gpx holds no points in section 1."},
        {write("no-route.kml", "<kml><Document><name>Empty</name></Document></kml>"), "no-route.kml holds no track, route or line."},
        {fixture("window-no-such-file.kml"), "Cannot read window-no-such-file.kml: No such file or directory"},
    };
    TForm1& w = openWindow();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        // A route is drawn anew in each round, so the checks below show that the failing load took
        // it away, not that it was never there.
        openWithRoute(w, fixture("window-two-tuples.kml"));
        messages.clear();
        openAndWait(w, c.path);
        EXPECT_FALSE(w.FMapBridge->hasMapWindow());
        EXPECT_FALSE(w.FMapBridge->pageStream().contains("PutstyleMaker"));
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, c.message);
        EXPECT_TRUE(w.Memo2->toPlainText().contains("Min Height: 99999.00"));
        EXPECT_EQ(w.StatusBar1->panelText(0), "No Height Information");
    }
    // Six rounds opened the good file six times, yet it is listed once, and none of the six
    // failing files appears.
    EXPECT_EQ(recentNames(w), QStringList{"&1 window-two-tuples.kml"});

    // Reloading a file deleted since it was opened.
    const QString gone = write("gone.kml", QByteArray());
    // QFile::copy refuses to overwrite, so the placeholder that write() made to get a path must go
    // first.
    QFile::remove(gone);
    ASSERT_TRUE(QFile::copy(fixture("window-two-tuples.kml"), gone));
    openWithRoute(w, gone);
    ASSERT_TRUE(QFile::remove(gone));
    messages.clear();
    w.Reload1->trigger();
    // Triggering the action bypasses openAndWait, so the test has to wait for the load itself
    // before it looks at anything.
    waitForLoad(w);
    EXPECT_FALSE(w.FMapBridge->hasMapWindow());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "Cannot read gone.kml: No such file or directory");
    // A file that once opened well keeps its place at the top even though its reload failed.
    EXPECT_EQ(recentNames(w), (QStringList{"&1 gone.kml", "&2 window-two-tuples.kml"}));
}

// A file's name is text, whatever it looks like: the message box, the
// summary's tool tip and the sections list show it as it is, with no heading
// and no link to click.
TEST_F(LoadsThatFindNothing, FileNamesThatLookLikeMarkupAreShownAsText)
{
    // The slashes are written as entities because a file name can't contain a slash, while an HTML
    // parser would still turn them into a link address.
    const char* name = "<h1>Big <a href=\"https:&#47;&#47;evil.example&#47;\">click here.kml";
    const QString path = write(name, "not a track at all\n");
    TForm1 w(iniPath(), [] {
        vt::WindowHooks h;
        h.online = [] { return false; };
        return h; // the real message box
    }());
    w.show();
    openAndWait(w, path);
    settle();
    const QList<QMessageBox*> boxes = w.findChildren<QMessageBox*>();
    ASSERT_EQ(boxes.size(), 1);
    const QString expected = QString::fromUtf8(name) + QStringLiteral(" is not a track file: it is not XML (line 1, column 1).");
    EXPECT_EQ(boxes[0]->textFormat(), Qt::PlainText);
    EXPECT_EQ(boxes[0]->text(), expected);
    // The label is what draws the text, so its format is checked as well as the box's. Qt names it
    // qt_msgbox_label.
    const auto* label = boxes[0]->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    boxes[0]->close();

    // Parsing the tool tip as HTML gives the text a reader sees. Unescaped tags from the name
    // would vanish here and the comparison would fail.
    QTextDocument tip;
    tip.setHtml(w.Memo2->toolTip());
    EXPECT_EQ(tip.toPlainText(), QDir::toNativeSeparators(path));
    EXPECT_EQ(w.windowTitle().left(qsizetype(std::strlen(name))), QString::fromUtf8(name));

    // Section names come from the file.
    const QString sections = write("sections.kml",
        "<kml><Placemark><name>&lt;b&gt;Bold&lt;/b&gt; &lt;a href='https://evil.example/'&gt;day 1&lt;/a&gt;</name>"
        "<LineString><coordinates>8.5,47.3,400 8.5001,47.3,401</coordinates></LineString></Placemark>"
        "<Placemark><name>Day 2</name><LineString><coordinates>8.6,47.3,400</coordinates></LineString></Placemark></kml>");
    openAndWait(w, sections);
    ASSERT_EQ(w.ListBox1->count(), 2);
    // The parser collapses runs of ordinary spaces, so the two after "1" survive only if the tool
    // tip protects them.
    tip.setHtml(w.ListBox1->item(0)->toolTip());
    EXPECT_EQ(tip.toPlainText(), "1  <b>Bold</b> <a href='https://evil.example/'>day 1</a>");
}

} // namespace
