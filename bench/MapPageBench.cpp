#include "LeafletPage.h"
#include "MapPage.h"
#include "MapTemplate.h"
#include "NearestRoutePoint.h"
#include "RideGenerator.h"
#include "Track.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

// The page step of a load: the template read afresh and the page assembled.
void BM_AssembleMapPage(benchmark::State& state)
{
    vt::Track track;
    track.capture.FSection = 1;
    track.load(vt::bench::ridePath(std::size_t(state.range(0))), 1.5, {false, true, false});
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string page = vt::assembleMapPage(vt::LoadMapTemplate(), track.capture.FCoordText, track.analysis.pairs);
        bytes = page.size();
        benchmark::DoNotOptimize(page.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["page_MB"] = double(bytes) / 1e6;
}
BENCHMARK(BM_AssembleMapPage)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// A map click's question: places a few pixels beside random points of the
// ride at zooms from the whole ride to the deepest, and some far off.
void BM_NearestRoutePoint(benchmark::State& state)
{
    vt::Track track;
    track.capture.FSection = 1;
    track.load(vt::bench::ridePath(std::size_t(state.range(0))), 1.5);
    const std::vector<vt::RoutePoint> route = vt::routePoints(track.capture.FCoordText, track.analysis.pairs);
    const vt::NearestRoutePoint finder(route, vt::rowsOfTuples(track.analysis));
    std::mt19937_64 random(27);
    std::uniform_int_distribution<std::size_t> pointOf(0, route.size() - 1);
    std::uniform_real_distribution<double> zoomOf(8, 19), offset(-1e-4, 1e-4);
    std::size_t hits = 0, asked = 0;
    for (auto _ : state) {
        const vt::RoutePoint near = route[pointOf(random)];
        const vt::RoutePoint at{near.lat + offset(random), near.lng + offset(random)};
        hits += finder.near(at, zoomOf(random)).has_value();
        ++asked;
    }
    state.counters["hit_share"] = double(hits) / double(asked);
}
BENCHMARK(BM_NearestRoutePoint)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);

// Building the finder at a load.
void BM_BuildNearestRoutePoint(benchmark::State& state)
{
    vt::Track track;
    track.capture.FSection = 1;
    track.load(vt::bench::ridePath(std::size_t(state.range(0))), 1.5);
    const std::vector<vt::RoutePoint> route = vt::routePoints(track.capture.FCoordText, track.analysis.pairs);
    for (auto _ : state) {
        const vt::NearestRoutePoint finder(route, vt::rowsOfTuples(track.analysis));
        benchmark::DoNotOptimize(&finder);
    }
}
BENCHMARK(BM_BuildNearestRoutePoint)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
