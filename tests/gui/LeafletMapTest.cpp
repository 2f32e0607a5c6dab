#include "LocalTiles.h"
#include "MapBridge.h"
#include "MapScriptCalls.h"
#include "MapTestSupport.h"
#include "TileDownloader.h"
#include "TileSource.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <random>

namespace {

QString fixture(const char* name) { return QStringLiteral(VT_TEST_DATA "/") + QLatin1String(name); }

// The Leaflet page in the real browser, its tiles answered on this machine;
// the network probe answers `online` and rejected calls are recorded.
class LeafletMap : public testing::Test {
protected:
    LeafletMap()
    {
        bridge.setMap(vt::builtInMaps().front());
        bridge.setErrorReporter([this](const QString& message) { errors << message; });
        view.resize(800, 600);
        view.show();
    }

    void load(const LeafletPageAndRoute& leaflet)
    {
        QSignalSpy completed(&bridge, &vt::MapBridge::documentCompleted);
        QSignalSpy failed(&bridge, &vt::MapBridge::mapFailed);
        bridge.loadPage(leaflet.page, leaflet.route);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !completed.isEmpty() || !failed.isEmpty(); }, 30000))
            << "the page did not complete";
        ASSERT_TRUE(failed.isEmpty()) << failed.at(0).at(0).toString().toStdString();
        ASSERT_TRUE(QTest::qWaitFor([&] { return js(QStringLiteral("routeData !== null")).toBool(); }, 10000))
            << "the route did not arrive";
    }

    QVariant js(const QString& script) { return evaluate(view.page(), script); }
    QJsonValue json(const QString& script)
    {
        return QJsonDocument::fromJson("[" + js(QStringLiteral("JSON.stringify(%1)").arg(script)).toString().toUtf8() + "]")
            .array()
            .at(0);
    }

    // Waits until the page has asked for tiles of every host in `hosts` and
    // its tiles have drawn.
    void waitForTilesOf(const QRegularExpression& host)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !tiles.asked.filter(host).isEmpty(); }, 20000))
            << "no tile of " << host.pattern().toStdString() << "; asked: " << tiles.asked.join(' ').toStdString();
        ASSERT_TRUE(QTest::qWaitFor([&] { return js(QStringLiteral("document.querySelectorAll('img.leaflet-tile-loaded').length > 0")).toBool(); }, 20000));
    }

    // The line is on the screen where the route's points are: its middle,
    // full red, within a pixel (the browser may place a line half a pixel off).
    void expectRedAt(const char* point)
    {
        const QJsonArray at = json(QStringLiteral("(function(){var p=map.latLngToContainerPoint(%1);return [p.x,p.y];})()")
                                       .arg(QLatin1String(point)))
                                  .toArray();
        const QPoint pixel(qRound(at[0].toDouble()), qRound(at[1].toDouble()));
        const auto red = [&] {
            const QImage image = view.grab().toImage();
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy)
                    if (image.pixelColor(pixel + QPoint(dx, dy)) == QColor(Qt::red))
                        return true;
            return false;
        };
        EXPECT_TRUE(QTest::qWaitFor(red, 5000))
            << point << " is " << view.grab().toImage().pixelColor(pixel).name().toStdString();
    }

    bool online = true;
    QStringList errors;
    QTemporaryDir cache;
    QWebEngineView view;
    vt::MapBridge bridge{&view, [this] { return online; }, nullptr, cache.filePath(QStringLiteral("tiles.sqlite"))};
    LocalTiles tiles{bridge.tileSource()->downloader()};
};

QJsonArray vertex(double lat, double lng) { return QJsonArray{lat, lng}; }

// The points Leaflet holds, its parts one after the other.
const QString kRoutePoints = QStringLiteral(
    "[].concat.apply([], routeLine.getLatLngs()).map(function(p){return [p.lat,p.lng];})");
// Every point of the route as the page read it.
const QString kRouteData = QStringLiteral(
    "Array.from({length: routeData.coords.length / 2}, function(_, i){return [routeData.coords[2*i], routeData.coords[2*i+1]];})");

// Whether `drawn` is `route` with points left out, its first and last kept.
bool isSimplified(const QJsonArray& drawn, const QJsonArray& route)
{
    if (drawn.isEmpty() || drawn.first() != route.first() || drawn.last() != route.last())
        return false;
    qsizetype at = 0;
    for (const QJsonValue point : drawn) {
        while (at < route.size() && route[at] != point)
            ++at;
        if (at++ == route.size())
            return false;
    }
    return true;
}

TEST_F(LeafletMap, DrawsTheWholeRouteInRedFittedWithTheStartBubbleOnOpenStreetMap)
{
    load(leafletPageAndRouteOf(fixture("map-every-tuple.kml")));
    EXPECT_EQ(js(QStringLiteral("L.version")), "1.9.4");
    const QJsonArray route{vertex(47.37, 8.54), vertex(47.3701, 8.5401), vertex(47.3702, 8.5402),
        vertex(47.3703, 8.5403), vertex(47.3803, 8.5403), vertex(47.3804, 8.5404)};
    EXPECT_EQ(json(kRouteData), route);
    // Fitted, the page's simplification leaves out points that lie on the line;
    // up close every point is drawn.
    EXPECT_TRUE(isSimplified(json(kRoutePoints).toArray(), route)) << js(QStringLiteral("JSON.stringify(routeLine.getLatLngs())")).toString().toStdString();
    EXPECT_EQ(json(QStringLiteral("[routeLine.options.color, routeLine.options.weight, routeLine.options.opacity]")),
        (QJsonArray{"#FF0000", 3, 1}));
    EXPECT_EQ(js(QStringLiteral("routeLine.options.renderer === undefined && map.getRenderer(routeLine) instanceof L.Canvas")), true);
    EXPECT_EQ(js(QStringLiteral("routeLine instanceof RouteLayer")), true);
    EXPECT_EQ(js(QStringLiteral("map.getBounds().contains(routeLine.getBounds())")), true);
    js(QStringLiteral("map.setView([47.3702, 8.5402], 19, {animate: false})"));
    EXPECT_EQ(json(kRoutePoints), route);
    expectRedAt("[47.3701, 8.5401]");
    expectRedAt("[47.3702, 8.5402]");
    // Up close, a segment that crosses the whole view from outside it.
    js(QStringLiteral("map.setView([47.3753, 8.5403], 19, {animate: false})"));
    expectRedAt("[47.3753, 8.5403]");

    const QJsonArray start = json(QStringLiteral(
        "Array.from(document.querySelectorAll('.start-point')).map(function(e){return e.textContent;})")).toArray();
    EXPECT_EQ(start, QJsonArray{"Start Point"});
    EXPECT_EQ(json(QStringLiteral("(function(){var at;map.eachLayer(function(l){if(l.options.icon&&l.options.icon.options.className=='start-point')at=l.getLatLng();});return [at.lat,at.lng];})()")),
        vertex(47.37, 8.54));

    waitForTilesOf(QRegularExpression(QStringLiteral("^https://tile\\.openstreetmap\\.org/\\d+/\\d+/\\d+\\.png$")));
    EXPECT_EQ(tiles.hostsAsked(), QStringList{QStringLiteral("tile.openstreetmap.org")});
    EXPECT_TRUE(js(QStringLiteral("document.querySelector('.leaflet-control-attribution').textContent"))
                    .toString()
                    .contains(QStringLiteral("\u00a9 OpenStreetMap contributors")));
    // The tiles went into the cache file given.
    EXPECT_TRUE(QFileInfo::exists(cache.filePath(QStringLiteral("tiles.sqlite"))));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// A ride that turns all the time over some 100 km, so that its levels hold
// many chunks and a view up close holds only a few of them.
QString writeWanderingRide(const QTemporaryDir& dir)
{
    const QString path = dir.filePath(QStringLiteral("wandering.kml"));
    std::ofstream kml(path.toStdString());
    kml << "<kml><Placemark><LineString><coordinates>";
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> step(3.0, 8.0), turn(-0.25, 0.25);
    double lat = 46.5, lng = 8.0, heading = 0.3;
    char tuple[64];
    for (int i = 0; i < 20000; ++i) {
        std::snprintf(tuple, sizeof tuple, "%.7f,%.7f,500 ", lng, lat);
        kml << tuple;
        heading += turn(random);
        lat += step(random) * std::cos(heading) / 111320.0;
        lng += step(random) * std::sin(heading) / 76500.0;
    }
    kml << "</coordinates></LineString></Placemark></kml>";
    return path;
}

// Every route point in the view, whether it is drawn: the number of points
// in the view and of those with no drawn pixel within two (the levels keep
// the line within two pixels of every point).
const QString kUndrawnPoints = QStringLiteral(R"(
(function () {
  var canvas = routeLine.getPane().querySelector('canvas');
  var size = map.getSize(), coords = routeData.coords, area = {min: L.DomUtil.getPosition(canvas)};
  var width = canvas.width, pixels = canvas.getContext('2d').getImageData(0, 0, width, canvas.height).data;
  var seen = 0, undrawn = 0;
  for (var i = 0; i < coords.length / 2; i++) {
    var at = map.latLngToLayerPoint([coords[2 * i], coords[2 * i + 1]]), shown = map.layerPointToContainerPoint(at);
    if (shown.x < 3 || shown.y < 3 || shown.x > size.x - 3 || shown.y > size.y - 3) continue;
    seen++;
    var x = at.x - area.min.x, y = at.y - area.min.y, drawn = false;
    for (var dx = -2; dx <= 2; dx++)
      for (var dy = -2; dy <= 2; dy++)
        drawn = drawn || pixels[4 * ((y + dy) * width + x + dx) + 3] > 0;
    if (!drawn) undrawn++;
  }
  return [seen, undrawn];
})())");

TEST_F(LeafletMap, EveryPointInTheViewIsDrawnAtEveryZoomAndAfterPans)
{
    // No tiles: the canvas is all there is to read.
    online = false;
    QTemporaryDir dir;
    load(leafletPageAndRouteOf(writeWanderingRide(dir)));
    const double fitted = js(QStringLiteral("map.getZoom()")).toDouble();
    // Up close, around the ride's middle point.
    js(QStringLiteral("window.start = L.latLng(routeData.coords[20000], routeData.coords[20001]); true"));
    for (const int closer : {0, 2, 4, 6, 7}) {
        js(QStringLiteral("map.setView(start, %1, {animate: false}); true").arg(fitted + closer));
        int seen = 0;
        for (const char* step : {"[0, 0]", "[300, 0]", "[0, 300]", "[-300, 200]", "[250, -250]"}) {
            js(QStringLiteral("for (var pan = 0; pan < 3; pan++) map.panBy(%1, {animate: false}); true").arg(QLatin1String(step)));
            const QJsonArray found = json(kUndrawnPoints).toArray();
            EXPECT_EQ(found[1].toInt(), 0) << "zoom " << fitted + closer << ", three pans of " << step << ": undrawn of "
                                           << found[0].toInt();
            seen += found[0].toInt();
        }
        EXPECT_GT(seen, 0) << "the views at zoom " << fitted + closer << " missed the route";
    }
}

// Should Leaflet place points otherwise than the route's layer, Leaflet's own
// line draws the route, where Leaflet places its points.
TEST_F(LeafletMap, WhereLeafletPlacesPointsOtherwiseItsOwnLineDrawsTheRoute)
{
    QWebEngineScript shift;
    shift.setSourceCode(QStringLiteral(R"(document.addEventListener('DOMContentLoaded', function () {
  var place = L.Map.prototype.latLngToLayerPoint;
  L.Map.prototype.latLngToLayerPoint = function (at) { return place.call(this, at).add([2, 1]); };
});)"));
    shift.setInjectionPoint(QWebEngineScript::DocumentCreation);
    shift.setWorldId(QWebEngineScript::MainWorld);
    view.page()->scripts().insert(shift);
    online = false;
    load(leafletPageAndRouteOf(fixture("map-every-tuple.kml")));
    EXPECT_EQ(js(QStringLiteral("routeLine instanceof L.Polyline")), true);
    EXPECT_EQ(json(QStringLiteral("[routeLine.options.color, routeLine.options.weight, routeLine.options.opacity]")),
        (QJsonArray{"#FF0000", 3, 1}));
    EXPECT_EQ(json(kRoutePoints), json(kRouteData));
    js(QStringLiteral("map.setView([47.3702, 8.5402], 19, {animate: false})"));
    expectRedAt("[47.3701, 8.5401]");
    expectRedAt("[47.3702, 8.5402]");
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// During a zoom's animation the line drawn before is scaled onto the place
// its points have when the zoom ends.
TEST_F(LeafletMap, AZoomAnimationCarriesTheDrawnLineToItsNewPlace)
{
    online = false;
    load(leafletPageAndRouteOf(fixture("map-every-tuple.kml")));
    js(QStringLiteral(R"(window.carried = null;
(function () {
  var canvas = routeLine.getPane().querySelector('canvas'), at = L.latLng(47.3753, 8.5403);
  var drawn = map.latLngToLayerPoint(at).subtract(L.DomUtil.getPosition(canvas));
  map.once('zoomanim', function () {
    var t = canvas.style.transform.match(/translate3d\(([-\d.]+)px, ([-\d.]+)px.*scale\(([\d.]+)\)/);
    carried = {scale: Number(t[3]), shown: [Number(t[1]) + t[3] * drawn.x, Number(t[2]) + t[3] * drawn.y]};
  });
  map.once('zoomend', function () { var p = map.latLngToLayerPoint(at); carried.after = [p.x, p.y]; });
  map.setZoom(map.getZoom() + 1);
})();
true)"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return js(QStringLiteral("carried !== null && 'after' in carried")).toBool(); }, 10000));
    const QJsonObject carried = json(QStringLiteral("carried")).toObject();
    EXPECT_EQ(carried["scale"].toDouble(), 2);
    for (const int axis : {0, 1})
        EXPECT_NEAR(carried["shown"][axis].toDouble(), carried["after"][axis].toDouble(), 1) << axis;
    expectRedAt("[47.3753, 8.5403]");
}

// The rider drags the map with the mouse, then makes the window larger:
// each time the line is drawn anew around the view.
TEST_F(LeafletMap, AfterADragOrAResizeTheLineIsDrawnAroundTheNewView)
{
    online = false;
    load(leafletPageAndRouteOf(fixture("map-every-tuple.kml")));
    const QString canvasAt = QStringLiteral(
        "(function(){var c=routeLine.getPane().querySelector('canvas'),p=L.DomUtil.getPosition(c),"
        "w=map.containerPointToLayerPoint(map.getSize().multiplyBy(-0.1)).round();return [p.x,p.y,w.x,w.y];})()");
    QWidget* input = view.focusProxy();
    const QJsonValue before = json(QStringLiteral("[map.getCenter().lat, map.getCenter().lng]"));
    QTest::mousePress(input, Qt::LeftButton, {}, QPoint(400, 300));
    for (int step = 1; step <= 10; ++step) {
        QTest::mouseMove(input, QPoint(400 + 25 * step, 300 + 15 * step));
        QTest::qWait(20);
    }
    QTest::mouseRelease(input, Qt::LeftButton, {}, QPoint(650, 450));
    ASSERT_TRUE(QTest::qWaitFor([&] { return json(QStringLiteral("[map.getCenter().lat, map.getCenter().lng]")) != before; }, 5000));
    // The drag may glide on for a moment after the release.
    const auto drawnAtView = [&] {
        const QJsonArray at = json(canvasAt).toArray();
        return at[0] == at[2] && at[1] == at[3];
    };
    EXPECT_TRUE(QTest::qWaitFor(drawnAtView, 5000));
    expectRedAt("[47.3753, 8.5403]");

    view.resize(1000, 700);
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return js(QStringLiteral("routeLine.getPane().querySelector('canvas').width === Math.round(1.2 * map.getSize().x)"
                                 " && map.getSize().x === 1000")).toBool() && drawnAtView();
    }, 5000));
    expectRedAt("[47.3753, 8.5403]");
}

TEST_F(LeafletMap, TheRouteReachesThePageAsTheNumbersTheFileSpells)
{
    load(leafletPageAndRouteOf(fixture("map-leading-zeros.kml")));
    EXPECT_EQ(json(kRouteData), (QJsonArray{vertex(47.371, 8.541), vertex(47.3701, 8.54), vertex(0.5, -5.1), vertex(0, 404)}));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(LeafletMap, RowCallsPanWithoutZoomingAndMoveTheHeightBox)
{
    load(leafletPageAndRouteOf(fixture("map-every-tuple.kml")));
    js(QStringLiteral("map.setZoom(12, {animate: false})"));
    for (const auto& [lat, lng, hight] : {std::tuple{"47.3703", "8.5403", "1234,50"}, std::tuple{"047.3804", "8.5404", "412"}}) {
        for (const QString& call : vt::showRowCalls(lat, lng, QString::fromLatin1(hight)))
            bridge.runScript(call);
        const double la = QString::fromLatin1(lat).toDouble(), ln = QString::fromLatin1(lng).toDouble();
        // The map pans by whole pixels: the point is within a pixel of the centre.
        EXPECT_EQ(js(QStringLiteral("map.latLngToContainerPoint([%1, %2]).distanceTo(map.getSize().divideBy(2)) <= 1")
                         .arg(la, 0, 'g', 10)
                         .arg(ln, 0, 'g', 10)),
            true)
            << lat;
        EXPECT_EQ(js(QStringLiteral("map.getZoom()")), 12);
        EXPECT_EQ(json(QStringLiteral("Array.from(document.querySelectorAll('.infobox')).map(function(e){return e.textContent;})")),
            QJsonArray{hight});
        EXPECT_EQ(json(QStringLiteral("[infobox.getLatLng().lat, infobox.getLatLng().lng]")), vertex(la, ln));
    }
    bridge.runScript(vt::clearInfoboxCall());
    EXPECT_EQ(js(QStringLiteral("document.querySelectorAll('.infobox').length")), 0);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// A view fitted to the route stays fitted when the pane changes its size (the
// window resized); once the rider moved the map, a resize leaves it be.
TEST_F(LeafletMap, TheFittedRouteIsFittedAgainAfterAResize)
{
    load(leafletPageAndRouteOf(fixture("map-every-tuple.kml")));
    const QString fitted = QStringLiteral("map.getBounds().contains(routeLine.getBounds())");
    const QString zoom = QStringLiteral("map.getZoom()");
    const int bigZoom = js(zoom).toInt();
    view.resize(160, 120);
    ASSERT_TRUE(QTest::qWaitFor([&] { return js(zoom).toInt() < bigZoom; }, 5000)) << "no refit after shrinking";
    EXPECT_EQ(js(fitted), true);
    view.resize(800, 600);
    ASSERT_TRUE(QTest::qWaitFor([&] { return js(zoom).toInt() == bigZoom; }, 5000)) << "no refit after growing";
    EXPECT_EQ(js(fitted), true);

    for (const QString& call : vt::showRowCalls("47.3804", "8.5404", QStringLiteral("412")))
        bridge.runScript(call);
    js(QStringLiteral("map.setZoom(18, {animate: false})"));
    view.resize(400, 300);
    QTest::qWait(500);
    EXPECT_EQ(js(zoom), 18);
}

TEST_F(LeafletMap, BicyclingAsksForTheOverlayAndTheBoxesWithoutCounterpartDoNothing)
{
    load(leafletPageAndRouteOf(fixture("map-every-tuple.kml")));
    waitForTilesOf(QRegularExpression(QStringLiteral("openstreetmap")));
    for (vt::MapLayer layer : {vt::MapLayer::Traffic, vt::MapLayer::Transit, vt::MapLayer::StreetView}) {
        bridge.switchLayer(layer, true);
        bridge.switchLayer(layer, false);
    }
    const int layers = js(QStringLiteral("(function(){var n=0;map.eachLayer(function(){n++;});return n;})()")).toInt();
    EXPECT_EQ(js(QStringLiteral("cyclingLayer")), QVariant());

    bridge.switchLayer(vt::MapLayer::Bicycling, true);
    waitForTilesOf(QRegularExpression(QStringLiteral("^https://tile\\.waymarkedtrails\\.org/cycling/\\d+/\\d+/\\d+\\.png$")));
    EXPECT_TRUE(js(QStringLiteral("document.querySelector('.leaflet-control-attribution').textContent"))
                    .toString()
                    .contains(QStringLiteral("waymarkedtrails.org")));
    bridge.switchLayer(vt::MapLayer::Bicycling, false);
    EXPECT_EQ(js(QStringLiteral("(function(){var n=0;map.eachLayer(function(){n++;});return n;})()")).toInt(), layers);
    EXPECT_EQ(tiles.hostsAsked(), (QStringList{QStringLiteral("tile.openstreetmap.org"), QStringLiteral("tile.waymarkedtrails.org")}));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(LeafletMap, EachBaseMapBringsItsTilesAndItsAttribution)
{
    load(leafletPageAndRouteOf(fixture("map-every-tuple.kml")));
    const struct {
        const vt::TileMap& map;
        const char* host;
        const char* attribution;
    } maps[] = {
        {vt::builtInMaps()[0], "^https://tile\\.openstreetmap\\.org/\\d+/\\d+/\\d+\\.png$", "OpenStreetMap contributors"},
        {vt::builtInMaps()[1], "^https://[abc]\\.tile-cyclosm\\.openstreetmap\\.fr/cyclosm/\\d+/\\d+/\\d+\\.png$", "CyclOSM"},
        {vt::builtInMaps()[2], "^https://[abc]\\.tile\\.opentopomap\\.org/\\d+/\\d+/\\d+\\.png$", "OpenTopoMap"},
    };
    // The page opens on the first; a map shown before would come from the cache.
    for (const auto& m : maps) {
        if (&m != maps) {
            // The last map's tiles still on their way would be counted for the next.
            EXPECT_TRUE(QTest::qWaitFor([&] {
                return js(QStringLiteral("document.querySelectorAll('img.leaflet-tile:not(.leaflet-tile-loaded)').length === 0")).toBool();
            }, 20000));
            tiles.asked.clear();
            bridge.setMap(m.map);
        }
        waitForTilesOf(QRegularExpression(QLatin1String(m.host)));
        EXPECT_EQ(tiles.asked.filter(QRegularExpression(QLatin1String(m.host))).size(), tiles.asked.size())
            << m.host << ": " << tiles.asked.join(u' ').toStdString();
        const QString attribution = js(QStringLiteral("document.querySelector('.leaflet-control-attribution').textContent")).toString();
        EXPECT_TRUE(attribution.contains(QLatin1String(m.attribution))) << attribution.toStdString();
        EXPECT_EQ(js(QStringLiteral("(function(){var n=0;map.eachLayer(function(l){if(l instanceof L.TileLayer)n++;});return n;})()")), 1);
    }
}

TEST_F(LeafletMap, OfflineWithNothingSeenTheRouteIsDrawnOnAnEmptyBackgroundWithoutAskingForTiles)
{
    online = false;
    QSignalSpy problems(&bridge, &vt::MapBridge::tileProblem);
    load(leafletPageAndRouteOf(fixture("track-two-tuples.kml")));
    EXPECT_EQ(json(kRoutePoints), (QJsonArray{vertex(32.08, 34.78), vertex(32.081, 34.781)}));
    bridge.setMap(vt::builtInMaps()[1]);
    bridge.switchLayer(vt::MapLayer::Bicycling, true);
    for (const QString& call : vt::showRowCalls("32.081", "34.781", QStringLiteral("7")))
        bridge.runScript(call);
    EXPECT_EQ(js(QStringLiteral("document.querySelector('.infobox').textContent")), "7");
    QTest::qWait(500);
    EXPECT_EQ(js(QStringLiteral("document.querySelectorAll('.leaflet-tile-loaded').length")), 0);
    EXPECT_TRUE(tiles.asked.isEmpty()) << tiles.asked.join(' ').toStdString();
    ASSERT_EQ(problems.size(), 1);
    EXPECT_EQ(problems.at(0).at(1).toInt(), 0); // offline
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// The page's tile images: how many are shown, and whether any is still coming.
const QString kTilesShown = QStringLiteral("document.querySelectorAll('img.leaflet-tile-loaded').length");
const QString kTilesComing = QStringLiteral("document.querySelectorAll('img.leaflet-tile:not(.leaflet-tile-loaded)').length");

TEST_F(LeafletMap, OfflineAfterABrowseTheTilesSeenBeforeAreShown)
{
    // Tiles the server wants asked for again at once: offline they are stale.
    tiles.answer = [this](const LocalTiles::Request& request) {
        LocalTiles::Answer a = tiles.tileAnswer(request);
        a.headers << std::pair{QByteArray("Cache-Control"), QByteArray("max-age=0")};
        return a;
    };
    const LeafletPageAndRoute ride = leafletPageAndRouteOf(fixture("map-every-tuple.kml"));
    load(ride);
    waitForTilesOf(QRegularExpression(QStringLiteral("openstreetmap")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return js(kTilesComing).toInt() == 0; }, 20000));
    const qsizetype asked = tiles.asked.size();

    // The next start, offline: a browser of its own on the same cache file.
    QWebEngineView again;
    again.resize(800, 600);
    again.show();
    vt::MapBridge offline{&again, [] { return false; }, nullptr, cache.filePath(QStringLiteral("tiles.sqlite"))};
    offline.setMap(vt::builtInMaps().front());
    LocalTiles nowhere{offline.tileSource()->downloader()};
    QSignalSpy problems(&offline, &vt::MapBridge::tileProblem);
    loadingPage(&offline, [&] { offline.loadPage(ride.page, ride.route); });
    const auto pageOf = [&](const QString& script) { return evaluate(again.page(), script); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return pageOf(kTilesShown).toInt() > 0 && pageOf(kTilesComing).toInt() == 0; }, 20000));
    EXPECT_EQ(tiles.asked.size(), asked);
    EXPECT_TRUE(nowhere.asked.isEmpty());
    // On the screen, away from the route and the controls: the tiles' colour.
    const QColor expected = LocalTiles::tileColour(QStringLiteral("tile.openstreetmap.org"));
    const auto tileColoured = [&] {
        const QImage image = again.grab().toImage();
        int matching = 0;
        for (const QPoint at : {QPoint(700, 80), QPoint(740, 300), QPoint(100, 500)}) {
            const QColor c = image.pixelColor(at);
            matching += std::abs(c.red() - expected.red()) <= 2 && std::abs(c.green() - expected.green()) <= 2
                && std::abs(c.blue() - expected.blue()) <= 2;
        }
        return matching >= 2;
    };
    EXPECT_TRUE(QTest::qWaitFor(tileColoured, 5000)) << again.grab().toImage().pixelColor(700, 80).name().toStdString()
                                                     << " for " << expected.name().toStdString();
    ASSERT_FALSE(problems.isEmpty());
    EXPECT_EQ(problems.at(0).at(1).toInt(), 0); // offline

    // Where nothing was seen, the empty background.
    pageOf(QStringLiteral("map.setView([-33.9, 18.4], 12, {animate: false}); true"));
    QTest::qWait(500);
    EXPECT_EQ(pageOf(QStringLiteral("Array.from(document.querySelectorAll('img.leaflet-tile-loaded'))"
                                    ".filter(function(i){return i.src.indexOf('/12/') > 0;}).length")),
        0);
    EXPECT_TRUE(nowhere.asked.isEmpty());
}

// Leaflet asks for the tiles the view shows, and keeps a ring of one tile
// around them at most: no prefetch beyond it.
TEST_F(LeafletMap, TheTilesAskedForAreTheViewsAndOneRingAround)
{
    load(leafletPageAndRouteOf(fixture("map-every-tuple.kml")));
    waitForTilesOf(QRegularExpression(QStringLiteral("openstreetmap")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return js(kTilesComing).toInt() == 0; }, 20000));
    const QJsonArray range = json(QStringLiteral(
        "(function(){var b=map.getPixelBounds(),z=map.getZoom();"
        "return [z,Math.floor(b.min.x/256),Math.floor(b.min.y/256),Math.floor(b.max.x/256),Math.floor(b.max.y/256)];})()")).toArray();
    const int z = range[0].toInt();
    for (const QString& address : tiles.asked) {
        const QStringList part = QUrl(address).path().split(u'/', Qt::SkipEmptyParts);
        ASSERT_EQ(part.size(), 3) << address.toStdString();
        const int x = part[1].toInt(), y = part[2].section(u'.', 0, 0).toInt();
        if (part[0].toInt() != z)
            continue;
        EXPECT_TRUE(x >= range[1].toInt() - 1 && x <= range[3].toInt() + 1 && y >= range[2].toInt() - 1 && y <= range[4].toInt() + 1)
            << address.toStdString();
    }
}

TEST_F(LeafletMap, NoRequestLeavesForAnyOtherHost)
{
    load(leafletPageAndRouteOf(fixture("map-every-tuple.kml")));
    waitForTilesOf(QRegularExpression(QStringLiteral("openstreetmap")));
    // The page itself reaches no tile server, not even the chosen map's: its
    // tiles come through the program.
    js(QStringLiteral("window.outcome = {};"
                      "['https://a.tile.opentopomap.org/1/1/1.png', 'https://example.org/', 'http://tile.openstreetmap.org/1/1/1.png',"
                      " 'https://tile.openstreetmap.org/1/1/1.png']"
                      ".forEach(function(u){var i=new Image();i.onload=function(){outcome[u]='loaded'};"
                      "i.onerror=function(){outcome[u]='refused'};i.src=u;}); true"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return json(QStringLiteral("Object.keys(outcome).length")).toInt() == 4; }, 10000));
    for (const QJsonValue outcome : json(QStringLiteral("Object.values(outcome)")).toArray())
        EXPECT_EQ(outcome, "refused");
    EXPECT_EQ(tiles.hostsAsked(), QStringList{QStringLiteral("tile.openstreetmap.org")});
}

} // namespace
