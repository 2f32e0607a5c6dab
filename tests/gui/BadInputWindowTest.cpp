// One window opening file after file that is no proper track: each gives its
// message and an empty table, and the window goes on working.
#include "WindowTest.h"

#include "PanelStatusBar.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTableView>

namespace {

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

QByteArray deepNesting(int depth)
{
    return "<kml>" + QByteArray("<a>").repeated(depth)
        + "<LineString><coordinates>8.5,47.3,410 8.5001,47.3,415</coordinates></LineString>"
        + QByteArray("</a>").repeated(depth) + "</kml>";
}

QByteArray track(const QByteArray& coordinates)
{
    return "<kml><LineString><coordinates>" + coordinates + "</coordinates></LineString></kml>";
}

} // namespace

TEST_F(WindowTest, BadFilesGiveAMessageAndTheWindowGoesOn)
{
    QTemporaryDir files;
    const struct {
        const char* what;
        QString path;
        vt::MessageKind kind;
        const char* says;
        int rows;
    } cases[] = {
        {"empty file", writeFile(files, "empty.kml", ""), vt::MessageKind::Warning, "empty.kml is empty.", 0},
        {"binary file", writeFile(files, "image.kml", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)),
            vt::MessageKind::Warning, "image.kml is not a track file: it is not XML (line 1, column 1).", 0},
        {"directory", files.path(), vt::MessageKind::Error, "Is a directory", 0},
        {"not XML", writeFile(files, "notes.kml", "just some text\n"), vt::MessageKind::Warning,
            "notes.kml is not a track file: it is not XML (line 1, column 1).", 0},
        {"entity expansion", fixture("track-billion-laughs.kml"), vt::MessageKind::Warning,
            "track-billion-laughs.kml is damaged at line 11", 0},
        {"unknown encoding", fixture("track-unknown-encoding.kml"), vt::MessageKind::Warning,
            "track-unknown-encoding.kml is not a track file: its text encoding is unknown (line 1, column 31).", 0},
        {"tuple with four fields", writeFile(files, "four.kml", track("8.5,47.3,410 8.5001,47.3001,415,7")),
            vt::MessageKind::Error, "'47.3001,415,7' is not a valid floating point value", 1},
        {"nan", writeFile(files, "nan.kml", track("8.5,47.3,410 8.5001,nan,415")), vt::MessageKind::Error,
            "'nan' is not a valid floating point value", 1},
    };

    TForm1& w = openWindow();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        openAndWait(w, c.path);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].kind, c.kind);
        EXPECT_TRUE(messages[0].text.contains(QLatin1String(c.says))) << messages[0].text.toStdString();
        EXPECT_EQ(w.ListView1->model()->rowCount(), c.rows);
    }

    // 100,000 nested elements are just a deep document.
    messages.clear();
    openAndWait(w, writeFile(files, "deep.kml", deepNesting(100000)));
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(w.ListView1->model()->rowCount(), 2);

    openAndWait(w, fixture("window-two-tuples.kml"));
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(w.ListView1->model()->rowCount(), 2);
    EXPECT_TRUE(w.Memo2->toPlainText().contains("Accum: 6.00 m"));
    EXPECT_EQ(w.StatusBar1->panelText(2), QDir::toNativeSeparators(fixture("window-two-tuples.kml")));
}
