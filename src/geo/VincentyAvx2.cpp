#include "VincentyAvx2.h"

#include "VincentyLanes.h"

#include <immintrin.h>

#include <algorithm>

// glibc's vector maths (libmvec), AVX2 variants.
extern "C" {
__m256d _ZGVdN4v_sin(__m256d);
__m256d _ZGVdN4v_cos(__m256d);
__m256d _ZGVdN4v_tan(__m256d);
__m256d _ZGVdN4vv_atan2(__m256d, __m256d);
}

namespace vt::vincenty {
namespace {

using Lanes = double __attribute__((vector_size(32)));
using LaneMask = long long __attribute__((vector_size(32)));

struct Avx2Maths {
    using Value = Lanes;
    using Mask = LaneMask;
    static Lanes splat(double x) { return Lanes{x, x, x, x}; }
    static Lanes select(LaneMask m, Lanes a, Lanes b) { return m ? a : b; }
    static bool any(LaneMask m) { return _mm256_movemask_pd(__m256d(m)) != 0; }
    static Lanes sqrt(Lanes x) { return _mm256_sqrt_pd(x); }
    static Lanes abs(Lanes x) { return _mm256_andnot_pd(_mm256_set1_pd(-0.0), x); }
    static Lanes sin(Lanes x) { return _ZGVdN4v_sin(x); }
    static Lanes cos(Lanes x) { return _ZGVdN4v_cos(x); }
    static Lanes tan(Lanes x) { return _ZGVdN4v_tan(x); }
    static Lanes atan2(Lanes y, Lanes x) { return _ZGVdN4vv_atan2(y, x); }
};

constexpr std::size_t kLanes = 4;

} // namespace

// A short last group repeats its last item in the spare lanes.
void distancesAvx2(const SegmentEnds* segments, std::size_t count, double* distances)
{
    for (std::size_t first = 0; first < count; first += kLanes) {
        const std::size_t n = std::min(kLanes, count - first);
        Lanes sinU1, cosU1, sinU2, cosU2, L;
        for (std::size_t i = 0; i < kLanes; ++i) {
            const SegmentEnds& s = segments[first + std::min(i, n - 1)];
            sinU1[i] = s.from.sinU;
            cosU1[i] = s.from.cosU;
            sinU2[i] = s.to.sinU;
            cosU2[i] = s.to.cosU;
            L[i] = (s.toLon - s.fromLon) * kDegToRad;
        }
        const Lanes d = distanceLanes<Avx2Maths>(sinU1, cosU1, sinU2, cosU2, L, nullptr);
        for (std::size_t i = 0; i < n; ++i)
            distances[first + i] = d[i];
    }
}

void reducedLatitudesAvx2(const double* latDegrees, std::size_t count, ReducedLatitude* out)
{
    for (std::size_t first = 0; first < count; first += kLanes) {
        const std::size_t n = std::min(kLanes, count - first);
        Lanes lat, sinU, cosU;
        for (std::size_t i = 0; i < kLanes; ++i)
            lat[i] = latDegrees[first + std::min(i, n - 1)];
        reducedLatitudeLanes<Avx2Maths>(lat, sinU, cosU);
        for (std::size_t i = 0; i < n; ++i)
            out[first + i] = {sinU[i], cosU[i]};
    }
}

} // namespace vt::vincenty
