// Arbitrary coordinate text through the fast analysis, on one and on three
// threads and on every vector unit this processor has, against the plain
// reference analyser.
#include "ReferenceAnalysis.h"
#include "TrackAnalysis.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const vt::TrackAnalysis reference = referenceAnalysis(text, 1.5);
    for (const vt::VectorUnit unit : {vt::VectorUnit::Scalar, vt::VectorUnit::Avx2, vt::VectorUnit::Avx512}) {
        if (!vt::hasVectorUnit(unit))
            continue;
        for (const unsigned cores : {1u, 3u}) {
            vt::AnalysisOptions options;
            options.cores = cores;
            options.vectors = unit;
            const vt::TrackAnalysis fast = vt::analyseTrack(text, 1.5, options);
            const double tolerance = unit == vt::VectorUnit::Scalar ? 0.0 : 1e-6;
            const std::string difference = analysisDifference(fast, reference, text, tolerance);
            if (!difference.empty()) {
                std::fprintf(stderr, "%s (unit %d, %u cores)\n", difference.c_str(), int(unit), cores);
                std::abort();
            }
        }
    }
    return 0;
}
