// The Leaflet page with a long ride in the real browser: the route drawn
// after the hand-over, and a pan and a zoom step with the route on screen.
// Tiles are answered on this machine, so the network does not count.
#include "LeafletPage.h"
#include "LocalTiles.h"
#include "MapBridge.h"
#include "MapBrowserSwitches.h"
#include "MapPageScheme.h"
#include "MapTemplate.h"
#include "PageScript.h"
#include "RideGenerator.h"
#include "RouteData.h"
#include "TileCache.h"
#include "TileDownloader.h"
#include "TileSource.h"
#include "Track.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <limits>
#include <vector>

namespace {

using vt::bench::evaluate;

// Waits until the page has painted a frame after what ran before.
void waitForFrame(QWebEnginePage* page)
{
    evaluate(page, QStringLiteral("window.painted = false; requestAnimationFrame(function () {"
                                  " requestAnimationFrame(function () { window.painted = true; }); }); true"));
    while (!evaluate(page, QStringLiteral("window.painted")).toBool())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

double rendererMemoryMB(QWebEnginePage* page)
{
    std::ifstream status("/proc/" + std::to_string(page->renderProcessPid()) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

struct LeafletPane {
    QTemporaryDir cache;
    QWebEngineView view;
    vt::MapBridge bridge{&view, [] { return true; }, nullptr, cache.filePath(QStringLiteral("tiles.sqlite"))};
    LocalTiles tiles{bridge.tileSource()->downloader()};
    LeafletPane()
    {
        bridge.setMap(vt::builtInMaps().front());
        view.resize(1280, 800);
        view.show();
    }
    QWebEnginePage* page() { return view.page(); }
};

struct LeafletMap {
    std::string page;
    std::string route;
};

std::vector<vt::RoutePoint> routeOf(std::size_t points)
{
    vt::Track track;
    track.capture.FSection = 1;
    track.load(vt::bench::ridePath(points), 1.5, {false, true, false});
    return vt::routePoints(track.capture.FCoordText, track.analysis.pairs);
}

LeafletMap leafletMap(std::size_t points)
{
    const std::vector<vt::RoutePoint> route = routeOf(points);
    return {vt::assembleLeafletPage(vt::LoadMapTemplate(QString::fromLatin1(vt::kLeafletTemplateResource)), route),
        vt::routeData(route)};
}

// Hands the map to the page and waits until the page is ready, has its
// route and has painted it.
void showRoute(LeafletPane& pane, const LeafletMap& map)
{
    QEventLoop completed;
    QObject::connect(&pane.bridge, &vt::MapBridge::documentCompleted, &completed, &QEventLoop::quit);
    pane.bridge.loadPage(map.page, map.route);
    completed.exec();
    QDeadlineTimer patience(60'000);
    while (!evaluate(pane.page(), QStringLiteral("routeData !== null")).toBool()) {
        if (patience.hasExpired())
            qFatal("the page did not get its route");
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    waitForFrame(pane.page());
}

// The load's worker prepares the route's data from its points; not part of
// the hand-over below.
void BM_LeafletRouteData(benchmark::State& state)
{
    const std::vector<vt::RoutePoint> route = routeOf(std::size_t(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(vt::routeData(route));
}

// From loadPage until the page is ready and has painted the route.
void BM_LeafletRouteDrawn(benchmark::State& state)
{
    const LeafletMap map = leafletMap(std::size_t(state.range(0)));
    LeafletPane pane;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        showRoute(pane, map);
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
    state.counters["browser_MB"] = rendererMemoryMB(pane.page());
    state.counters["page_MB"] = double(map.page.size()) / 1e6;
    state.counters["route_MB"] = double(map.route.size()) / 1e6;
    state.counters["points_drawn"] = evaluate(pane.page(), QStringLiteral("[].concat.apply([], routeLine.getLatLngs()).length")).toDouble();
}

// One step with the route on screen: the step's own work and the frame
// that shows it.
void mapStep(benchmark::State& state, const QString& step, const QString& back)
{
    LeafletPane pane;
    showRoute(pane, leafletMap(std::size_t(state.range(0))));
    // A script that times the page's own work from inside, for a look at
    // where a step's time goes; its findings are printed after the steps.
    const QString probePath = qEnvironmentVariable("VT_BENCH_PAGE_PROBE");
    if (!probePath.isEmpty()) {
        QFile probe(probePath);
        if (!probe.open(QIODevice::ReadOnly))
            qFatal("cannot read %s", qPrintable(probePath));
        evaluate(pane.page(), QString::fromUtf8(probe.readAll()));
    }
    bool forth = true;
    std::vector<double> milliseconds;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        evaluate(pane.page(), (forth ? step : back) + QStringLiteral("; true"));
        waitForFrame(pane.page());
        milliseconds.push_back(double(clock.nsecsElapsed()) / 1e6);
        state.SetIterationTime(milliseconds.back() / 1e3);
        forth = !forth;
    }
    state.counters["browser_MB"] = rendererMemoryMB(pane.page());
    if (!probePath.isEmpty())
        qInfo("%s", qPrintable(evaluate(pane.page(), QStringLiteral("JSON.stringify(probe)")).toString()));
    // The first step also compiles the page's scripts for it; the median
    // is the step a user makes again and again.
    state.counters["first_ms"] = milliseconds.front();
    std::sort(milliseconds.begin(), milliseconds.end());
    state.counters["median_ms"] = milliseconds[milliseconds.size() / 2];
}

void BM_LeafletPanStep(benchmark::State& state)
{
    mapStep(state, QStringLiteral("map.panBy([200, 0], {animate: false})"),
        QStringLiteral("map.panBy([-200, 0], {animate: false})"));
}

void BM_LeafletZoomStep(benchmark::State& state)
{
    mapStep(state, QStringLiteral("map.zoomIn(1, {animate: false})"), QStringLiteral("map.zoomOut(1, {animate: false})"));
}

// A drag's move over the chart as the map sees it: the stretch of a
// quarter of the route becomes one of a half, and back.
void BM_LeafletStretchStep(benchmark::State& state)
{
    const QString quarter = QStringLiteral("routeData.coords.length / 2 / 4");
    mapStep(state, QStringLiteral("ShowStretch(Math.floor(%1), Math.floor(2 * %1))").arg(quarter),
        QStringLiteral("ShowStretch(Math.floor(%1), Math.floor(3 * %1))").arg(quarter));
}

// A step that changes nothing: the two frames' wait and the script round
// trips alone, the least any step can measure here.
void BM_LeafletIdleStep(benchmark::State& state)
{
    mapStep(state, QStringLiteral("true"), QStringLiteral("true"));
}

// The time a script of the page measured from its start until it set
// window.took (negative for a failure); the window's thread, which serves
// the page's schemes, is left idle meanwhile, as it is while a rider looks at
// the map.
double pageMilliseconds(QWebEnginePage* page, const QString& start)
{
    evaluate(page, QStringLiteral("window.took = null; (function(){var t = performance.now();"
                                  "function done(ok){ window.took = ok ? performance.now() - t : -1; }\n%1\n})(); true")
                       .arg(start));
    QVariant ms;
    do {
        QEventLoop idle;
        QTimer::singleShot(20, &idle, &QEventLoop::quit);
        idle.exec();
    } while ((ms = evaluate(page, QStringLiteral("window.took"))).isNull());
    if (ms.toDouble() < 0)
        qFatal("the page's request failed: %s", qPrintable(start));
    return ms.toDouble();
}

void reportMedian(benchmark::State& state, std::vector<double> milliseconds)
{
    std::sort(milliseconds.begin(), milliseconds.end());
    state.counters["median_ms"] = milliseconds[milliseconds.size() / 2];
}

// 2000 tiles of OpenStreetMap at zoom 18 (columns 0 to 1999 of row 100), fresh.
void seedTileCache(const QString& path)
{
    QImage image(256, 256, QImage::Format_RGB32);
    image.fill(QColor(0xf2, 0xef, 0xe9));
    QPainter painter(&image);
    for (int i = 0; i < 40; ++i)
        painter.drawLine(i * 7, 0, 255 - i * 5, 255);
    painter.end();
    QByteArray png;
    QBuffer out(&png);
    out.open(QIODevice::WriteOnly);
    image.save(&out, "PNG");
    vt::TileCache cache(path, 1LL << 30);
    for (int x = 0; x < 2000; ++x)
        cache.store({vt::builtInMaps().front().id, 18, x, 100}, {png, {}, {}, std::numeric_limits<qint64>::max()});
}

// The tile source's part of the above: the cache's look-up and its mark of use.
void BM_CachedTileFromSource(benchmark::State& state)
{
    LeafletPane pane;
    seedTileCache(pane.cache.filePath(QStringLiteral("tiles.sqlite")));
    vt::TileSource* source = pane.bridge.tileSource();
    source->showMaps({vt::builtInMaps().front()});
    QObject asker;
    int x = 0;
    for (auto _ : state) {
        bool found = false;
        source->tile({vt::builtInMaps().front().id, 18, x++ % 2000, 100}, &asker,
            [&](const std::optional<QByteArray>& tile) { found = tile.has_value(); });
        if (!found)
            qFatal("the cached tile was not found");
    }
}

// A tile in the cache, from the page's asking for it until its image has
// loaded: the tile scheme, the tile source and the cache's look-up.
void BM_CachedTileToPage(benchmark::State& state)
{
    LeafletPane pane;
    seedTileCache(pane.cache.filePath(QStringLiteral("tiles.sqlite")));
    showRoute(pane, leafletMap(10'000));
    std::vector<double> milliseconds;
    int x = 0;
    for (auto _ : state) {
        milliseconds.push_back(pageMilliseconds(pane.page(),
            QStringLiteral("var i = new Image(); i.onload = function(){ done(true); }; i.onerror = function(){ done(false); };"
                           "i.src = 'velotrace-tile://openstreetmap/18/%1/100';")
                .arg(x++ % 2000)));
        state.SetIterationTime(milliseconds.back() / 1e3);
    }
    reportMedian(state, milliseconds);
}

// The floor of the above: a small file of the page's own scheme (Leaflet's
// style sheet), which no cache stands behind.
void BM_PageSchemeFileToPage(benchmark::State& state)
{
    LeafletPane pane;
    showRoute(pane, leafletMap(10'000));
    std::vector<double> milliseconds;
    int n = 0;
    for (auto _ : state) {
        milliseconds.push_back(pageMilliseconds(pane.page(),
            QStringLiteral("var r = new XMLHttpRequest(); r.open('GET', 'leaflet.css?%1');"
                           "r.onload = function(){ done(r.status === 200); }; r.onerror = function(){ done(false); }; r.send();")
                .arg(n++)));
        state.SetIterationTime(milliseconds.back() / 1e3);
    }
    reportMedian(state, milliseconds);
}

BENCHMARK(BM_CachedTileFromSource)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CachedTileToPage)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageSchemeFileToPage)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LeafletRouteData)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LeafletRouteDrawn)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LeafletPanStep)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LeafletZoomStep)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LeafletStretchStep)->Arg(10'000)->Arg(1'000'000)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LeafletIdleStep)->Arg(10'000)->Arg(1'000'000)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    vt::addMapBrowserSwitches(vt::googleMapsOrigins());
    vt::registerMapPageScheme();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
