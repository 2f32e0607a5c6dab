/*
 * Brings tracks into the main window by a direct open, through the open dialog and by drag and
 * drop, then reads the outcome back from the table, the chart series, the summary memo and the
 * status bar. A test creates the window, sets the edits that a load reads, starts the load and
 * waits for its end before it looks at any widget. Answers to the dialog are queued before the
 * click that opens it. Some tests flip the inherited online flag between creating the window and
 * acting on it, to show that the action probes the network again.
 */
#include "WindowTest.h"

#include "FitWriter.h"
#include "HeightChart.h"
#include "NumberEdit.h"
#include "PanelStatusBar.h"

#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTableView>
#include <QUrl>

namespace {

// Returns the text as displayed, so comparisons cover decimals and separator as well as the value.
QString cell(const TForm1& w, int row, int column)
{
    return w.ListView1->model()->index(row, column).data().toString();
}

QStringList memoLines(const TForm1& w)
{
    return w.Memo2->toPlainText().split('\n');
}

// Answers the open dialog as soon as it shows.
void answerOpenDialog(TForm1& w, const QString& file)
{
    // A zero timer fires on the next turn of the event loop, so this must be called before the
    // click. The file name is captured by value because the caller's string may be gone by then,
    // and with the window as context the call is dropped if the window dies first.
    QTimer::singleShot(0, &w, [&w, file] {
        if (file.isEmpty()) {
            w.OpenDialog1->reject();
            return;
        }
        w.OpenDialog1->selectFile(file);
        // QFileDialog makes accept() protected, so the call goes through the base class; being
        // virtual, it still runs the file dialog's own version.
        static_cast<QDialog*>(w.OpenDialog1)->accept(); // as the Open button of the dialog does
    });
}

} // namespace

TEST_F(WindowTest, OpenFillsTableSeriesSummaryAndStatusBar)
{
    TForm1& w = openWindow();
    openAndWait(w, fixture("window-two-tuples.kml"));

    ASSERT_EQ(w.ListView1->model()->rowCount(), 2);
    EXPECT_EQ(cell(w, 0, 0), "0");
    EXPECT_EQ(cell(w, 0, 1), "35.00");
    // The first row has no predecessor, so difference and distance stay blank; the second shows 41
    // - 35 = 6.00.
    EXPECT_EQ(cell(w, 0, 2), "");
    EXPECT_EQ(cell(w, 0, 3), "");
    EXPECT_EQ(cell(w, 1, 0), "1");
    EXPECT_EQ(cell(w, 1, 1), "41.00");
    EXPECT_EQ(cell(w, 1, 2), "6.00");
    EXPECT_EQ(cell(w, 1, 3), "0.15");
    // The two user roles hold latitude and longitude as text, not as numbers.
    EXPECT_EQ(w.ListView1->model()->index(1, 0).data(Qt::UserRole + 1).toString(), "32.081");
    EXPECT_EQ(w.ListView1->model()->index(1, 0).data(Qt::UserRole + 2).toString(), "34.781");

    ASSERT_EQ(w.BasicChart->Series1->dataCount(), 2);
    EXPECT_DOUBLE_EQ(w.BasicChart->Series1->data()->at(1)->value, 41.0);

    EXPECT_EQ(memoLines(w), QStringList({"File: window-two-tuples.kml", "Place: Morning ride", "_______________", "",
                                         "Min Height: 35.00", "Max Height: 41.00", "Distance: 0.15Km",
                                         "Accum: 6.00 m", "Ascent: 6 m, descent: 0 m"}));
    EXPECT_EQ(w.StatusBar1->panelText(0), "");
    EXPECT_EQ(w.StatusBar1->panelText(1), "");
    EXPECT_EQ(w.StatusBar1->panelText(2), fixture("window-two-tuples.kml"));
    EXPECT_TRUE(w.CheckBox4->isEnabled());
    EXPECT_FALSE(w.Panel7->isVisible());
    EXPECT_EQ(w.ListBox1->count(), 1);
    EXPECT_TRUE(messages.empty());
}

TEST_F(WindowTest, NumbersFollowTheUsersDecimalSeparator)
{
    // Stands before the window, whose edit already shows its default with a comma on opening.
    const LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
    TForm1& w = openWindow();
    EXPECT_EQ(w.JvValidateEdit2->text(), "1,5");
    w.JvValidateEdit2->setText("5,5"); // the rise of 6 m still counts
    openAndWait(w, fixture("window-two-tuples.kml"));

    // A rise counts only above the resolution, and 6 exceeds 5.5. Were the comma dropped and 55
    // read, this cell would be blank.
    EXPECT_EQ(cell(w, 1, 2), "6,00");
    EXPECT_EQ(memoLines(w)[7], "Accum: 6,00 m");
}

TEST_F(WindowTest, ResolutionEditDecidesWhatCountsAsClimb)
{
    TForm1& w = openWindow();
    w.JvValidateEdit2->setText("6.0"); // a rise equal to the resolution adds nothing
    openAndWait(w, fixture("window-two-tuples.kml"));
    // A rise that does not count leaves the cell blank, while the summary still prints its total
    // as zero.
    EXPECT_EQ(cell(w, 1, 2), "");
    EXPECT_EQ(memoLines(w)[7], "Accum: 0.00 m");
}

TEST_F(WindowTest, LoadUnchecksTheLayerBoxes)
{
    TForm1& w = openWindow();
    // All four are checked first, so each unchecked box below is the work of the load and not its
    // initial state.
    for (QCheckBox* box : {w.CheckBoxTraffic, w.CheckBoxBicycling, w.CheckBox3, w.CheckBoxStreeView})
        box->setChecked(true);
    openAndWait(w, fixture("window-two-tuples.kml"));
    for (QCheckBox* box : {w.CheckBoxTraffic, w.CheckBoxBicycling, w.CheckBox3, w.CheckBoxStreeView})
        EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();
}

TEST_F(WindowTest, OpenButtonLoadsTheChosenFileAndCancelKeepsEverything)
{
    TForm1& w = openWindow();
    answerOpenDialog(w, fixture("window-two-tuples.kml"));
    w.ToolbarButton971->click();
    waitForLoad(w);
    ASSERT_EQ(w.ListView1->model()->rowCount(), 2);

    // An empty name makes the helper cancel the dialog. No load follows, so there is none to wait
    // for.
    answerOpenDialog(w, QString());
    w.ToolbarButton971->click();
    EXPECT_EQ(w.ListView1->model()->rowCount(), 2);
    EXPECT_EQ(w.StatusBar1->panelText(2), fixture("window-two-tuples.kml"));
    EXPECT_FALSE(w.Memo2->toPlainText().isEmpty());
}

// The filters come from the format table: every track first, then each format.
TEST_F(WindowTest, TheOpenDialogOffersEveryFormat)
{
    TForm1& w = openWindow();
    // TXT has a filter of its own but is not among the patterns of the combined first one.
    EXPECT_EQ(w.OpenDialog1->nameFilters(),
        (QStringList{"Tracks (*.kml *.kmz *.gpx *.tcx *.fit)", "KML (*.kml)", "KMZ (*.kmz)", "GPX (*.gpx)", "TCX (*.tcx)",
            "FIT (*.fit)", "TXT (*.txt)", "All Files (*)"}));
}

TEST_F(WindowTest, OpenProbesTheNetworkAgain)
{
    // The window starts offline; FOnline can become true only if opening the file probes again.
    online = false;
    TForm1& w = openWindow();
    online = true;
    openAndWait(w, fixture("window-two-tuples.kml"));
    EXPECT_TRUE(w.FOnline);
}

TEST_F(WindowTest, DroppingATrackFileOpensIt)
{
    TForm1& w = openWindow();
    for (const char* file : {"window-two-tuples.kml", "formats-ride.gpx", "formats-ride.tcx"}) {
        // The drag events keep only a pointer to the data, so it has to outlive both of them.
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(fixture(file))});
        const QPoint at = w.rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&w, &enter);
        EXPECT_TRUE(enter.isAccepted()) << file;
        QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&w, &drop);
        waitForLoad(w);
        EXPECT_GE(w.ListView1->model()->rowCount(), 2) << file;
        EXPECT_EQ(w.StatusBar1->panelText(2), fixture(file));
    }

    // A Latin-1 name, as a file manager sends it: the byte E9 percent-encoded.
    QTemporaryDir tracks;
    // Built as raw bytes, because the lone byte E9 is not valid UTF-8 and would not survive a trip
    // through QString.
    const QByteArray latin = QFile::encodeName(tracks.path()) + "/r\xe9.kml";
    ASSERT_TRUE(QFile::copy(fixture("window-two-tuples.kml"), tracks.filePath("plain.kml")));
    // The copy gets a plain name first and its final one here, since rename() takes the bytes as
    // they are, while QFile would encode a QString.
    ASSERT_EQ(::rename(QFile::encodeName(tracks.filePath("plain.kml")).constData(), latin.constData()), 0);
    QMimeData mime;
    // Percent-encoding carries E9 through the URL unchanged; the slashes are exempt so that the
    // path keeps its parts.
    mime.setUrls({QUrl::fromEncoded("file://" + latin.toPercentEncoding("/"))});
    QDragEnterEvent enter(w.rect().center(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(w.rect().center(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &drop);
    waitForLoad(w);
    // Compared byte for byte: the window must keep the name as it is on disk.
    EXPECT_EQ(w.FTrack.filePath, latin.toStdString());
    EXPECT_EQ(w.ListView1->model()->rowCount(), 2);
}

// Two sessions of a bike computer: a ride of three records, a run of two.
void writeFit(const QString& path)
{
    using namespace vt::test;
    FitWriter fit;
    // Each triple is field number, size in bytes and type: time, latitude, longitude and altitude
    // of a record.
    fit.define(0, 20, {{253, 4, kFitUint32}, {0, 4, kFitSint32}, {1, 4, kFitSint32}, {2, 2, kFitUint16}});
    // Angles are in semicircles, 2^31 to 180 degrees, so 1 << 29 is 45 and 1 << 28 is 22.5.
    // Altitude is stored as (metres + 500) * 5: 2562 gives 12.40 and the third record's 2662 gives
    // 32.40.
    for (int i = 0; i < 3; ++i)
        fit.data(0, {1100000000 + i, (1 << 29) + 1000 * i, 1 << 28, 2562 + 50 * i});
    fit.data(0, {1100000600, 1, 1, 3000}).data(0, {1100000601, 2, 2, 3010});
    // The sessions follow the records, and their start times match the first record of each group.
    // Sport 2 with sub-sport 7 reads as cycling (road).
    fit.define(1, 18, {{2, 4, kFitUint32}, {5, 1, kFitEnum}, {6, 1, kFitEnum}})
        .data(1, {1100000000, 2, 7})
        .data(1, {1100000600, 1, 0});
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(fit.file()));
}

TEST_F(WindowTest, AFitFileOpensFromTheDialogAndByDrop)
{
    TForm1& w = openWindow();
    const QTemporaryDir folder;
    // The upper-case extension shows that the format is recognised without regard to case.
    const QString fit = folder.filePath("Morning ride.FIT");
    writeFit(fit);
    answerOpenDialog(w, fit);
    w.ToolbarButton971->click();
    waitForLoad(w);
    EXPECT_TRUE(messages.empty()) << messages.front().text.toStdString();
    EXPECT_EQ(w.ListBox1->count(), 2);
    EXPECT_EQ(memoLines(w).at(1), "Place: cycling (road)");
    // Both sessions are listed, but the table holds the first one's three records only.
    ASSERT_EQ(w.ListView1->model()->rowCount(), 3);
    EXPECT_EQ(cell(w, 2, 1), "32.40");
    // 2000 semicircles past 45 degrees are 2000 * 180 / 2^31 = 0.0001676.
    EXPECT_EQ(w.ListView1->model()->index(2, 0).data(Qt::UserRole + 1).toString(), "45.0001676");
    EXPECT_EQ(w.ListView1->model()->index(2, 0).data(Qt::UserRole + 2).toString(), "22.5000000");
    EXPECT_EQ(w.StatusBar1->panelText(2), fit);

    // Another track in between, with two rows, so that the three rows below must come from the
    // drop.
    openAndWait(w, fixture("window-two-tuples.kml"));
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(fit)});
    const QPoint at = w.rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &drop);
    waitForLoad(w);
    EXPECT_EQ(w.ListView1->model()->rowCount(), 3);
    EXPECT_EQ(w.StatusBar1->panelText(2), fit);
}

TEST_F(WindowTest, DraggingAnotherKindOfFileIsRefused)
{
    TForm1& w = openWindow();
    QMimeData mime;
    // The name ends in .kml.txt: the .kml inside it does not make it a track.
    mime.setUrls({QUrl::fromLocalFile(fixture("window-two-tuples.kml") + ".txt")});
    QDragEnterEvent enter(w.rect().center(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    // The event starts out refused, so that only the window could turn it into an accepted one.
    enter.ignore();
    QCoreApplication::sendEvent(&w, &enter);
    EXPECT_FALSE(enter.isAccepted());
}

TEST_F(WindowTest, ReloadBeforeAnyOpenDoesNothing)
{
    online = false;
    TForm1& w = openWindow();
    online = true;
    w.ToolbarButton974->click();
    // The reload button probes the network even with no file to load, yet the status text from the
    // offline start stays.
    EXPECT_TRUE(w.FOnline);
    EXPECT_EQ(w.StatusBar1->panelText(2), "N O    I N T E R N E T");
    EXPECT_TRUE(w.Memo2->toPlainText().isEmpty());
}
