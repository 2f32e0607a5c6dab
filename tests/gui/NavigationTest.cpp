// Walking the route in the window: table, chart, map and point label on one point.
#include "ChartMouse.h"
#include "HeightAxisTicker.h"
#include "HeightChart.h"
#include "MapBridge.h"
#include "MapTestSupport.h"
#include "PanelStatusBar.h"
#include "Stroll.h"
#include "WindowTest.h"

#include <QAction>
#include <QCheckBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonDocument>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTableView>
#include <QWebEngineView>

namespace {

// The fake records positions as [lat, lng] arrays, so a pair built in the same order can be
// compared with them as plain JSON.
QJsonArray vertex(double lat, double lng) { return QJsonArray{lat, lng}; }

// The window with the fake Maps API behind its map pane; map calls are read
// back from what the fake recorded.
class NavigationTest : public WindowTest {
protected:
    // The server attaches to the profile of the web view's page, so it can be made only once the
    // window exists. Call this before open(), or the load finds no fake behind the map pane.
    // Reports from the bridge gather in mapErrors, which TearDown expects to be empty.
    TForm1& openMapWindow()
    {
        useGoogleMaps();
        TForm1& w = openWindow();
        w.FMapBridge->setErrorReporter([this](const QString& message) { mapErrors << message; });
        server = std::make_unique<FakeMapsServer>(w.WebBrowser1->page()->profile(), currentTestName());
        return w;
    }

    // Opens a track, waits for the load and, online, for its page.
    void open(const char* name)
    {
        // Both spies exist before the load starts, because a signal sent during openTrackFile
        // would otherwise go uncounted.
        QSignalSpy completed(window->FMapBridge, &vt::MapBridge::documentCompleted);
        QSignalSpy loaded(window.get(), &TForm1::trackLoaded);
        window->openTrackFile(fixture(name));
        // The load may have ended already inside openTrackFile; wait() counts new signals only and
        // would then run into its timeout.
        if (window->isLoading())
            ASSERT_TRUE(loaded.wait(30000)) << "the load did not end";
        // The page may have completed while the loop above waited for the track, hence the look at
        // what the spy already holds. Tests that set online to false have no page to wait for.
        if (online)
            ASSERT_TRUE(!completed.isEmpty() || completed.wait(30000)) << "the page did not complete";
    }

    // Fails any test during which the bridge reported an error, whatever the test itself checked.
    // The server goes before the base class tears down, since it was built on the profile of the
    // window's page; offline there is none and the reset does nothing.
    void TearDown() override
    {
        EXPECT_TRUE(mapErrors.isEmpty()) << mapErrors.join('\n').toStdString();
        server.reset();
        WindowTest::TearDown();
    }

    // Fetches the record anew at each call, so a test can keep one copy and compare it with a
    // later one.
    QJsonObject record() { return fakeMapsRecord(window->WebBrowser1->page()); }
    // The centres of the first map, oldest first. Tests compare the whole list, which checks the
    // number of moves along with their targets.
    QJsonArray centers() { return record()["maps"].toArray()[0].toObject()["centers"].toArray(); }
    QJsonArray log() { return record()["log"].toArray(); }

    QModelIndex row(int r) const { return window->ListView1->model()->index(r, 0); }
    // -1 stands for no selected row and also for more than one, so a stray second selection fails
    // the comparison too.
    int selectedRow() const
    {
        const QModelIndexList rows = window->ListView1->selectionModel()->selectedRows();
        return rows.size() == 1 ? rows.first().row() : -1;
    }
    // Both parts are in chart pixels; an x of -1 means that no crosshair is shown.
    QPoint cross() const { return QPoint(window->BasicChart->crossX(), window->BasicChart->crossY()); }
    QString panel(int i) const { return window->StatusBar1->panelText(i); }

    // A table view takes mouse events on its viewport, and visualRect() is in viewport
    // coordinates, so the click must go there and not to the table itself.
    void clickRow(int r)
    {
        QTableView* table = window->ListView1;
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(row(r)).center());
    }

    // The chart pixel of a point of the profile, computed from the axes.
    QPoint profilePixel(double x, double height) const
    {
        // The result holds for the axis ranges of this moment: compute it after the load or zoom
        // that the test looks at.
        const HeightChart* chart = window->BasicChart;
        return QPoint(qRound(chart->xAxis->coordToPixel(x)), qRound(chart->yAxis->coordToPixel(height)));
    }

    // Set by openMapWindow() alone; it stays null in the offline tests.
    std::unique_ptr<FakeMapsServer> server;
    QStringList mapErrors;
};

TEST_F(NavigationTest, SelectingARowMarksItsPointOnChartLabelAndMap)
{
    TForm1& w = openMapWindow();
    open("nav-three-rows.kml");
    w.ListView1->setCurrentIndex(row(2));

    EXPECT_EQ(cross(), profilePixel(2, 38.0));
    // The stored position is not enough here: the grabbed image shows that the crosshair is really
    // painted there.
    const QImage chart = w.BasicChart->grab().toImage();
    EXPECT_EQ(chart.pixelColor(cross()), w.BasicChart->crossColor());
    EXPECT_EQ(w.Label13->text(), "38.00");

    // A selection made in code moves the map once; a click, in the next test, moves it twice.
    EXPECT_EQ(centers(), QJsonArray{vertex(47.3712, 8.5412)});
    const QJsonObject box = record()["overlays"].toArray().last().toObject();
    EXPECT_EQ(box["open"], true);
    EXPECT_EQ(box["content"], "38.00");
    EXPECT_EQ(box["position"], vertex(47.3712, 8.5412));
    // Both coordinate panels stay blank, as no click was made.
    EXPECT_EQ(panel(0), "");
    EXPECT_EQ(panel(1), "");
}

TEST_F(NavigationTest, AClickSendsTheRowTwiceAndShowsItsCoordinatesAsInTheFile)
{
    TForm1& w = openMapWindow();
    open("nav-three-rows.kml");

    clickRow(0);
    // The click first changes the selection, which sends the row, and then sends it again as a
    // click.
    EXPECT_EQ(centers(), (QJsonArray{vertex(47.371, 8.541), vertex(47.371, 8.541)}));
    const QJsonArray calls = log();
    // Each showing of a row makes these four calls, so the last eight entries must be the sequence
    // twice over, compared by i % 4.
    const QJsonArray expected{"setCenter [47.371,8.541]", "infobox close", "infobox close", "infobox open"};
    // With fewer than eight entries the index below would turn negative.
    ASSERT_GE(calls.size(), 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(calls[calls.size() - 8 + i], expected[i % 4]) << i;
    // The panels carry the file's own text, with its leading and trailing zeros, while the map
    // received the number 47.371.
    EXPECT_EQ(panel(0), "Lat: 047.3710");
    EXPECT_EQ(panel(1), "Lng: 008.5410");
    EXPECT_EQ(w.Label13->text(), "35.00");

    clickRow(2);
    EXPECT_EQ(panel(0), "Lat: +47.3712");
    EXPECT_EQ(panel(1), "Lng: 8.5412");

    // Arrow keys move table, chart, label and map, not the coordinate panels.
    QTest::keyClick(w.ListView1, Qt::Key_Up);
    EXPECT_EQ(selectedRow(), 1);
    EXPECT_EQ(w.Label13->text(), "41.50");
    EXPECT_EQ(cross(), profilePixel(1, 41.5));
    EXPECT_EQ(centers().last(), vertex(47.3711, 8.5411));
    // Two clicks with two centres each and one key press with one make five.
    EXPECT_EQ(centers().size(), 5);
    EXPECT_EQ(panel(0), "Lat: +47.3712");
    EXPECT_EQ(panel(1), "Lng: 8.5412");
}

TEST_F(NavigationTest, TrackingFollowsThePointerWithinARowAndSnapsOnTheNext)
{
    online = false;
    TForm1& w = openWindow();
    open("nav-three-rows.kml");
    HeightChart& chart = *w.BasicChart;
    const int y = chart.plottingRect().center().y();
    // Gives a point at a fractional row number, halfway down the plot, so only x decides which row
    // is nearest.
    const auto at = [&](double x) { return QPoint(qRound(chart.xAxis->coordToPixel(x)), y); };

    w.CheckBox2->setChecked(true);
    EXPECT_EQ(chart.cursor().shape(), Qt::CrossCursor);

    sendMouse(chart, QEvent::MouseMove, at(0.1));
    EXPECT_EQ(selectedRow(), 0);
    EXPECT_EQ(cross(), profilePixel(0, 35.0)) << "a new row snaps the crosshair onto its point";
    EXPECT_EQ(w.Label13->text(), "35.00");

    sendMouse(chart, QEvent::MouseMove, at(0.3));
    // 0.3 is still nearest to row 0, so there is no new row to snap to; the label now reads the
    // height under the pointer instead of the row's 35.00.
    EXPECT_EQ(selectedRow(), 0);
    EXPECT_EQ(cross(), at(0.3)) << "within the row's stretch it stays on the pointer";
    EXPECT_EQ(w.Label13->text(), heightAxisLabel(chart.yAxis->pixelToCoord(y)));

    sendMouse(chart, QEvent::MouseMove, at(1.2));
    EXPECT_EQ(selectedRow(), 1);
    EXPECT_EQ(cross(), profilePixel(1, 41.5));
    EXPECT_EQ(w.Label13->text(), "41.50");

    // Out of the plotting rectangle: the crosshair goes, label and selection stay.
    sendMouse(chart, QEvent::MouseMove, QPoint(chart.plottingRect().right() + 1, y));
    EXPECT_EQ(chart.crossX(), -1);
    EXPECT_EQ(w.Label13->text(), "41.50");
    EXPECT_EQ(selectedRow(), 1);

    // "Change Cross" switches tracking off and on through the check box.
    w.ChangeCrosse1->trigger();
    EXPECT_FALSE(w.CheckBox2->isChecked());
    EXPECT_EQ(w.Label13->text(), "");
    EXPECT_EQ(chart.cursor().shape(), Qt::ArrowCursor);
    sendMouse(chart, QEvent::MouseMove, at(1.9));
    // At 1.9 row 2 is the nearest, so a selection still on row 1 proves that tracking is off.
    EXPECT_EQ(selectedRow(), 1);
    w.ChangeCrosse1->trigger();
    EXPECT_TRUE(w.CheckBox2->isChecked());
}

TEST_F(NavigationTest, APressSelectsTheNearestRowAndFocusesTheTable)
{
    online = false;
    TForm1& w = openWindow();
    open("nav-three-rows.kml");
    HeightChart& chart = *w.BasicChart;
    // Three pixels below the top edge the press is well away from the curve: 1.8 alone picks row
    // 2, and the crosshair still lands on that row's height.
    const QPoint at(qRound(chart.xAxis->coordToPixel(1.8)), chart.plottingRect().top() + 3);
    sendMouse(chart, QEvent::MouseButtonPress, at, Qt::LeftButton);
    sendMouse(chart, QEvent::MouseButtonRelease, at, Qt::LeftButton);
    EXPECT_EQ(selectedRow(), 2);
    EXPECT_EQ(w.focusWidget(), w.ListView1);
    EXPECT_EQ(w.Label13->text(), "38.00");
    EXPECT_EQ(cross(), profilePixel(2, 38.0));
}

TEST_F(NavigationTest, ZoomLabelCountsStepsAndALoadStartsAgainAtHundred)
{
    online = false;
    TForm1& w = openWindow();
    open("nav-equal-lows.kml");
    HeightChart& chart = *w.BasicChart;
    const double fullX = chart.xAxis->range().size();
    const double fullY = chart.yAxis->range().size();

    w.ToolbarButton973->click();
    w.ToolbarButton973->click();
    w.ToolbarButton976->click();
    // The label counts 15 for each step, 100 + 15 + 15 - 15 = 115, whereas the ranges are
    // multiplied: 0.7 for each step in and 1.3 for the step out leave 0.637 of the full size. The
    // label is therefore no measure of the real magnification.
    EXPECT_EQ(w.ZoomLabel->text(), "115%");
    EXPECT_NEAR(chart.xAxis->range().size(), fullX * 0.7 * 0.7 * 1.3, 1e-9 * fullX);
    EXPECT_NEAR(chart.yAxis->range().size(), fullY * 0.7 * 0.7 * 1.3, 1e-9 * fullY);

    open("nav-three-rows.kml");
    EXPECT_EQ(w.ZoomLabel->text(), "100%");
    const QCPRange fullRows = chart.xAxis->range();
    // Rows 0 to 2 have their middle at 1, and heights from 35 to 41.5 at 38.25.
    EXPECT_DOUBLE_EQ(fullRows.center(), 1);
    EXPECT_DOUBLE_EQ(chart.yAxis->range().center(), 38.25);
    EXPECT_LT(fullRows.size(), 2 * 1.05) << "the new profile in full";
    w.ToolbarButton973->click();
    EXPECT_EQ(w.ZoomLabel->text(), "115%");
    w.ToolbarButton977->click();
    EXPECT_EQ(w.ZoomLabel->text(), "100%");
    // The reset restores the very range the load set, not one worked back through the zoom
    // factors.
    EXPECT_EQ(chart.xAxis->range(), fullRows);
}

TEST_F(NavigationTest, GoToTakesTheFirstRowShowingTheExtremeHeight)
{
    TForm1& w = openMapWindow();
    open("nav-equal-lows.kml");

    // 20.004 (row 1) and the lowest, 20.001 (row 3), both read "20.00".
    w.GoToMin1->trigger();
    EXPECT_EQ(selectedRow(), 1);
    EXPECT_EQ(w.Label13->text(), "20.00");
    EXPECT_EQ(cross(), profilePixel(1, 20.0));
    EXPECT_EQ(w.focusWidget(), w.ListView1);
    // The selection shows the row, then GoTo shows it once more.
    EXPECT_EQ(centers(), (QJsonArray{vertex(47.3701, 8.5401), vertex(47.3701, 8.5401)}));

    w.GoToMax1->trigger();
    EXPECT_EQ(selectedRow(), 4);
    EXPECT_EQ(w.Label13->text(), "70.00");

    // Nothing to go to in an empty table.
    open("window-no-heights.kml");
    // Taken after the load, so that the calls the load itself makes do not count.
    const QJsonArray before = log();
    w.GoToMin1->trigger();
    w.GoToMax1->trigger();
    EXPECT_EQ(selectedRow(), -1);
    EXPECT_EQ(log(), before);
}

TEST_F(NavigationTest, StrollWalksTheRowsWithoutSelectingThem)
{
    TForm1& w = openMapWindow();
    open("nav-three-rows.kml");
    w.CheckBox4->setChecked(true);
    ASSERT_TRUE(w.Timer1->isActive());
    EXPECT_EQ(w.Timer1->interval(), 50);
    w.Timer1->stop(); // the ticks below stand in for the timer's

    const QPoint rows[] = {profilePixel(0, 35.0), profilePixel(1, 41.5), profilePixel(2, 38.0)};
    // Four ticks over three rows show the wrap: rows 0, 1, 2 and again 0.
    for (int tick = 0; tick < 4; ++tick) {
        w.Timer1Timer();
        EXPECT_EQ(cross(), rows[tick % 3]) << tick;
    }
    EXPECT_EQ(centers(),
        (QJsonArray{vertex(47.371, 8.541), vertex(47.3711, 8.5411), vertex(47.3712, 8.5412), vertex(47.371, 8.541)}));
    // The stroll moves crosshair and map only; the selection and the height label stay as they
    // were.
    EXPECT_EQ(selectedRow(), -1);
    EXPECT_EQ(w.Label13->text(), "");
    // The index names the row of the next tick: row 0 was shown last, so it stands at 1.
    EXPECT_EQ(w.FStroll->strollIndex(), 1);

    w.CheckBox4->setChecked(false);
    EXPECT_FALSE(w.Timer1->isActive());
}

TEST_F(NavigationTest, ALoadWhileStrollingStartsAgainAtTheFirstRow)
{
    TForm1& w = openMapWindow();
    open("nav-equal-lows.kml");
    w.CheckBox4->setChecked(true);
    w.Timer1->stop();
    for (int tick = 0; tick < 5; ++tick)
        w.Timer1Timer();
    EXPECT_EQ(w.FStroll->strollIndex(), 5);

    open("nav-three-rows.kml");
    EXPECT_EQ(w.FStroll->strollIndex(), 0);
    w.Timer1Timer();
    // The list holds a single centre because the new page starts a record of its own; the five
    // ticks on the previous track are not in it.
    EXPECT_EQ(centers(), QJsonArray{vertex(47.371, 8.541)});

    // A table without rows: the ticks do nothing.
    open("window-no-heights.kml");
    const QJsonArray before = log();
    w.Timer1Timer();
    EXPECT_EQ(w.FStroll->strollIndex(), 0);
    EXPECT_EQ(log(), before);
}

TEST_F(NavigationTest, StrollStandsStillWithoutAPage)
{
    online = false;
    TForm1& w = openWindow();
    open("nav-three-rows.kml");
    w.CheckBox4->setChecked(true);
    ASSERT_TRUE(w.Timer1->isActive());
    w.Timer1->stop();
    w.Timer1Timer();
    w.Timer1Timer();
    // The timer runs, but without a page a tick neither advances the index nor draws a crosshair.
    // Had it walked, two ticks would have left the index at 2.
    EXPECT_EQ(w.FStroll->strollIndex(), 0);
    EXPECT_EQ(w.BasicChart->crossX(), -1);
}

TEST_F(NavigationTest, TickingStrollOnAnEmptyTableLeavesTheTimerOff)
{
    online = false;
    TForm1& w = openWindow();
    open("window-no-heights.kml");
    w.CheckBox4->setChecked(true);
    EXPECT_FALSE(w.Timer1->isActive());

    // Loading a track with rows does not start the timer, although the box is still checked.
    open("nav-three-rows.kml");
    EXPECT_TRUE(w.CheckBox4->isChecked());
    EXPECT_FALSE(w.Timer1->isActive());
    // Checking a box that is already checked emits no signal, so it has to go off first for the
    // stroll to start.
    w.CheckBox4->setChecked(false);
    w.CheckBox4->setChecked(true);
    EXPECT_TRUE(w.Timer1->isActive());
}

TEST_F(NavigationTest, ClearInfoBoxFromEitherMenuSendsOneCall)
{
    TForm1& w = openMapWindow();
    open("nav-three-rows.kml");
    for (QAction* item : {w.ClearInfoBox1, w.ClearInfoBox2}) {
        // Counted anew for each item, so the second is not credited with the first one's call.
        const qsizetype before = log().size();
        item->trigger();
        const QJsonArray after = log();
        ASSERT_EQ(after.size(), before + 1) << item->objectName().toStdString();
        EXPECT_EQ(after.last(), "infobox close");
    }
}

} // namespace
