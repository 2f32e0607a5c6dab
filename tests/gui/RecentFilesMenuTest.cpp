#include "PlainToolTip.h"
#include "WindowTest.h"

#include "CalculatorPanel.h"
#include "FileNameText.h"
#include "NumberEdit.h"
#include "RecentFilesMenu.h"
#include "SettingsFile.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

namespace {

using RecentFiles = WindowTest;

struct Item {
    QString text;
    bool enabled;
    bool operator==(const Item&) const = default;
};

std::vector<Item> recentItems(TForm1& w)
{
    w.FRecentFiles->rebuild(); // as opening the menu does
    std::vector<Item> items;
    for (const QAction* item : w.FRecentFiles->fileItems())
        items.push_back({item->text(), item->isEnabled()});
    return items;
}

void PrintTo(const Item& item, std::ostream* out)
{
    *out << item.text.toStdString() << (item.enabled ? "" : " (greyed)");
}

const QString program = QStringLiteral("Velotrace   https://velotrace.example.org/");

TEST_F(RecentFiles, OpenedFilesComeFirstAndTheTitleNamesTheOpenOne)
{
    TForm1& w = openWindow();
    EXPECT_EQ(w.windowTitle(), program);
    EXPECT_TRUE(recentItems(w).empty());
    EXPECT_FALSE(w.FRecentFiles->removeMissingItem()->isVisible());

    openAndWait(w, fixture("window-two-tuples.kml"));
    openAndWait(w, fixture("window-three-sections.kml"));
    EXPECT_EQ(w.windowTitle(), "window-three-sections.kml - " + program);
    openAndWait(w, fixture("window-two-tuples.kml"));
    EXPECT_EQ(w.windowTitle(), "window-two-tuples.kml - " + program);
    EXPECT_EQ(recentItems(w), (std::vector<Item>{{"&1 window-two-tuples.kml", true}, {"&2 window-three-sections.kml", true}}));
    EXPECT_EQ(w.FRecentFiles->fileItems().constFirst()->toolTip(), vt::plainToolTip(fixture("window-two-tuples.kml")));

    // A file that did not load is not remembered.
    openAndWait(w, fixture("window-bad-longitude.kml"));
    EXPECT_EQ(recentItems(w).size(), 2u);

    // Clicking an entry opens its file.
    w.FRecentFiles->fileItems().at(1)->trigger();
    waitForLoad(w);
    EXPECT_EQ(w.windowTitle(), "window-three-sections.kml - " + program);
    EXPECT_EQ(recentItems(w).front().text, "&1 window-three-sections.kml");
}

TEST_F(RecentFiles, SurviveARestartAndMissingOnesAreGreyedAndRemovable)
{
    QTemporaryDir tracks;
    const QString gone = tracks.filePath(QStringLiteral("R&D ride.kml"));
    ASSERT_TRUE(QFile::copy(fixture("window-two-tuples.kml"), gone));
    {
        TForm1& w = openWindow();
        openAndWait(w, gone);
        openAndWait(w, fixture("window-three-sections.kml"));
        ASSERT_TRUE(w.close());
    }
    ASSERT_TRUE(QFile::remove(gone));

    TForm1& w = openWindow();
    EXPECT_EQ(recentItems(w), (std::vector<Item>{{"&1 window-three-sections.kml", true}, {"&2 R&&D ride.kml", false}}));
    ASSERT_TRUE(w.FRecentFiles->removeMissingItem()->isVisible());
    w.FRecentFiles->removeMissingItem()->trigger();
    EXPECT_EQ(recentItems(w), (std::vector<Item>{{"&1 window-three-sections.kml", true}}));
    EXPECT_FALSE(w.FRecentFiles->removeMissingItem()->isVisible());
    EXPECT_EQ(vt::SettingsFile(iniPath()).readRecentFiles(), QStringList{fixture("window-three-sections.kml")});
}

TEST_F(RecentFiles, TheListKeepsTheLastEight)
{
    QTemporaryDir tracks;
    TForm1& w = openWindow();
    for (int i = 1; i <= 9; ++i) {
        const QString copy = tracks.filePath(QStringLiteral("ride%1.kml").arg(i));
        ASSERT_TRUE(QFile::copy(fixture("window-two-tuples.kml"), copy));
        openAndWait(w, copy);
    }
    const std::vector<Item> items = recentItems(w);
    ASSERT_EQ(items.size(), 8u);
    EXPECT_EQ(items.front().text, "&1 ride9.kml");
    EXPECT_EQ(items.back().text, "&8 ride2.kml");
}

// Two windows on one settings file, as the desktop opens one per file: each
// keeps what the other stored, whichever closes last.
TEST_F(RecentFiles, TwoWindowsKeepEachOthersSettings)
{
    TForm1& first = openWindow();
    TForm1 second(iniPath(), hooks());
    second.show();
    openAndWait(first, fixture("window-two-tuples.kml"));
    openAndWait(second, fixture("window-three-sections.kml"));
    first.GroupBox1->AgeEdit->setText("41");
    second.GroupBox1->WeightEdit->setText("72");
    ASSERT_TRUE(first.close());
    ASSERT_TRUE(second.close());
    EXPECT_TRUE(messages.empty());

    TForm1& again = openWindow();
    EXPECT_EQ(again.GroupBox1->AgeEdit->text(), "41");
    EXPECT_EQ(again.GroupBox1->WeightEdit->text(), "72");
    EXPECT_EQ(recentItems(again), (std::vector<Item>{{"&1 window-three-sections.kml", true}, {"&2 window-two-tuples.kml", true}}));
}

// A Latin-1 name (the lone byte E9 for "é") opens and comes back from the
// list as the same bytes, so the entry opens the same file again.
TEST_F(RecentFiles, ANameThatIsNoUtf8OpensAndIsRemembered)
{
    QTemporaryDir tracks;
    const QByteArray bytes = QFile::encodeName(tracks.path()) + "/r\xe9sum\xe9 .kml";
    ASSERT_TRUE(QFile::copy(fixture("window-two-tuples.kml"), tracks.filePath("plain.kml")));
    ASSERT_EQ(::rename(QFile::encodeName(tracks.filePath("plain.kml")).constData(), bytes.constData()), 0);
    const QString name = vt::fileNameText(bytes);

    TForm1& w = openWindow();
    openAndWait(w, name);
    EXPECT_TRUE(messages.empty()) << messages.front().text.toStdString();
    EXPECT_EQ(w.ListView1->model()->rowCount(), 2);
    ASSERT_EQ(vt::SettingsFile(iniPath()).readRecentFiles().size(), 1);
    EXPECT_EQ(vt::fileNameBytes(vt::SettingsFile(iniPath()).readRecentFiles().constFirst()), bytes);
    openAndWait(w, fixture("window-three-sections.kml"));
    ASSERT_EQ(recentItems(w).size(), 2u);
    EXPECT_TRUE(recentItems(w)[1].enabled);
    w.FRecentFiles->fileItems().at(1)->trigger();
    waitForLoad(w);
    EXPECT_EQ(w.ListView1->model()->rowCount(), 2);
    EXPECT_EQ(w.FTrack.filePath, bytes.toStdString());
}

TEST_F(RecentFiles, KeysReloadAndQuit)
{
    TForm1& w = openWindow();
    QApplication::setActiveWindow(&w);
    EXPECT_EQ(w.OpenFile1->shortcut(), QKeySequence(QKeySequence::Open));
    EXPECT_EQ(w.OpenFile1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
    openAndWait(w, fixture("window-two-tuples.kml"));

    QSignalSpy loads(&w, &TForm1::trackLoaded);
    QTest::keyClick(&w, Qt::Key_F5);
    waitForLoad(w);
    EXPECT_EQ(loads.size(), 1) << "F5 reloads";

    QTest::keyClick(&w, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(w.isVisible()) << "Ctrl+Q closes the window";
    EXPECT_EQ(vt::SettingsFile(iniPath()).readGeneral(u'.').res, 1.5) << "and the settings were written";
    EXPECT_TRUE(QFile::exists(iniPath()));
}

} // namespace
