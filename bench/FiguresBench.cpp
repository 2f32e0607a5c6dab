#include "RideFigures.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <random>
#include <vector>

namespace {

// A ride recorded every second, with heart rate and cadence (coasting now
// and then) and a stop every hour.
struct RecordedRide {
    std::vector<double> lat, lon, altitude, heartRate, cadence;
    std::vector<std::uint8_t> hasRow;
    std::vector<std::int64_t> timeMs;

    explicit RecordedRide(std::size_t points)
    {
        std::mt19937_64 random(points);
        std::uniform_real_distribution<double> step(3.0, 8.0), turn(-0.2, 0.2), noise(-2.0, 2.0);
        double la = 46.5, lo = 8.0, heading = 0.3;
        std::int64_t ms = 1'777'622'400'000;
        for (std::size_t i = 0; i < points; ++i) {
            lat.push_back(la);
            lon.push_back(lo);
            altitude.push_back(700 + 300 * std::sin(double(i) / 1500.0) + 80 * std::sin(double(i) / 97.0));
            hasRow.push_back(1);
            timeMs.push_back(ms);
            heartRate.push_back(140 + 20 * std::sin(double(i) / 600.0) + noise(random));
            cadence.push_back(i % 300 < 20 ? 0 : 85 + noise(random));
            ms += i % 3600 == 3599 ? 600'000 : 1000;
            heading += turn(random);
            const double metres = step(random);
            la += metres * std::cos(heading) / 111320.0;
            lo += metres * std::sin(heading) / (111320.0 * std::cos(la * 0.017453292519943295));
        }
    }

    vt::RidePoints points() const { return {lat, lon, altitude, hasRow, timeMs, heartRate, cadence, {}, {}}; }
};

const RecordedRide& ride(std::size_t points)
{
    static std::map<std::size_t, RecordedRide> made;
    return made.try_emplace(points, points).first->second;
}

// Every figure of a section: times, speeds, sensors, ascent and descent.
void BM_RideFigures(benchmark::State& state)
{
    const vt::RidePoints points = ride(std::size_t(state.range(0))).points();
    for (auto _ : state) {
        const vt::RideFigures figures = vt::rideFigures(points);
        benchmark::DoNotOptimize(figures.time->movingS);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RideFigures)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
