// Pointing at the route on the map: a click near it moves the current point
// to the nearest point with a row, as a click on that row would.
#include "WindowTest.h"

#include "CurrentPoint.h"
#include "HeightChart.h"
#include "LocalTiles.h"
#include "TileDownloader.h"
#include "TileSource.h"
#include "MapBridge.h"
#include "MapTestSupport.h"
#include "PanelStatusBar.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QTableView>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {

// map-every-tuple.kml: rows 0, 1 and 2 are its tuples 0, 4 and 5; the three
// between the first two have no height. Its long segment runs north from
// (47.3703, 8.5403) to (47.3803, 8.5403).
class MapPointerTest : public WindowTest {
protected:
    TForm1& openMapWindow()
    {
        TForm1& w = openWindow();
        tiles = std::make_unique<LocalTiles>(w.FMapBridge->tileSource()->downloader());
        w.FMapBridge->setErrorReporter([this](const QString& message) { mapErrors << message; });
        return w;
    }

    void TearDown() override
    {
        tiles.reset();
        server.reset();
        WindowTest::TearDown();
    }

    QVariant js(const QString& script) { return evaluate(window->WebBrowser1->page(), script); }
    QJsonValue json(const QString& script)
    {
        return QJsonDocument::fromJson("[" + js(QStringLiteral("JSON.stringify(%1)").arg(script)).toString().toUtf8() + "]")
            .array()
            .at(0);
    }

    QPoint pixelOf(double lat, double lng)
    {
        const QJsonArray at = json(QStringLiteral("(function(){var p=map.latLngToContainerPoint([%1,%2]);return [p.x,p.y];})()")
                                       .arg(lat, 0, 'g', 10)
                                       .arg(lng, 0, 'g', 10))
                                  .toArray();
        return QPoint(qRound(at[0].toDouble()), qRound(at[1].toDouble()));
    }

    int selectedRow() const
    {
        const QModelIndexList rows = window->ListView1->selectionModel()->selectedRows();
        return rows.size() == 1 ? rows[0].row() : -1;
    }

    // Everything that follows a click on row `row` of map-every-tuple.kml.
    void expectShown(int row, const char* lat, const char* lng, const char* hight)
    {
        TForm1& w = *window;
        EXPECT_EQ(selectedRow(), row);
        EXPECT_EQ(w.FCurrentPoint->row(), row);
        EXPECT_EQ(w.BasicChart->crossX(), w.BasicChart->rowPixel(row).x());
        EXPECT_EQ(w.Label13->text(), hight);
        EXPECT_EQ(w.StatusBar1->panelText(0), QStringLiteral("Lat: ") + lat);
        EXPECT_EQ(w.StatusBar1->panelText(1), QStringLiteral("Lng: ") + lng);
    }

    std::unique_ptr<LocalTiles> tiles;
    std::unique_ptr<FakeMapsServer> server;
    QStringList mapErrors;
};

TEST_F(MapPointerTest, OnTheLeafletMapAClickBesideTheRouteTakesTheNearestRowAndOneAwayNothing)
{
    TForm1& w = openMapWindow();
    loadingPage(w.FMapBridge, [&] { w.openTrackFile(fixture("map-every-tuple.kml")); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return js(QStringLiteral("routeLine !== null")).toBool(); }, 10000));
    js(QStringLiteral("map.setView([47.3760, 8.5403], 16, {animate: false})"));
    QWidget* input = w.WebBrowser1->focusProxy();

    // Six pixels beside the long segment, near its north end: its nearest
    // point with a row is that end.
    const QPoint beside = pixelOf(47.3790, 8.5403) + QPoint(6, 0);
    QTest::mouseMove(input, beside);
    ASSERT_TRUE(QTest::qWaitFor([&] { return js(QStringLiteral("landing !== null")).toBool(); }, 5000)) << "no ring where the click lands";
    EXPECT_EQ(json(QStringLiteral("[landing.getLatLng().lat, landing.getLatLng().lng]")), (QJsonArray{47.3803, 8.5403}));
    QTest::mouseClick(input, Qt::LeftButton, {}, beside);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.FCurrentPoint->row() == 1; }, 5000));
    expectShown(1, "47.3803", "8.5403", "410.00");
    ASSERT_TRUE(QTest::qWaitFor([&] { return js(QStringLiteral("!!infobox")).toBool(); }, 5000));
    EXPECT_EQ(json(QStringLiteral("[infobox.getLatLng().lat, infobox.getLatLng().lng, infobox.getElement().textContent]")),
        (QJsonArray{47.3803, 8.5403, "410.00"}));

    // Forty pixels away nothing lands: the ring goes and a click changes
    // nothing. Near the south end the points have no row; the first tuple's is nearest.
    QSignalSpy shown(w.FCurrentPoint, &vt::CurrentPoint::shown);
    const QPoint away = pixelOf(47.3790, 8.5403) + QPoint(40, 0);
    QTest::mouseMove(input, away);
    ASSERT_TRUE(QTest::qWaitFor([&] { return js(QStringLiteral("landing === null")).toBool(); }, 5000));
    QTest::mouseClick(input, Qt::LeftButton, {}, away);
    QTest::qWait(100); // a click too soon after the last is a double click
    // The clicked row's point was brought to the middle of the map.
    js(QStringLiteral("map.setView([47.3705, 8.5402], 16, {animate: false})"));
    const QPoint south = pixelOf(47.37025, 8.54025) + QPoint(0, 4);
    QTest::mouseClick(input, Qt::LeftButton, {}, south);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.FCurrentPoint->row() == 0; }, 5000));
    expectShown(0, "47.3700", "8.5400", "400.00");
    for (const QList<QVariant>& call : shown)
        EXPECT_EQ(call.at(0).toInt(), 0) << "the click away moved the point";
    EXPECT_TRUE(mapErrors.isEmpty()) << mapErrors.join('\n').toStdString();
}

// However fast the pointer moves, the page asks at most once a frame, and
// the ring lands where the last move points.
TEST_F(MapPointerTest, APointerSweepAsksAtMostOnceAFrame)
{
    TForm1& w = openMapWindow();
    loadingPage(w.FMapBridge, [&] { w.openTrackFile(fixture("map-every-tuple.kml")); });
    js(QStringLiteral("map.setView([47.3760, 8.5403], 16, {animate: false})"));
    js(QStringLiteral(R"(
      window.asked = 0; window.frames = 0;
      var open = XMLHttpRequest.prototype.open;
      XMLHttpRequest.prototype.open = function (method, url) {
        if (/^point\?/.test(url)) asked++;
        return open.apply(this, arguments);
      };
      (function count() { frames++; requestAnimationFrame(count); })();
      var sweep = 0, timer = setInterval(function () {
        for (var i = 0; i < 10; i++, sweep++)
          map.fire("mousemove", {latlng: L.latLng(47.3710 + 0.00004 * sweep, 8.54031)});
        if (sweep >= 200) clearInterval(timer);
      }, 2);
    )"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return js(QStringLiteral("sweep >= 200 && landing !== null && landing.getLatLng().lat === 47.3803")).toBool(); }, 5000))
        << json(QStringLiteral("[sweep, landing && landing.getLatLng().lat]")).toString().toStdString();
    QTest::qWait(200);
    const int asked = js(QStringLiteral("asked")).toInt(), frames = js(QStringLiteral("frames")).toInt();
    EXPECT_GE(asked, 1);
    EXPECT_LE(asked, frames);
    EXPECT_LT(asked, 200) << "every move asked";
}

TEST_F(MapPointerTest, OnTheGooglePageAClickNearTheRouteShowsItsNearestRowAndOneAwayNothing)
{
    useGoogleMaps();
    TForm1& w = openMapWindow();
    server = std::make_unique<FakeMapsServer>(w.WebBrowser1->page()->profile(), currentTestName());
    loadingPage(w.FMapBridge, [&] { w.openTrackFile(fixture("map-every-tuple.kml")); });
    EXPECT_EQ(json(QStringLiteral("fakeMaps.polylines[0].clickable")), false) << "the line would take the map's clicks";
    // The fake's map stays at zoom 13, where ten pixels are some 130 m here.
    const auto fire = [&](const char* event, double lat, double lng) {
        js(QStringLiteral("fakeMaps.fire(map, '%1', {latLng: new google.maps.LatLng(%2, %3)})")
               .arg(QLatin1String(event))
               .arg(lat, 0, 'g', 10)
               .arg(lng, 0, 'g', 10));
    };
    fire("mousemove", 47.3795, 8.5405);
    ASSERT_TRUE(QTest::qWaitFor([&] { return js(QStringLiteral("landing !== null")).toBool(); }, 5000));
    EXPECT_EQ(json(QStringLiteral("fakeMaps.markers[fakeMaps.markers.length - 1].position")), (QJsonArray{47.3803, 8.5403}));
    fire("mouseout", 47.3795, 8.5405);
    EXPECT_TRUE(QTest::qWaitFor([&] { return js(QStringLiteral("landing === null")).toBool(); }, 5000));

    QSignalSpy shown(w.FCurrentPoint, &vt::CurrentPoint::shown);
    fire("click", 47.3795, 8.5600); // 1.5 km east
    fire("click", 47.3795, 8.5405);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.FCurrentPoint->row() == 1; }, 5000));
    expectShown(1, "47.3803", "8.5403", "410.00");
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const QJsonArray overlays = json(QStringLiteral("fakeMaps.overlays")).toArray();
        return !overlays.isEmpty() && overlays.last().toObject()["open"].toBool();
    }, 5000));
    const QJsonObject box = json(QStringLiteral("fakeMaps.overlays")).toArray().last().toObject();
    EXPECT_EQ(box["content"], "410.00");
    EXPECT_EQ(box["position"], (QJsonArray{47.3803, 8.5403}));
    for (const QList<QVariant>& call : shown)
        EXPECT_EQ(call.at(0).toInt(), 1) << "the click away moved the point";
    EXPECT_TRUE(mapErrors.isEmpty()) << mapErrors.join('\n').toStdString();
}

} // namespace
