#include "FitDecoder.h"
#include "FitSections.h"
#include "RideGenerator.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

namespace {

// What a FIT file costs before any analysis: reading its bytes, decoding
// them and finding the sections.
void BM_ReadFitFile(benchmark::State& state)
{
    const std::size_t points = std::size_t(state.range(0));
    std::string path = vt::bench::ridePath(points);
    path.replace(path.size() - 4, 4, ".fit");
    vt::bench::ensureRide(path, points);
    for (auto _ : state) {
        std::string bytes(std::filesystem::file_size(path), '\0');
        std::ifstream(path, std::ios::binary).read(bytes.data(), std::streamsize(bytes.size()));
        const vt::FitActivity activity = vt::decodeFit(bytes);
        const std::vector<vt::FitSection> sections = vt::fitSections(activity);
        if (activity.records.size() != points || sections.size() != 1 || !activity.problems.empty())
            state.SkipWithError("the ride did not decode");
        benchmark::DoNotOptimize(activity.records.latitude.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadFitFile)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
