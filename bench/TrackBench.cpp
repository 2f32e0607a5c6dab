#include "RideGenerator.h"
#include "Track.h"
#include "ExpatReader.h"
#include "FileOpening.h"
#include "PlainXml.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

namespace {

// Scan and analysis as the window needs them: rows, series and map pairs.
void BM_LoadTrack(benchmark::State& state)
{
    const std::string path = vt::bench::ridePath(std::size_t(state.range(0)));
    for (auto _ : state) {
        vt::Track track;
        track.capture.FSection = 1;
        track.load(path, 1.5);
        benchmark::DoNotOptimize(track.analysis.rows.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadTrack)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// What the summary alone needs.
void BM_LoadTrackSummaryOnly(benchmark::State& state)
{
    const std::string path = vt::bench::ridePath(std::size_t(state.range(0)));
    for (auto _ : state) {
        vt::Track track;
        track.capture.FSection = 1;
        track.load(path, 1.5, {false, false, false});
        benchmark::DoNotOptimize(track.analysis.FTotalDistance);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadTrackSummaryOnly)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// The GPX ride through the plain reader (argument 1) and through expat (0),
// with handlers that only count: the scanners' own cost.
void BM_ScanGpx(benchmark::State& state)
{
    std::string path = vt::bench::ridePath(1'000'000);
    path.replace(path.size() - 4, 4, ".gpx");
    vt::bench::ensureRide(path, 1'000'000);
    for (auto _ : state) {
        vt::XmlEvents scanner;
        std::size_t events = 0;
        scanner.onElement = [&](const vt::XmlElement& element) { events += element.attributes.size(); };
        scanner.onEndTag = [&](std::string_view) { ++events; };
        scanner.onText = [&](std::string_view, bool) { ++events; };
        scanner.onTextEnd = [&](bool) { ++events; };
        const int fd = vt::openWithoutWaiting(path);
        const std::optional<vt::ScanProblem> problem
            = state.range(0) == 1 ? vt::scanPlainFile(fd, scanner) : vt::expatScanFile(fd, scanner);
        ::close(fd);
        if (!problem || *problem)
            state.SkipWithError("the ride did not scan");
        benchmark::DoNotOptimize(events);
    }
}
BENCHMARK(BM_ScanGpx)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
