// Opening a ride in the window, from the Open command to the page handed to
// the browser: scan, analysis, table model, chart, summary, status bar, then
// one round of painting. Beside the time: the longest stretch the window's
// thread did not get back to its event loop, and the process's memory after
// the load (run one size per process to read it on its own).
#include "MapBrowserSwitches.h"
#include "MapPageScheme.h"
#include "NetworkProbe.h"
#include "RideGenerator.h"
#include "TForm1.h"
#include "UserMessage.h"
#include "WindowBenchSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEngineView>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>

namespace {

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

// The browser parses a big page for a while; the next open should not share the cores with it.
void waitForBrowser(TForm1& window)
{
    if (!window.WebBrowser1->page())
        return;
    QEventLoop shown;
    QObject::connect(window.WebBrowser1, &QWebEngineView::loadFinished, &shown, &QEventLoop::quit);
    QTimer::singleShot(60000, &shown, &QEventLoop::quit);
    shown.exec();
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
void resetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

// Reload (F5) of the ride the window shows, against its first open in the same
// window: the time of each and the peak memory each reached.
void BM_ReloadInWindow(benchmark::State& state)
{
    const QString path = QString::fromStdString(vt::bench::ridePath(std::size_t(state.range(0))));
    const QTemporaryDir settings;
    vt::WindowHooks hooks;
    hooks.online = [] { return false; };
    hooks.messages = vt::bench::warnMessage;
    TForm1 window(settings.filePath(QStringLiteral("velotrace.ini")), hooks);
    window.show();
    QCoreApplication::processEvents();
    resetPeakMemory();
    QElapsedTimer clock;
    clock.start();
    vt::bench::openAndWait(window, path);
    const double openMs = double(clock.elapsed());
    const double openPeak = vt::bench::processMemoryMB("VmHWM");
    waitForBrowser(window);
    double reloadPeak = 0;
    for (auto _ : state) {
        resetPeakMemory();
        QEventLoop loaded;
        QObject::connect(&window, &TForm1::trackLoaded, &loaded, &QEventLoop::quit);
        window.ToolbarButton974Click();
        if (window.isLoading())
            loaded.exec();
        reloadPeak = std::max(reloadPeak, vt::bench::processMemoryMB("VmHWM"));
        state.PauseTiming();
        waitForBrowser(window);
        state.ResumeTiming();
    }
    state.counters["open_ms"] = openMs;
    state.counters["open_peak_MB"] = openPeak;
    state.counters["reload_peak_MB"] = reloadPeak;
    state.counters["peak_ratio"] = reloadPeak / openPeak;
    state.counters["rss_MB"] = vt::bench::processMemoryMB("VmRSS");
}
BENCHMARK(BM_ReloadInWindow)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    vt::addMapBrowserSwitches();
    vt::registerMapPageScheme();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
