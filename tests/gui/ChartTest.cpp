// The height chart on its own: crosshair drawing, tracking, press and zoom.
#include "ChartMouse.h"
#include "CrossOverlay.h"
#include "HeightAxisTicker.h"
#include "HeightChart.h"

#include <QImage>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

class ChartTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        chart.resize(600, 220);
        chart.show();
        chart.setProfile({120.5, 250.0, 180.25, 1200.0, 300.0});
    }

    QImage image() { return chart.grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // Row and column of crosshair pixels through the given point, from edge to
    // edge of the plotting rectangle, each line in its halo.
    bool crossAt(const QImage& img, QPoint at)
    {
        const QRect plot = chart.plottingRect();
        const QColor line = chart.crossColor();
        const QColor halo = chart.crossHaloColor();
        const int far = CrossOverlay::kDotRadius + 2; // beyond the dot
        return img.pixelColor(at) == line && img.pixelColor(at.x(), plot.top()) == line
            && img.pixelColor(at.x(), plot.bottom()) == line && img.pixelColor(plot.left(), at.y()) == line
            && img.pixelColor(plot.right(), at.y()) == line && img.pixelColor(at.x() - 1, at.y() + far) == halo
            && img.pixelColor(at.x() + 1, at.y() - far) == halo && img.pixelColor(at.x() + far, at.y() - 1) == halo
            && img.pixelColor(at.x() - far, at.y() + 1) == halo;
    }

    // Pixels of the crosshair's line colour off the lines through the given
    // points and their dots (none at all when no point is given).
    int strayCrossPixels(const QImage& img, std::initializer_list<QPoint> crosses = {})
    {
        int count = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                if (img.pixelColor(x, y) != chart.crossColor())
                    continue;
                bool onCross = false;
                for (const QPoint& at : crosses)
                    onCross = onCross || x == at.x() || y == at.y()
                        || (QPoint(x, y) - at).manhattanLength() <= 2 * CrossOverlay::kDotRadius;
                count += !onCross;
            }
        return count;
    }

    QPoint inside(double fx, double fy)
    {
        const QRect plot = chart.plottingRect();
        return QPoint(plot.left() + int(fx * plot.width()), plot.top() + int(fy * plot.height()));
    }

    // A plotting rectangle 512 pixels wide, and an x range that starts at lower
    // and gives unitsPerPixel: pixels then fall on exact x values.
    void exactPixels(double lower, double unitsPerPixel)
    {
        chart.axisRect()->setAutoMargins(QCP::msNone);
        chart.axisRect()->setMargins(QMargins(40, 5, 2, 10));
        chart.resize(40 + 512 + 2, 220);
        chart.xAxis->setRange(lower, lower + 512 * unitsPerPixel);
        chart.replot();
        ASSERT_EQ(chart.plottingRect().width(), 512);
    }

    HeightChart chart;
};

TEST(HeightAxisLabel, FormatsWholeGroupedNumbersAndHidesZero)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    struct Case {
        double value;
        const QLocale& locale;
        const char* text;
    } cases[] = {
        {0.0, english, ""},      {0.49, english, ""},        {-0.4, english, ""},
        {0.5, english, "1"},     {999.5, english, "1,000"},  {1234.4, english, "1,234"},
        {-1500, english, "-1,500"}, {1234567, german, "1.234.567"}, {35.2, german, "35"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(heightAxisLabel(c.value, c.locale), QString::fromUtf8(c.text)) << c.value;
}

TEST_F(ChartTest, DrawingTwiceAtOnePlaceLeavesTheChartAsItWas)
{
    const QImage before = image();
    const QPoint at = inside(0.3, 0.4);
    chart.DrawCross(at.x(), at.y());
    const QImage drawn = image();
    EXPECT_TRUE(crossAt(drawn, at));
    EXPECT_NE(drawn, before);
    chart.DrawCross(at.x(), at.y());
    EXPECT_EQ(image(), before);
}

TEST_F(ChartTest, CrossSpansThePlottingRectangleOnly)
{
    const QImage clean = image();
    const QRect plot = chart.plottingRect();
    // In the middle and on the four edges, where halo and dot would spill over.
    const QPoint middle = inside(0.5, 0.5);
    for (const QPoint at : {middle, plot.topLeft(), plot.bottomRight()}) {
        chart.DrawCross(at.x(), at.y());
        const QImage img = image();
        if (at == middle)
            EXPECT_TRUE(crossAt(img, at));
        EXPECT_EQ(img.pixelColor(at), chart.crossColor()) << at.x() << "," << at.y();
        EXPECT_EQ(strayCrossPixels(img, {at}), 0);
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (!plot.contains(x, y))
                    ASSERT_EQ(img.pixel(x, y), clean.pixel(x, y)) << x << "," << y;
        chart.DrawCross(at.x(), at.y());
    }
}

// The crosshair is seen on the filled profile and on the background: its
// line differs from both, and so does its halo from the line.
TEST_F(ChartTest, CrossStandsOutOnTheProfileAndTheBackground)
{
    const QImage clean = image();
    const QPoint onFill = chart.rowPixel(3) + QPoint(0, 20);
    const QPoint onBackground = inside(0.02, 0.05);
    ASSERT_EQ(clean.pixelColor(onFill), QColor(Qt::blue));
    const auto distance = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
    };
    for (const QPoint at : {onFill, onBackground}) {
        EXPECT_GT(distance(chart.crossColor(), clean.pixelColor(at)), 200) << at.x() << "," << at.y();
        EXPECT_GT(distance(chart.crossHaloColor(), chart.crossColor()), 200);
    }
}

// The lowest and highest points and both ends lie inside the frame, so a
// crosshair on them is not hidden by the axes.
TEST_F(ChartTest, EveryPointOfTheProfileLiesInsideTheFrame)
{
    const QRect plot = chart.plottingRect();
    for (int row = 0; row < chart.pointCount(); ++row) {
        const QPoint at = chart.rowPixel(row);
        EXPECT_TRUE(plot.adjusted(3, 3, -3, -3).contains(at)) << row;
        chart.MoveCrossToRow(row);
        const QImage img = image();
        EXPECT_EQ(img.pixelColor(at), chart.crossColor()) << row;
        EXPECT_EQ(img.pixelColor(at.x() + (row == 0 ? 1 : -1), plot.top()), chart.crossHaloColor()) << row;
    }
}

TEST_F(ChartTest, APressAndReleaseKeepsTheCrossOnThePressedRow)
{
    QObject::connect(&chart, &HeightChart::rowRequested, &chart, [this](int row) { chart.MoveCrossToRow(row); });
    QCoreApplication::processEvents(); // the chart as it is on screen
    const QPoint at(chart.rowPixel(2).x(), inside(0.5, 0.2).y());
    sendMouse(chart, QEvent::MouseButtonPress, at, Qt::LeftButton);
    sendMouse(chart, QEvent::MouseButtonRelease, at, Qt::LeftButton);
    QCoreApplication::processEvents(); // the repaints a release may queue
    EXPECT_EQ(QPoint(chart.crossX(), chart.crossY()), chart.rowPixel(2));
    EXPECT_TRUE(crossAt(image(), chart.rowPixel(2)));
}

TEST_F(ChartTest, MoveCrossErasesTheOldCrossAndAFullRepaintForgetsIt)
{
    const QImage clean = image();
    const QPoint first = inside(0.2, 0.2);
    const QPoint second = inside(0.7, 0.6);
    chart.MoveCross(first.x(), first.y());
    chart.MoveCross(second.x(), second.y());
    EXPECT_EQ(chart.crossX(), second.x());
    EXPECT_EQ(chart.crossY(), second.y());
    QImage img = image();
    EXPECT_TRUE(crossAt(img, second));
    EXPECT_EQ(strayCrossPixels(img, {second}), 0);

    chart.replot();
    EXPECT_EQ(chart.crossX(), -1);
    EXPECT_EQ(image(), clean);

    // After the repaint the next move draws without erasing: one cross, no strays.
    chart.MoveCross(first.x(), first.y());
    img = image();
    EXPECT_TRUE(crossAt(img, first));
    EXPECT_EQ(strayCrossPixels(img, {first}), 0);
}

TEST_F(ChartTest, CrossOnARowSitsOnItsProfilePoint)
{
    for (int row : {0, 2, 3}) {
        chart.MoveCrossToRow(row);
        const QPoint expected(qRound(chart.xAxis->coordToPixel(row)),
                              qRound(chart.yAxis->coordToPixel(chart.Series1->data()->at(row)->value)));
        EXPECT_EQ(QPoint(chart.crossX(), chart.crossY()), expected) << row;
        EXPECT_TRUE(crossAt(image(), expected)) << row;
    }
}

TEST_F(ChartTest, TrackingDrawsAtThePointerAndAsksForTheRoundedRow)
{
    QSignalSpy rows(&chart, &HeightChart::rowRequested);
    QSignalSpy labels(&chart, &HeightChart::heightLabelText);
    const QPoint at = inside(0.5, 0.5);

    sendMouse(chart, QEvent::MouseMove, at);
    EXPECT_EQ(chart.crossX(), -1) << "tracking is off";
    EXPECT_EQ(rows.count(), 0);

    chart.setCrossTracking(true);
    EXPECT_EQ(chart.cursor().shape(), Qt::CrossCursor);
    sendMouse(chart, QEvent::MouseMove, at);
    EXPECT_EQ(QPoint(chart.crossX(), chart.crossY()), at);
    EXPECT_TRUE(crossAt(image(), at));
    ASSERT_EQ(labels.count(), 1);
    EXPECT_EQ(labels.at(0).at(0).toString(), heightAxisLabel(chart.yAxis->pixelToCoord(at.y())));
    ASSERT_EQ(rows.count(), 1);
    EXPECT_EQ(rows.at(0).at(0).toInt(), 2);
    EXPECT_FALSE(rows.at(0).at(1).toBool());

    // One unit per pixel, so pixels fall on halves: they go to the even row.
    exactPixels(-1.5, 1);
    const QRect plot = chart.plottingRect();
    const struct {
        int pixel;
        int row;
    } halves[] = {{2, 0}, {3, 2}, {4, 2}, {5, 4}};
    for (const auto& half : halves) {
        rows.clear();
        sendMouse(chart, QEvent::MouseMove, QPoint(plot.left() + half.pixel, plot.center().y()));
        ASSERT_EQ(rows.count(), 1) << half.pixel;
        EXPECT_EQ(rows.at(0).at(0).toInt(), half.row) << half.pixel;
    }
    // Beyond the rows: the crosshair follows, no row is asked for.
    rows.clear();
    for (int pixel : {0, 7, 100}) {
        sendMouse(chart, QEvent::MouseMove, QPoint(plot.left() + pixel, plot.center().y()));
        EXPECT_EQ(chart.crossX(), plot.left() + pixel);
    }
    EXPECT_EQ(rows.count(), 0);
}

// A sweep faster than the window can follow: the moves that queued up while
// it was busy are followed once, at the latest position.
TEST_F(ChartTest, MovesThatQueuedUpAreFollowedOnceAtTheLatest)
{
    chart.setCrossTracking(true);
    QSignalSpy rows(&chart, &HeightChart::rowRequested);
    for (double fx : {0.1, 0.5, 0.95})
        deliverMouse(chart, QEvent::MouseMove, inside(fx, 0.5));
    EXPECT_EQ(rows.count(), 0);
    QCoreApplication::processEvents();
    ASSERT_EQ(rows.count(), 1);
    EXPECT_EQ(rows.at(0).at(0).toInt(), 4);
    EXPECT_EQ(QPoint(chart.crossX(), chart.crossY()), inside(0.95, 0.5));
    QCoreApplication::processEvents();
    EXPECT_EQ(rows.count(), 1);
}

TEST_F(ChartTest, LeavingThePlottingRectangleRemovesTheCrossAndStops)
{
    chart.setCrossTracking(true);
    const QImage clean = image();
    sendMouse(chart, QEvent::MouseMove, inside(0.4, 0.4));
    QSignalSpy rows(&chart, &HeightChart::rowRequested);
    QSignalSpy labels(&chart, &HeightChart::heightLabelText);
    const QRect plot = chart.plottingRect();
    for (QPoint outside : {QPoint(plot.right() + 1, plot.center().y()), QPoint(plot.center().x(), plot.bottom() + 1),
                           QPoint(plot.left() - 1, plot.top())}) {
        sendMouse(chart, QEvent::MouseMove, outside);
        EXPECT_EQ(chart.crossX(), -1);
        EXPECT_EQ(image(), clean);
    }
    EXPECT_EQ(rows.count(), 0);
    EXPECT_EQ(labels.count(), 0);

    // The left and top edges count as inside.
    sendMouse(chart, QEvent::MouseMove, plot.topLeft());
    EXPECT_EQ(QPoint(chart.crossX(), chart.crossY()), plot.topLeft());

    chart.setCrossTracking(false);
    EXPECT_EQ(chart.cursor().shape(), Qt::ArrowCursor);
    ASSERT_EQ(labels.count(), 2);
    EXPECT_EQ(labels.at(1).at(0).toString(), QString()) << "switching off empties the point label";
    EXPECT_EQ(QPoint(chart.crossX(), chart.crossY()), plot.topLeft()) << "switching off keeps the crosshair";
}

TEST_F(ChartTest, LeftPressAsksForTheNearestRow)
{
    QSignalSpy rows(&chart, &HeightChart::rowRequested);
    exactPixels(-3, 0.5); // pixel k stands for x = -3 + k / 2
    const QRect plot = chart.plottingRect();
    const struct {
        int pixel;
        int row;
    } cases[] = {{8, 1}, {11, 2}, {13, 4}, {1, 0}, {19, 4}};
    for (const auto& c : cases) {
        rows.clear();
        const QPoint at(plot.left() + c.pixel, plot.center().y());
        sendMouse(chart, QEvent::MouseButtonPress, at, Qt::LeftButton);
        sendMouse(chart, QEvent::MouseButtonRelease, at, Qt::LeftButton);
        ASSERT_EQ(rows.count(), 1) << c.pixel;
        EXPECT_EQ(rows.at(0).at(0).toInt(), c.row) << c.pixel;
        EXPECT_TRUE(rows.at(0).at(1).toBool());
    }
    rows.clear();
    sendMouse(chart, QEvent::MouseButtonPress, plot.center(), Qt::RightButton);
    sendMouse(chart, QEvent::MouseButtonPress, QPoint(plot.left() - 5, plot.center().y()), Qt::LeftButton);
    chart.clearProfile();
    sendMouse(chart, QEvent::MouseButtonPress, plot.center(), Qt::LeftButton);
    EXPECT_EQ(rows.count(), 0);
}

TEST_F(ChartTest, ZoomStepsCompoundAndTheResetRestoresTheFullView)
{
    QSignalSpy texts(&chart, &HeightChart::zoomTextChanged);
    const QCPRange fullX = chart.xAxis->range();
    const QCPRange fullY = chart.yAxis->range();
    const QPoint at = inside(0.5, 0.5);
    chart.MoveCross(at.x(), at.y());

    chart.increaseZoom();
    EXPECT_EQ(chart.crossX(), -1) << "a step repaints the chart";
    chart.increaseZoom();
    chart.decreaseZoom();
    EXPECT_EQ(chart.zoomOffset(), 15);
    EXPECT_EQ(texts.last().at(0).toString(), "115%");
    for (const auto& [axis, full] : {std::pair{chart.xAxis, fullX}, std::pair{chart.yAxis, fullY}}) {
        EXPECT_NEAR(axis->range().size(), full.size() * 0.7 * 0.7 * 1.3, full.size() * 1e-9);
        EXPECT_NEAR(axis->range().center(), full.center(), full.size() * 1e-9);
    }

    chart.ResetChartZoom();
    EXPECT_EQ(chart.xAxis->range(), fullX);
    EXPECT_EQ(chart.yAxis->range(), fullY);
    EXPECT_EQ(texts.last().at(0).toString(), "100%");

    // Steps out take the counter below zero, unbounded.
    for (int i = 0; i < 8; ++i)
        chart.decreaseZoom();
    EXPECT_EQ(chart.zoomText(), "-20%");
}

// "Normal ZOOM" on the normal view draws nothing new but, like any repaint,
// forgets the crosshair.
TEST_F(ChartTest, NormalZoomOnTheNormalViewForgetsTheCross)
{
    const QImage clean = image();
    const QPoint at = inside(0.4, 0.4);
    chart.MoveCross(at.x(), at.y());
    chart.ResetChartZoom();
    EXPECT_EQ(chart.crossX(), -1);
    EXPECT_EQ(image(), clean);
}

TEST_F(ChartTest, ALoadWhileZoomedShowsTheNewProfileInFull)
{
    chart.increaseZoom();
    chart.increaseZoom();
    chart.setProfile({10, 20, 30});
    chart.ResetChartZoom();
    EXPECT_EQ(chart.zoomText(), "100%");
    EXPECT_DOUBLE_EQ(chart.xAxis->range().center(), 1);
    EXPECT_DOUBLE_EQ(chart.yAxis->range().center(), 20);
    EXPECT_LT(chart.xAxis->range().size(), 2.1);
    EXPECT_LT(chart.yAxis->range().size(), 30);
    chart.increaseZoom();
    EXPECT_EQ(chart.zoomText(), "115%");
}

} // namespace
