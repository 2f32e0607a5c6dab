/*
 * Runs the export through the real save dialog and compares the file written, byte for byte, with
 * the rows expected. The dialog blocks the click that opens it, so each test first queues an
 * answer on a timer, which then fires inside the dialog's own event loop. Failures and warnings
 * are read from the messages the base class records. Files go to a temporary folder that belongs
 * to the fixture.
 */
#include "WindowTest.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTableView>

namespace {

// Gives empty bytes for a file that cannot be read, so a missing file fails a comparison with
// expected rows.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList entries(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// What the save dialog showed, and the question Qt asked before replacing a file.
struct DialogAnswer {
    bool dialogShown = false;
    QString question;
};

// Answers the save dialog with `file` as soon as it shows; says yes when asked
// about replacing. A dialog that shows where none should is cancelled.
void answerSaveDialog(TForm1& w, const QString& file, DialogAnswer& answer)
{
    // Has to be called before the click: the timer waits for the next event loop, which is the
    // dialog's. `answer` is held by reference and must live until the timer has run; `file` is
    // copied.
    QTimer::singleShot(0, &w, [&w, file, &answer] {
        answer.dialogShown = w.SaveDialog1->isVisible();
        if (file.isEmpty()) {
            w.SaveDialog1->reject();
            return;
        }
        // Queued before accept(), because the question about replacing runs its own loop inside
        // that call and nothing after it would run until the box closed.
        QTimer::singleShot(0, &w, [&answer] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                answer.question = box->text();
                box->button(QMessageBox::Yes)->click();
            }
        });
        // Typed over the proposed name, as a rider does (selectFile leaves
        // the name of a shown dialog's focused edit alone).
        w.SaveDialog1->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(file);
        // QFileDialog keeps accept() protected. Through the base class it can be called, and being
        // virtual it still runs the file dialog's version with its checks.
        static_cast<QDialog*>(w.SaveDialog1)->accept(); // as the Save button does
    });
}

class WindowExport : public WindowTest {
protected:
    QString target(const char* name) const { return m_out.filePath(QLatin1String(name)); }

private:
    QTemporaryDir m_out;
};

TEST_F(WindowExport, WritesTheSelectedSectionAndLeavesTheWindowAsItWas)
{
    TForm1& w = openWindow();
    openAndWait(w, fixture("export-three-sections.kml"));
    w.ListBox1->setCurrentRow(1);
    // Lets the queued selection start its load first; otherwise waitForLoad() could find nothing
    // running and return at once.
    settle();
    waitForLoad(w);
    ASSERT_EQ(w.ListView1->model()->rowCount(), 3);

    DialogAnswer answer;
    // Named without a suffix: the file is expected as day2.csv.
    answerSaveDialog(w, target("day2"), answer);
    w.ToolbarButton975->click();

    EXPECT_TRUE(answer.dialogShown);
    EXPECT_TRUE(answer.question.isEmpty());
    // Lines end in CR LF, with none after the last row.
    EXPECT_EQ(readAll(target("day2.csv")), "8.1,47.1,610\r\n8.2,47.2,620\r\n8.3,47.3,630");
    EXPECT_EQ(entries(w.ListBox1), QStringList({"1  Day 1", "2  Day 2", "3  Day 3"}));
    // Counts from 1, while the list counts from 0: row 1 is section 2.
    EXPECT_EQ(w.FTrack.capture.FSection, 2);
    EXPECT_EQ(w.ListView1->model()->rowCount(), 3);
    EXPECT_TRUE(messages.empty());
}

TEST_F(WindowExport, AsksBeforeReplacingAFile)
{
    TForm1& w = openWindow();
    openAndWait(w, fixture("export-two-tuples.kml"));
    QFile old(target("ride.csv"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old contents");
    old.close();

    DialogAnswer answer;
    answerSaveDialog(w, target("ride.csv"), answer);
    w.Savefile1->trigger();

    EXPECT_TRUE(answer.question.contains(QLatin1String("replace"))) << answer.question.toStdString();
    EXPECT_EQ(readAll(target("ride.csv")), "8.5,47.3,410\r\n8.6,47.4,415");
}

TEST_F(WindowExport, NothingWithoutRows)
{
    TForm1& w = openWindow();
    openAndWait(w, fixture("export-no-heights.kml"));
    ASSERT_EQ(w.ListView1->model()->rowCount(), 0);

    DialogAnswer answer;
    // The empty name cancels a dialog that shows by mistake, so the test fails instead of hanging.
    answerSaveDialog(w, QString(), answer);
    w.ToolbarButton975->click();
    // With no dialog to run a loop, the timer fires only here. Without this the flag would be
    // false simply because nobody had looked, and the timer would outlive `answer`.
    settle();
    EXPECT_FALSE(answer.dialogShown);
    EXPECT_TRUE(messages.empty());
}

TEST_F(WindowExport, DeletedTrackFileIsReportedAndNothingWritten)
{
    QTemporaryDir dir;
    const QString track = dir.filePath(QStringLiteral("track.kml"));
    // A copy, since the test deletes its track.
    ASSERT_TRUE(QFile::copy(fixture("export-two-tuples.kml"), track));
    TForm1& w = openWindow();
    openAndWait(w, track);
    messages.clear();
    // The rows are still in the window, but the export goes back to the file and must notice that
    // it is gone.
    QFile::remove(track);

    DialogAnswer answer;
    answerSaveDialog(w, target("ride.csv"), answer);
    w.ToolbarButton975->click();

    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].kind, vt::MessageKind::Error);
    EXPECT_TRUE(messages[0].text.startsWith("Cannot read " + track)) << messages[0].text.toStdString();
    EXPECT_FALSE(QFile::exists(target("ride.csv")));
}

TEST_F(WindowExport, FailedSaveSaysWhy)
{
    TForm1& w = openWindow();
    openAndWait(w, fixture("export-two-tuples.kml"));
    messages.clear();

    DialogAnswer answer;
    // The folder "gone" is never created. The message is to name the file without its path.
    answerSaveDialog(w, target("gone/track.csv"), answer);
    w.ToolbarButton975->click();

    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].kind, vt::MessageKind::Error);
    EXPECT_EQ(messages[0].text, "Could not save track.csv: the folder does not exist");
}

TEST_F(WindowExport, DamagedTrackIsSavedWithAWarning)
{
    QTemporaryDir dir;
    const QString track = dir.filePath(QStringLiteral("track.kml"));
    QFile file(track);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Breaks off inside the third point. The text has 62 characters, so the damage is reported at
    // column 63, just past its end, and two whole points remain.
    file.write("<kml><LineString><coordinates>8.5,47.3,410 8.6,47.4,415 8.7,47");
    file.close();
    TForm1& w = openWindow();
    openAndWait(w, track);
    messages.clear();

    DialogAnswer answer;
    answerSaveDialog(w, target("ride.csv"), answer);
    w.ToolbarButton975->click();

    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].kind, vt::MessageKind::Warning);
    EXPECT_EQ(messages[0].text, track + " is damaged at line 1, column 63: the 2 points before it are shown.");
    EXPECT_EQ(readAll(target("ride.csv")), "8.5,47.3,410\r\n8.6,47.4,415");
}

} // namespace

namespace {

// What the save dialog proposed when it showed; the dialog is cancelled.
QString proposal(TForm1& w)
{
    QString proposed;
    // Queued before the click, which returns only once the dialog has closed; by then `proposed`
    // is filled.
    QTimer::singleShot(0, &w, [&w, &proposed] {
        proposed = w.SaveDialog1->selectedFiles().value(0);
        w.SaveDialog1->reject();
    });
    w.ToolbarButton975->click();
    return proposed;
}

// The dialog proposes the ride's own name, first beside the track and then
// in the folder the last export went to, also after a restart.
TEST_F(WindowExport, ProposesTheRidesNameInTheLastFolderUsed)
{
    online = false; // the map pane plays no part here
    {
        TForm1& w = openWindow();
        openAndWait(w, fixture("export-two-tuples.kml"));
        // Nothing has been exported yet, so the folder is the track's own.
        EXPECT_EQ(proposal(w), fixture("export-two-tuples.csv"));

        DialogAnswer answer;
        answerSaveDialog(w, target("kept.csv"), answer);
        w.ToolbarButton975->click();
        ASSERT_TRUE(QFileInfo(target("kept.csv")).isFile());
        openAndWait(w, fixture("export-three-sections.kml"));
        // The track lies in the fixtures' folder, yet the folder of the last export wins.
        EXPECT_EQ(proposal(w), target("export-three-sections.csv"));
        w.close();
    }
    // The next window opens on the same settings file, which carries the folder over.
    window.reset();
    TForm1& again = openWindow();
    openAndWait(again, fixture("export-single.kml"));
    EXPECT_EQ(proposal(again), target("export-single.csv"));
}

} // namespace
