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

struct Avx2Maths {
    static void sinCos(const double* x, double* s, double* c)
    {
        const __m256d v = _mm256_loadu_pd(x);
        _mm256_storeu_pd(s, _ZGVdN4v_sin(v));
        _mm256_storeu_pd(c, _ZGVdN4v_cos(v));
    }
    static void atan2(const double* y, const double* x, double* out)
    {
        _mm256_storeu_pd(out, _ZGVdN4vv_atan2(_mm256_loadu_pd(y), _mm256_loadu_pd(x)));
    }
    static void tan(const double* x, double* out) { _mm256_storeu_pd(out, _ZGVdN4v_tan(_mm256_loadu_pd(x))); }
};

constexpr std::size_t kLanes = 4;

} // namespace

// A short last group repeats its last item in the spare lanes.
void distancesAvx2(const SegmentEnds* segments, std::size_t count, double* distances)
{
    for (std::size_t first = 0; first < count; first += kLanes) {
        const std::size_t n = std::min(kLanes, count - first);
        alignas(32) double sinU1[kLanes], cosU1[kLanes], sinU2[kLanes], cosU2[kLanes], L[kLanes], d[kLanes];
        for (std::size_t i = 0; i < kLanes; ++i) {
            const SegmentEnds& s = segments[first + std::min(i, n - 1)];
            sinU1[i] = s.from.sinU;
            cosU1[i] = s.from.cosU;
            sinU2[i] = s.to.sinU;
            cosU2[i] = s.to.cosU;
            L[i] = (s.toLon - s.fromLon) * kDegToRad;
        }
        distanceLanes<kLanes, Avx2Maths>(sinU1, cosU1, sinU2, cosU2, L, d, nullptr);
        std::copy_n(d, n, distances + first);
    }
}

void reducedLatitudesAvx2(const double* latDegrees, std::size_t count, ReducedLatitude* out)
{
    for (std::size_t first = 0; first < count; first += kLanes) {
        const std::size_t n = std::min(kLanes, count - first);
        alignas(32) double lat[kLanes], sinU[kLanes], cosU[kLanes];
        for (std::size_t i = 0; i < kLanes; ++i)
            lat[i] = latDegrees[first + std::min(i, n - 1)];
        reducedLatitudeLanes<kLanes, Avx2Maths>(lat, sinU, cosU);
        for (std::size_t i = 0; i < n; ++i)
            out[first + i] = {sinU[i], cosU[i]};
    }
}

} // namespace vt::vincenty
