#include "WindowTest.h"

#include "PanelStatusBar.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>
#include <QTableView>

namespace {

QString firstHeight(const TForm1& w)
{
    return w.ListView1->model()->index(0, 1).data().toString();
}

QStringList entries(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

void clickEntry(QListWidget* list, int row)
{
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}

const QStringList kLegs{"1  First leg", "2  Second leg", "3  Third leg"};

} // namespace

TEST_F(WindowTest, ThreeSectionsShowTheSectionsPanel)
{
    TForm1& w = openWindow();
    openAndWait(w, fixture("window-three-sections.kml"));
    EXPECT_TRUE(w.Panel7->isVisible());
    EXPECT_EQ(entries(w.ListBox1), kLegs);
    EXPECT_EQ(firstHeight(w), "410.00");
    EXPECT_TRUE(w.Memo2->toPlainText().contains("Place: First leg"));
}

TEST_F(WindowTest, ChoosingASectionLoadsItAndReloadKeepsIt)
{
    TForm1& w = openWindow();
    openAndWait(w, fixture("window-three-sections.kml"));
    clickEntry(w.ListBox1, 1);
    settle();
    waitForLoad(w);

    EXPECT_EQ(w.FTrack.capture.FSection, 2);
    EXPECT_EQ(w.ListView1->model()->rowCount(), 3);
    EXPECT_EQ(firstHeight(w), "520.00");
    EXPECT_TRUE(w.Memo2->toPlainText().contains("Place: Second leg"));
    EXPECT_EQ(entries(w.ListBox1), kLegs);
    EXPECT_TRUE(w.ListBox1->selectedItems().isEmpty()) << "the rebuilt list highlights nothing";
    EXPECT_EQ(w.StatusBar1->panelText(2), fixture("window-three-sections.kml"));

    w.ToolbarButton974->click();
    waitForLoad(w);
    EXPECT_EQ(w.FTrack.capture.FSection, 2);
    EXPECT_EQ(firstHeight(w), "520.00");

    // Open starts again from the first section.
    openAndWait(w, fixture("window-three-sections.kml"));
    EXPECT_EQ(firstHeight(w), "410.00");
}

TEST_F(WindowTest, ASingleSectionFileHidesThePanelAgain)
{
    TForm1& w = openWindow();
    openAndWait(w, fixture("window-three-sections.kml"));
    openAndWait(w, fixture("window-two-tuples.kml"));
    EXPECT_FALSE(w.Panel7->isVisible());
    EXPECT_EQ(entries(w.ListBox1), QStringList({"1  Morning ride"}));
}

TEST_F(WindowTest, ReloadOfASectionTheFileNoLongerHasShowsNoRows)
{
    TForm1& w = openWindow();
    openAndWait(w, fixture("window-three-sections.kml"));
    w.FTrack.capture.FSection = 5;
    w.ToolbarButton974->click();
    waitForLoad(w);
    EXPECT_EQ(w.ListView1->model()->rowCount(), 0);
    EXPECT_EQ(entries(w.ListBox1), kLegs);
    EXPECT_TRUE(w.Memo2->toPlainText().contains("Min Height: 99999.00"));
    EXPECT_EQ(w.StatusBar1->panelText(0), "") << "Reload does not write \"No Height Information\"";
}

TEST_F(WindowTest, GpxSectionsAreListedByNameAndARouteCanBeChosen)
{
    TForm1& w = openWindow();
    openAndWait(w, fixture("formats-gpx-sections.gpx"));
    EXPECT_EQ(entries(w.ListBox1), QStringList({"1  Day 1", "2  Day 1", "3", "4", "5  Planned pass"}));
    EXPECT_GT(w.ListBox1->viewport()->width(), w.ListBox1->fontMetrics().horizontalAdvance("5  Planned pass"))
        << "the names are not cut off";
    EXPECT_EQ(firstHeight(w), "500.00");
    clickEntry(w.ListBox1, 4);
    settle();
    waitForLoad(w);
    EXPECT_EQ(w.FTrack.capture.FSection, 5);
    EXPECT_EQ(firstHeight(w), "1200.00");
    EXPECT_TRUE(w.Memo2->toPlainText().contains("Place: Planned pass"));
}
