// The Leaflet page with a long ride in the real browser: the route drawn
// after the hand-over, and a pan and a zoom step with the route on screen.
// Tiles are answered on this machine, so the network does not count.
#include "LeafletPage.h"
#include "LocalTiles.h"
#include "MapBridge.h"
#include "MapBrowserSwitches.h"
#include "MapPageScheme.h"
#include "MapTemplate.h"
#include "RideGenerator.h"
#include "RouteData.h"
#include "Track.h"

#include <QApplication>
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
#include <vector>

namespace {

QVariant evaluate(QWebEnginePage* page, const QString& script)
{
    QVariant result;
    QEventLoop done;
    page->runJavaScript(script, [&](const QVariant& value) {
        result = value;
        done.quit();
    });
    done.exec();
    return result;
}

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
    vt::MapBridge bridge{&view, [] { return true; }, nullptr, cache.path()};
    LocalTiles tiles{&view, &bridge};
    LeafletPane()
    {
        bridge.setProvider(vt::MapProvider::OpenStreetMap);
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
    track.load(vt::bench::ridePath(points), 1.5, {false, true});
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
    vt::addMapBrowserSwitches();
    vt::registerMapPageScheme();
    LocalTiles::registerScheme();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
