// Walking a loaded ride in the window: a chart mouse move with "Cross on Chart"
// on (the nested selection change included), a sweep of such moves, selecting a row, "Go To Max" and a
// stroll tick, each with the painting it causes. A small page is loaded first
// and kept while the ride loads offline, so the map calls cost what sending
// them costs, whatever the ride's size.
#include "HeightChart.h"
#include "MapBridge.h"
#include "MapBrowserSwitches.h"
#include "MapPageScheme.h"
#include "NetworkProbe.h"
#include "RideGenerator.h"
#include "TableNavigation.h"
#include "TForm1.h"
#include "UserMessage.h"
#include "WindowBenchSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QEventLoop>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <QTableView>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

bool gOnline = false;

vt::WindowHooks benchHooks()
{
    vt::WindowHooks hooks;
    hooks.online = [] { return gOnline; };
    hooks.messages = vt::bench::warnMessage;
    return hooks;
}

struct WalkedWindow {
    explicit WalkedWindow(std::size_t points)
        : window(settings.filePath(QStringLiteral("velotrace.ini")), benchHooks())
    {
        window.show();
        window.FMapBridge->setErrorReporter([](const QString&) {}); // no Maps API on this machine
        gOnline = true;
        QEventLoop completed;
        QObject::connect(window.FMapBridge, &vt::MapBridge::documentCompleted, &completed, &QEventLoop::quit);
        QTimer::singleShot(30000, &completed, &QEventLoop::quit);
        window.openTrackFile(QString::fromStdString(vt::bench::ridePath(100)));
        completed.exec();
        gOnline = false;
        vt::bench::openAndWait(window, QString::fromStdString(vt::bench::ridePath(points)));
        QCoreApplication::processEvents();
    }

    QTemporaryDir settings;
    TForm1 window;
};

std::unique_ptr<WalkedWindow> gWalked;

// The command alone, without the painting it causes: reported as command_us.
class CommandClock {
public:
    template <typename Command>
    void time(const Command& command)
    {
        const auto start = std::chrono::steady_clock::now();
        command();
        total_ += std::chrono::steady_clock::now() - start;
        ++count_;
    }
    void report(benchmark::State& state) const
    {
        if (count_ > 0)
            state.counters["command_us"] = std::chrono::duration<double, std::micro>(total_).count() / double(count_);
    }

private:
    std::chrono::steady_clock::duration total_{};
    long count_ = 0;
};

// One window at a time: a million-point ride holds a few hundred megabytes.
TForm1* walked(benchmark::State& state)
{
    const auto points = std::size_t(state.range(0));
    if (!gWalked || gWalked->window.ListView1->model()->rowCount() != int(points)) {
        gWalked.reset();
        gWalked = std::make_unique<WalkedWindow>(points);
    }
    if (!gWalked->window.FMapBridge->hasMapWindow()) {
        state.SkipWithError("the map page did not load");
        return nullptr;
    }
    return &gWalked->window;
}

void BM_ChartMouseMove(benchmark::State& state)
{
    TForm1* w = walked(state);
    if (!w)
        return;
    w->CheckBox2->setChecked(true);
    HeightChart& chart = *w->BasicChart;
    const QRect plot = chart.plottingRect();
    const QPointF first(plot.left() + plot.width() / 3, plot.center().y());
    const QPointF second = first + QPointF(4, 0); // another row, at any size here
    bool atFirst = false;
    for (auto _ : state) {
        atFirst = !atFirst;
        const QPointF at = atFirst ? first : second;
        QMouseEvent move(QEvent::MouseMove, at, chart.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&chart, &move);
        QCoreApplication::processEvents();
    }
    w->CheckBox2->setChecked(false);
}

// A sweep across the chart at 60 moves a second, as a person makes it: the
// moves come at their own pace whether or not the window keeps up (the
// platform queues them), and each is followed through selection, table
// scroll, map calls and the repainting of chart and table. Reported: how
// long after the last move the table showed its row (lag_ms; a backlog
// makes it grow with the sweep) and how many moves were followed.
void BM_ChartMouseSweep(benchmark::State& state)
{
    TForm1* w = walked(state);
    if (!w)
        return;
    using Clock = std::chrono::steady_clock;
    constexpr int kMoves = 60;
    constexpr auto kInterval = std::chrono::microseconds(1'000'000 / 60);
    w->CheckBox2->setChecked(true);
    HeightChart& chart = *w->BasicChart;
    for (int i = 0; i < 10; ++i) // the layout after the load settles
        QCoreApplication::processEvents();
    chart.replot();
    const QRect plot = chart.plottingRect();
    // From the first row's pixel to the last row's, so every move asks for a row.
    const int left = std::max(plot.left(), qRound(chart.xAxis->coordToPixel(0)) + 1);
    const int right = std::min(plot.right(), qRound(chart.xAxis->coordToPixel(chart.pointCount() - 1)) - 1);
    int followed = 0;
    const auto counter = QObject::connect(&chart, &HeightChart::rowRequested, [&] { ++followed; });
    double lagTotal = 0;
    long sweeps = 0;
    for (auto _ : state) {
        followed = 0;
        int sent = 0;
        QPoint last;
        const Clock::time_point start = Clock::now();
        while (sent < kMoves) {
            // Every move due by now, however late the loop got here.
            while (sent < kMoves && Clock::now() >= start + sent * kInterval) {
                last = QPoint(left + (right - left) * sent / (kMoves - 1), plot.center().y());
                QCoreApplication::postEvent(&chart, new QMouseEvent(QEvent::MouseMove, QPointF(last),
                    QPointF(chart.mapToGlobal(last)), Qt::NoButton, Qt::NoButton, Qt::NoModifier));
                ++sent;
            }
            QCoreApplication::processEvents();
        }
        const Clock::time_point lastSent = start + (kMoves - 1) * kInterval;
        const int target = int(std::nearbyint(chart.xAxis->pixelToCoord(last.x())));
        while (w->ListView1->currentIndex().row() != target && Clock::now() - lastSent < std::chrono::seconds(30))
            QCoreApplication::processEvents();
        QCoreApplication::processEvents(); // the repaint of the last row
        lagTotal += std::chrono::duration<double, std::milli>(Clock::now() - lastSent).count();
        ++sweeps;
    }
    QObject::disconnect(counter);
    state.counters["lag_ms"] = lagTotal / double(std::max(sweeps, 1L));
    state.counters["followed"] = followed;
    w->CheckBox2->setChecked(false);
}

void BM_SelectRow(benchmark::State& state)
{
    TForm1* w = walked(state);
    if (!w)
        return;
    const QAbstractItemModel* table = w->ListView1->model();
    const int middle = table->rowCount() / 2;
    int row = middle;
    CommandClock command;
    for (auto _ : state) {
        row = row == middle ? middle + 1 : middle;
        command.time([&] { w->ListView1->setCurrentIndex(table->index(row, 0)); });
        QCoreApplication::processEvents();
    }
    command.report(state);
}

// From the first row, or from the last (the table view's own search for a
// row grows with the distance of the jump).
void BM_GoToMax(benchmark::State& state)
{
    TForm1* w = walked(state);
    if (!w)
        return;
    const QAbstractItemModel* table = w->ListView1->model();
    const QModelIndex start = table->index(state.range(1) ? table->rowCount() - 1 : 0, 0);
    CommandClock command;
    for (auto _ : state) {
        state.PauseTiming();
        w->ListView1->setCurrentIndex(start); // so every GoTo changes the selection
        QCoreApplication::processEvents();
        state.ResumeTiming();
        command.time([&] { w->GoToMax1Click(); });
        QCoreApplication::processEvents();
    }
    command.report(state);
    state.counters["row"] = w->ListView1->currentIndex().row();
}

void BM_StrollTick(benchmark::State& state)
{
    TForm1* w = walked(state);
    if (!w)
        return;
    w->CheckBox4->setChecked(true);
    w->Timer1->stop(); // the loop stands in for the timer
    for (auto _ : state) {
        w->Timer1Timer();
        QCoreApplication::processEvents();
    }
    w->CheckBox4->setChecked(false);
}

// A click on the map beside the route, from the question the page asks to
// the row selected, the table scrolled, the views moved and the three info
// box calls sent (the page's own round trip to the program is not in it).
void BM_MapClick(benchmark::State& state)
{
    TForm1* w = walked(state);
    if (!w)
        return;
    const std::vector<vt::PointRow>& rows = w->FTrack.analysis.rows;
    bool atFirst = false;
    int found = 0;
    for (auto _ : state) {
        atFirst = !atFirst;
        const vt::PointRow& near = rows[atFirst ? rows.size() / 3 : rows.size() * 2 / 3];
        const vt::RoutePoint at{std::stod(std::string(w->FTrack.text(near.lat))) + 2e-5,
            std::stod(std::string(w->FTrack.text(near.lng)))};
        if (const auto hit = w->FRoutePointer.near(at, 17)) {
            w->FNavigation->selectFromMap(hit->row);
            ++found;
        }
        QCoreApplication::processEvents();
    }
    state.counters["found"] = found;
}

// A drag across the chart picking a stretch, 60 moves a second as in the
// sweep above: each move shades the chart and sends the stretch to the map;
// lag_ms as there (how long after the last move its stretch was shaded).
void BM_StretchDrag(benchmark::State& state)
{
    TForm1* w = walked(state);
    if (!w)
        return;
    using Clock = std::chrono::steady_clock;
    constexpr int kMoves = 60;
    constexpr auto kInterval = std::chrono::microseconds(1'000'000 / 60);
    HeightChart& chart = *w->BasicChart;
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    const QRect plot = chart.plottingRect();
    const int left = std::max(plot.left(), qRound(chart.xAxis->coordToPixel(0)) + 1);
    const int right = std::min(plot.right(), qRound(chart.xAxis->coordToPixel(chart.pointCount() - 1)) - 1);
    const auto event = [&](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
        return new QMouseEvent(type, QPointF(at), QPointF(chart.mapToGlobal(at)), button, held, Qt::NoModifier);
    };
    int picked = 0;
    const auto counter = QObject::connect(&chart, &HeightChart::rowsPicked, [&] { ++picked; });
    double lagTotal = 0;
    long drags = 0;
    for (auto _ : state) {
        picked = 0;
        const QPoint from(left, plot.center().y());
        QApplication::sendEvent(&chart, std::unique_ptr<QMouseEvent>(event(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton)).get());
        int sent = 0;
        QPoint last;
        const Clock::time_point start = Clock::now();
        while (sent < kMoves) {
            while (sent < kMoves && Clock::now() >= start + sent * kInterval) {
                last = QPoint(left + (right - left) * (sent + 1) / kMoves, plot.center().y());
                QCoreApplication::postEvent(&chart, event(QEvent::MouseMove, last, Qt::NoButton, Qt::LeftButton));
                ++sent;
            }
            QCoreApplication::processEvents();
        }
        const Clock::time_point lastSent = start + (kMoves - 1) * kInterval;
        const int target = int(std::clamp(std::nearbyint(chart.xAxis->pixelToCoord(last.x())), 0.0, double(chart.pointCount() - 1)));
        while ((!chart.shadedRows() || chart.shadedRows()->second != target) && Clock::now() - lastSent < std::chrono::seconds(30))
            QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        lagTotal += std::chrono::duration<double, std::milli>(Clock::now() - lastSent).count();
        ++drags;
        QApplication::sendEvent(&chart, std::unique_ptr<QMouseEvent>(event(QEvent::MouseButtonRelease, last, Qt::LeftButton, Qt::NoButton)).get());
        QCoreApplication::processEvents();
    }
    QObject::disconnect(counter);
    state.counters["lag_ms"] = lagTotal / double(std::max(drags, 1L));
    state.counters["picked"] = picked;
}

const std::vector<int64_t> kSizes{1'000, 10'000, 100'000, 1'000'000};

void walkSizes(benchmark::internal::Benchmark* b)
{
    b->ArgsProduct({kSizes})->Unit(benchmark::kMicrosecond)->UseRealTime();
}

void walkSizesFromEitherEnd(benchmark::internal::Benchmark* b)
{
    b->ArgsProduct({kSizes, {0, 1}})->Unit(benchmark::kMicrosecond)->UseRealTime();
}

BENCHMARK(BM_ChartMouseMove)->Apply(walkSizes);
BENCHMARK(BM_ChartMouseSweep)->Apply(walkSizes)->Iterations(3);
BENCHMARK(BM_SelectRow)->Apply(walkSizes);
BENCHMARK(BM_GoToMax)->Apply(walkSizesFromEitherEnd);
BENCHMARK(BM_StrollTick)->Apply(walkSizes);
BENCHMARK(BM_MapClick)->Apply(walkSizes);
BENCHMARK(BM_StretchDrag)->Apply(walkSizes)->Iterations(3);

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
    gWalked.reset();
    return 0;
}
