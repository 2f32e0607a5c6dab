// The ride's values in the window: the chart's series follow the current
// point, the table's columns and the figure lines under the summary.
#include "WindowTest.h"

#include "ChartSeriesMenu.h"
#include "CrossOverlay.h"
#include "CurrentPoint.h"
#include "HeightChart.h"
#include "PointTableModel.h"

#include <QAction>
#include <QTableView>

namespace {

using Origin = vt::CurrentPoint::Origin;

TEST_F(WindowTest, TheChosenSeriesFollowsTheCurrentPoint)
{
    online = false;
    TForm1& w = openWindow();
    openAndWait(w, fixture("ride-values.gpx"));
    vt::ChartSeriesMenu& menu = *w.FChartSeries;
    EXPECT_TRUE(menu.ChartHeight1->isChecked()) << "the height profile is the default";
    EXPECT_TRUE(menu.ChartHeartRate1->isEnabled());
    EXPECT_FALSE(menu.ChartPower1->isEnabled()) << "the ride records no power";

    w.ListView1->setCurrentIndex(w.ListView1->model()->index(5, 0));
    menu.ChartHeartRate1->trigger();
    // Row 5 recorded 120 bpm: the crosshair is back on the row, at that value.
    HeightChart& chart = *w.BasicChart;
    EXPECT_EQ(chart.Series1->dataCount(), 40);
    EXPECT_EQ((chart.Series1->data()->constBegin() + 5)->value, 120);
    EXPECT_EQ(QPoint(chart.crossX(), chart.crossY()), chart.rowPixel(5));
    EXPECT_EQ(chart.crossY(), qRound(chart.yAxis->coordToPixel(120)));
    const auto* overlay = chart.findChild<CrossOverlay*>();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->caption(), "120 bpm");

    for (int row : {0, 39}) {
        w.FCurrentPoint->show(row, Origin::Stroll);
        EXPECT_EQ(QPoint(chart.crossX(), chart.crossY()), chart.rowPixel(row));
        EXPECT_EQ(overlay->caption(), QString::number(110 + 2 * row) + " bpm");
    }
    menu.ChartSpeed1->trigger();
    EXPECT_EQ(QPoint(chart.crossX(), chart.crossY()), chart.rowPixel(39));
    EXPECT_TRUE(overlay->caption().endsWith(" km/h")) << overlay->caption().toStdString();

    menu.ChartHeight1->trigger();
    EXPECT_EQ((chart.Series1->data()->constBegin() + 39)->value, w.PointTable->data(w.PointTable->index(39, 1)).toString().toDouble());
    EXPECT_EQ(overlay->caption(), "");

    openAndWait(w, fixture("nav-three-rows.kml"));
    EXPECT_TRUE(menu.ChartHeight1->isChecked()) << "a new section shows its profile";
    EXPECT_FALSE(menu.ChartHeartRate1->isEnabled());
}

TEST_F(WindowTest, TheTableAndTheSummaryShowWhatTheRideRecorded)
{
    online = false;
    TForm1& w = openWindow();
    openAndWait(w, fixture("ride-values.gpx"));
    using M = vt::PointTableModel;
    for (int c : {M::Time, M::Speed, M::HeartRate, M::Cadence})
        EXPECT_FALSE(w.ListView1->isColumnHidden(c)) << c;
    for (int c : {M::Power, M::Temperature})
        EXPECT_TRUE(w.ListView1->isColumnHidden(c)) << c;
    const auto cell = [&](int row, int column) { return w.PointTable->data(w.PointTable->index(row, column)).toString(); };
    EXPECT_EQ(cell(0, M::HeartRate), "110");
    EXPECT_EQ(cell(0, M::Cadence), "0");
    EXPECT_EQ(cell(0, M::Speed), "") << "the first point has no step to measure";
    EXPECT_FALSE(cell(1, M::Speed).isEmpty());

    const QStringList lines = w.Memo2->toPlainText().split('\n');
    ASSERT_GT(lines.size(), vt::SummaryMemo::kLines);
    EXPECT_EQ(lines[7], "Accum: 68.90 m") << "the eight lines stay as they are";
    EXPECT_TRUE(lines.contains("Time: 0:13:10 (moving 0:03:00)")) << lines.join('|').toStdString();
    EXPECT_TRUE(lines.contains("Heart rate: average 149, max 188 bpm")) << lines.join('|').toStdString();

    openAndWait(w, fixture("nav-three-rows.kml"));
    EXPECT_TRUE(w.ListView1->isColumnHidden(M::Time));
    EXPECT_TRUE(w.ListView1->isColumnHidden(M::HeartRate));
}

} // namespace
