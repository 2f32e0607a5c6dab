// A stretch of the ride: dragged across the chart or shift-clicked in the
// table, shaded, lit on the map and given its figures.
#include "WindowTest.h"

#include "HeightChart.h"
#include "LocalTiles.h"
#include "TileDownloader.h"
#include "TileSource.h"
#include "MapBridge.h"
#include "MapTestSupport.h"

#include <GeographicLib/Geodesic.hpp>
#include <QApplication>
#include <QCheckBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QMouseEvent>
#include <QTableView>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <cmath>
#include <utility>
#include <fstream>

namespace {

// 200 points north, 5 to 9 m apart; the height rises 2 m a point to the
// middle and falls 3 m a point after it.
struct Ride {
    std::vector<double> lat, lng, height;
};
// The height starts at 500 m, peaks at 700 m in row 100 and ends at 403 m in row 199. Rows 50 and
// 120 lie at 600 and 640 m.
Ride makeRide()
{
    Ride ride;
    double lat = 46.5, height = 500;
    for (int i = 0; i < 200; ++i) {
        ride.lat.push_back(lat);
        ride.lng.push_back(8.0 + 0.00002 * (i % 7));
        ride.height.push_back(height);
        // Steps run 5, 6, 7, 8, 9 m and repeat, so five rows cover 35 m; 111200 is about the
        // metres in a degree of latitude.
        lat += (5 + i % 5) / 111200.0;
        height += i < 100 ? 2 : -3;
    }
    return ride;
}

// Loads the made-up ride into a window, plays the mouse on its chart and asks the map page by
// script what it drew. Tests start with openRide(), since the helpers use the window it opens.
class StretchTest : public WindowTest {
protected:
    TForm1& openRide()
    {
        TForm1& w = openWindow();
        tiles = std::make_unique<LocalTiles>(w.FMapBridge->tileSource()->downloader());
        const QString path = m_dir.filePath(QStringLiteral("north.kml"));
        std::ofstream kml(path.toStdString());
        // The default of 6 digits would write 46.50004 as 46.5 and drop neighbouring points onto
        // each other; 10 digits keep about a millimetre.
        kml.precision(10);
        kml << "<kml><Placemark><LineString><coordinates>";
        for (std::size_t i = 0; i < ride.lat.size(); ++i)
            kml << ride.lng[i] << ',' << ride.lat[i] << ',' << ride.height[i] << ' ';
        kml << "</coordinates></LineString></Placemark></kml>";
        // Flushes the text to disk before the window reads the file.
        kml.close();
        loadingPage(w.FMapBridge, [&] { w.openTrackFile(path); });
        // The page builds its route after the load, and the scripts of the tests need it.
        EXPECT_TRUE(QTest::qWaitFor([&] { return js(QStringLiteral("routeLine !== null")).toBool(); }, 10000));
        return w;
    }

    void TearDown() override
    {
        // The tiles were built on the window's downloader, so they go before the base class
        // destroys the window.
        tiles.reset();
        WindowTest::TearDown();
    }

    QVariant js(const QString& script) { return evaluate(window->WebBrowser1->page(), script); }

    // Sends one mouse event at the chart's middle height, above the given row. A move names no
    // button as its cause and tells only through `held` what is down, as Qt does for real moves.
    void mouse(QEvent::Type type, int row, Qt::MouseButtons held)
    {
        HeightChart& chart = *window->BasicChart;
        const QPoint at(qRound(chart.xAxis->coordToPixel(row)), chart.plottingRect().center().y());
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(at), QPointF(chart.mapToGlobal(at)), button, held, Qt::NoModifier);
        QApplication::sendEvent(&chart, &event);
        // Delivers calls queued for the chart now, so that the next event or check sees their
        // effect.
        QCoreApplication::sendPostedEvents(&chart, QEvent::MetaCall);
    }

    // Moves in four steps of whole rows: from 120 to 50 the pointer passes 103, 85 and 68 before
    // it arrives.
    void drag(int from, int to)
    {
        mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
        for (int step = 1; step <= 4; ++step)
            mouse(QEvent::MouseMove, from + (to - from) * step / 4, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
    }

    // Whether the stretch's canvas has a pixel of its colour within two of tuple i.
    bool litAt(int i)
    {
        // Coordinates lie in pairs, so tuple i is at 2i and 2i + 1. The layer point is made
        // relative to the canvas and scaled by `ratio`, since a canvas can hold more pixels than
        // it takes up on the page. The block of 5 by 5 pixels allows for rounding, and the alpha
        // limit leaves out faint edges.
        return js(QStringLiteral(R"((function () {
          if (!stretchLine) return false;
          var canvas = stretchLine._canvas, ctx = canvas.getContext('2d'), ratio = canvas.width / canvas.offsetWidth;
          var at = map.latLngToLayerPoint([routeData.coords[2 * %1], routeData.coords[2 * %1 + 1]]).subtract(L.DomUtil.getPosition(canvas));
          var pixels = ctx.getImageData(Math.round(ratio * at.x) - 2, Math.round(ratio * at.y) - 2, 5, 5).data;
          for (var k = 0; k < pixels.length; k += 4)
            if (pixels[k + 3] > 200 && pixels[k] === 0x00 && pixels[k + 1] === 0x50 && pixels[k + 2] === 0xFF) return true;
          return false;
        })())").arg(i)).toBool();
    }

    const Ride ride = makeRide();
    std::unique_ptr<LocalTiles> tiles;
    QTemporaryDir m_dir;
};

TEST_F(StretchTest, ADragAcrossTheChartShadesTheStretchLightsItOnTheMapAndGivesItsFigures)
{
    TForm1& w = openRide();
    // Puts the middle of the stretch in view, without animation so that the map is in place at
    // once.
    js(QStringLiteral("map.setView([46.5056, 8.0001], 15, {animate: false})"));
    // Dragged backwards on purpose: the rows must still come out as 50 to 120.
    drag(120, 50);
    EXPECT_EQ(w.BasicChart->shadedRows(), (std::pair{50, 120}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.StretchPanel->isVisible(); }, 5000));

    // The same figures summed here over points 50..120: the length, the
    // rises above the resolution, the heights, and the 5 m step filter.
    double length = 0, accum = 0, ascent = 0, descent = 0, low = HUGE_VAL, high = 0, reference = ride.height[50];
    for (int i = 50; i <= 120; ++i) {
        low = std::min(low, ride.height[i]);
        high = std::max(high, ride.height[i]);
        // The reference moves only when the height is 5 m or more away from it. Climbing 2 m a row
        // it moves every third row, from 600 to 696 m at row 98; the top at 700 m is too close to
        // count. Row 103 at 691 m is the first fall. The sums are 96 m up and 53 m down, while the
        // plain rises add up to 100 m.
        if (ride.height[i] - reference >= 5)
            ascent += ride.height[i] - std::exchange(reference, ride.height[i]);
        else if (reference - ride.height[i] >= 5)
            descent += std::exchange(reference, ride.height[i]) - ride.height[i];
        // 71 points have 70 legs: the one leading into row 50 lies outside the stretch.
        if (i == 50)
            continue;
        double metres = 0;
        GeographicLib::Geodesic::WGS84().Inverse(ride.lat[i - 1], ride.lng[i - 1], ride.lat[i], ride.lng[i], metres);
        length += metres;
        accum += std::max(0.0, ride.height[i] - ride.height[i - 1]);
    }
    const QStringList lines = w.StretchPanel->text().split(u'\n');
    ASSERT_GE(lines.size(), 4) << w.StretchPanel->text().toStdString();
    EXPECT_EQ(lines[0], "Stretch: rows 50–120, 71 points");
    EXPECT_EQ(lines[1], QStringLiteral("Length: %1 km, Accum: %2 m").arg(length / 1000, 0, 'f', 2).arg(accum, 0, 'f', 2));
    EXPECT_EQ(lines[2], QStringLiteral("Height: %1–%2 m").arg(low, 0, 'f', 2).arg(high, 0, 'f', 2));
    EXPECT_TRUE(lines.contains(QStringLiteral("Ascent: %1 m, descent: %2 m").arg(ascent, 0, 'f', 0).arg(descent, 0, 'f', 0)))
        << lines.join(" | ").toStdString();
    // After the top (row 100) the height falls 3 m a step of 5 to 9 m: the
    // steepest grade is a fall.
    EXPECT_TRUE(lines.last().startsWith(QStringLiteral("Grade: average %1 %, steepest -").arg(100 * (ascent - descent) / length, 0, 'f', 1)))
        << lines.last().toStdString();

    // On the map the stretch's colour lies along points 50..120 only.
    ASSERT_TRUE(QTest::qWaitFor([&] { return js(QStringLiteral("stretchLine !== null")).toBool(); }, 5000));
    EXPECT_EQ(js(QStringLiteral("JSON.stringify(stretchLine.options.range)")).toString(), "[50,120]");
    for (int i : {52, 70, 85, 100, 118})
        EXPECT_TRUE(QTest::qWaitFor([&] { return litAt(i); }, 3000)) << "point " << i << " unlit";
    // Row 45 is 35 m short of the stretch, far enough that the end of the line does not reach into
    // the block litAt() searches.
    for (int i : {40, 45, 125, 140})
        EXPECT_FALSE(litAt(i)) << "point " << i << " lit";

    // Escape ends it, on the chart and the map alike.
    QTest::keyClick(w.BasicChart, Qt::Key_Escape);
    EXPECT_EQ(w.BasicChart->shadedRows(), std::nullopt);
    EXPECT_FALSE(w.StretchPanel->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return js(QStringLiteral("stretchLine === null")).toBool(); }, 5000));

    // A click without a drag ends it too.
    drag(10, 30);
    EXPECT_EQ(w.BasicChart->shadedRows(), (std::pair{10, 30}));
    // Press and release on the same row with no move between them.
    mouse(QEvent::MouseButtonPress, 60, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, 60, Qt::NoButton);
    EXPECT_EQ(w.BasicChart->shadedRows(), std::nullopt);
}

TEST_F(StretchTest, AShiftClickOnASecondRowPicksTheRowsBetween)
{
    TForm1& w = openRide();
    // Scrolls first, because a click on a row outside the viewport would miss it.
    const auto click = [&](int row, Qt::KeyboardModifiers modifiers) {
        QTableView& table = *w.ListView1;
        table.scrollTo(table.model()->index(row, 0));
        QTest::mouseClick(table.viewport(), Qt::LeftButton, modifiers, table.visualRect(table.model()->index(row, 0)).center());
    };
    click(30, Qt::NoModifier);
    // The second click lies above the first, so the ends have to be swapped; 12 to 30 inclusive is
    // 19 points.
    click(12, Qt::ShiftModifier);
    EXPECT_EQ(w.BasicChart->shadedRows(), (std::pair{12, 30}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.StretchPanel->isVisible(); }, 5000));
    EXPECT_TRUE(w.StretchPanel->text().startsWith(QStringLiteral("Stretch: rows 12–30, 19 points")));
}

// While the crosshair follows the pointer, a drag moves the view instead.
TEST_F(StretchTest, WithCrossOnChartADragPicksNothing)
{
    TForm1& w = openRide();
    w.CheckBox2->click();
    drag(20, 80);
    EXPECT_EQ(w.BasicChart->shadedRows(), std::nullopt);
}

} // namespace
