// Opening a ride in the window, from the Open command to the page handed to
// the browser: scan, analysis, table model, chart, summary, status bar, then
// one round of painting. Beside the time: the longest stretch the window's
// thread did not get back to its event loop, and the process's memory after
// the load (run one size per process to read it on its own).
#include "MapBrowserSwitches.h"
#include "MapPageScheme.h"
#include "NetworkProbe.h"
#include "PageScript.h"
#include "RideGenerator.h"
#include "TForm1.h"
#include "UserMessage.h"
#include "WindowBenchSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace {

using vt::bench::evaluate;

// The longest gap between two turns of the event loop while it lives.
class StallWatch {
public:
    StallWatch()
    {
        m_ticks.setInterval(kTickMs);
        QObject::connect(&m_ticks, &QTimer::timeout, [this] {
            m_longest = std::max(m_longest, m_clock.restart() - kTickMs);
        });
        m_clock.start();
        m_ticks.start();
    }
    qint64 longestMs() const { return m_longest; }

private:
    static constexpr int kTickMs = 5;
    QTimer m_ticks;
    QElapsedTimer m_clock;
    qint64 m_longest = 0;
};

// The browser parses a big page and reads its route for a while; the next
// open should not share the cores with it, and a reload comes, as the
// rider's, once the route is on the map.
void waitForBrowser(TForm1& window)
{
    QWebEnginePage* page = window.WebBrowser1->page();
    if (!page)
        return;
    QEventLoop shown;
    QObject::connect(window.WebBrowser1, &QWebEngineView::loadFinished, &shown, &QEventLoop::quit);
    QTimer::singleShot(60000, &shown, &QEventLoop::quit);
    shown.exec();
    QElapsedTimer waited;
    waited.start();
    const QString drawn = QStringLiteral("typeof routeData === 'undefined' || routeData !== null");
    while (!evaluate(page, drawn).toBool() && waited.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

void BM_OpenInWindow(benchmark::State& state)
{
    const QString path = QString::fromStdString(vt::bench::ridePath(std::size_t(state.range(0))));
    const QTemporaryDir settings;
    vt::WindowHooks hooks;
    // VT_BENCH_OFFLINE=1 measures the load without the page step.
    const bool online = qEnvironmentVariableIsEmpty("VT_BENCH_OFFLINE");
    hooks.online = [online] { return online; };
    hooks.messages = vt::bench::warnMessage;
    TForm1 window(settings.filePath(QStringLiteral("velotrace.ini")), hooks);
    window.show();
    QCoreApplication::processEvents();
    qint64 stall = 0;
    for (auto _ : state) {
        StallWatch watch;
        vt::bench::openAndWait(window, path);
        QCoreApplication::processEvents();
        stall = std::max(stall, watch.longestMs());
        if (online) {
            state.PauseTiming();
            waitForBrowser(window);
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["ui_stall_ms"] = double(stall);
    state.counters["rss_MB"] = vt::bench::processMemoryMB("VmRSS");
    state.counters["peak_MB"] = vt::bench::processMemoryMB("VmHWM");
}
BENCHMARK(BM_OpenInWindow)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Writing 5 there starts the process's peak memory (VmHWM) afresh.
void resetPeakMemory(const std::string& process = "self") { std::ofstream("/proc/" + process + "/clear_refs") << "5"; }

// The window's process and the browser's page process, each from a fresh
// peak: what a command reached in each. A page process that starts with the
// command has its own peak from its start.
class PeakWatch {
public:
    explicit PeakWatch(TForm1& window)
        : m_page(window.WebBrowser1->page())
    {
        resetPeakMemory();
        if (m_page->renderProcessPid() > 0)
            resetPeakMemory(std::to_string(m_page->renderProcessPid()));
    }
    double windowMB() const { return vt::bench::processMemoryMB("VmHWM"); }
    double pageMB() const { return vt::bench::processMemoryMB("VmHWM", std::to_string(m_page->renderProcessPid())); }

private:
    QWebEnginePage* m_page;
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Reload (F5) of the ride the window shows, against its first open in the same
// window: the time of each, from the command to the filled window, and the
// peak memory each reached in the window's process and the page's. The open
// and the reloads wait for the route on the map between them, as a rider would.
// The second argument: 0 the KML ride, 1 the same ride as GPX.
void BM_ReloadInWindow(benchmark::State& state)
{
    std::string ride = vt::bench::ridePath(std::size_t(state.range(0)));
    if (state.range(1) == 1) {
        ride.replace(ride.size() - 4, 4, ".gpx");
        vt::bench::ensureRide(ride, std::size_t(state.range(0)));
    }
    const QString path = QString::fromStdString(ride);
    const QTemporaryDir settings;
    vt::WindowHooks hooks;
    hooks.online = [] { return false; };
    hooks.messages = vt::bench::warnMessage;
    TForm1 window(settings.filePath(QStringLiteral("velotrace.ini")), hooks);
    window.show();
    QCoreApplication::processEvents();
    double openMs = 0, openPeak = 0, openPagePeak = 0;
    {
        const PeakWatch peaks(window);
        QElapsedTimer clock;
        clock.start();
        vt::bench::openAndWait(window, path);
        openMs = double(clock.elapsed());
        openPeak = peaks.windowMB();
        waitForBrowser(window);
        openPagePeak = peaks.pageMB();
    }
    std::vector<double> reloadMs;
    double reloadPeak = 0, reloadPagePeak = 0;
    for (auto _ : state) {
        const PeakWatch peaks(window);
        QElapsedTimer clock;
        clock.start();
        QEventLoop loaded;
        QObject::connect(&window, &TForm1::trackLoaded, &loaded, &QEventLoop::quit);
        window.ToolbarButton974Click();
        if (window.isLoading())
            loaded.exec();
        reloadMs.push_back(double(clock.elapsed()));
        reloadPeak = std::max(reloadPeak, peaks.windowMB());
        state.PauseTiming();
        waitForBrowser(window);
        reloadPagePeak = std::max(reloadPagePeak, peaks.pageMB());
        state.ResumeTiming();
    }
    state.counters["open_ms"] = openMs;
    state.counters["reload_ms"] = median(reloadMs);
    state.counters["time_ratio"] = median(reloadMs) / openMs;
    state.counters["open_peak_MB"] = openPeak;
    state.counters["reload_peak_MB"] = reloadPeak;
    state.counters["peak_ratio"] = reloadPeak / openPeak;
    state.counters["page_open_peak_MB"] = openPagePeak;
    state.counters["page_reload_peak_MB"] = reloadPagePeak;
    state.counters["rss_MB"] = vt::bench::processMemoryMB("VmRSS");
}
BENCHMARK(BM_ReloadInWindow)->Args({1'000'000, 0})->Args({1'000'000, 1})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    vt::addMapBrowserSwitches(vt::googleMapsOrigins());
    vt::registerMapPageScheme();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
