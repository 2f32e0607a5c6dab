/*
 * Builds the batch templates for four doubles at a time. Avx2Maths supplies the lane operations
 * they ask for, from AVX2 intrinsics and libmvec, and the kernel table at the end hands out the
 * results.
 */
#include "VincentyVector.h"

#include "VincentyLanes.h"

#include <immintrin.h>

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
    static Lanes splat(double x) { return _mm256_set1_pd(x); }
    static Lanes select(LaneMask m, Lanes a, Lanes b) { return m ? a : b; }
    // Reads the sign bit of each lane, enough because comparisons fill a lane with ones or zeros.
    static bool any(LaneMask m) { return _mm256_movemask_pd(__m256d(m)) != 0; }
    static Lanes sqrt(Lanes x) { return _mm256_sqrt_pd(x); }
    // -0.0 has only the sign bit set, so this clears the sign.
    static Lanes abs(Lanes x) { return _mm256_andnot_pd(_mm256_set1_pd(-0.0), x); }
    static Lanes sin(Lanes x) { return _ZGVdN4v_sin(x); }
    static Lanes cos(Lanes x) { return _ZGVdN4v_cos(x); }
    static Lanes tan(Lanes x) { return _ZGVdN4v_tan(x); }
    static Lanes atan2(Lanes y, Lanes x) { return _ZGVdN4vv_atan2(y, x); }
};

} // namespace

// The 4 must equal the number of doubles in Lanes.
const VectorKernels kAvx2Kernels = {&distanceBatch<Avx2Maths, 4>, &reducedLatitudeBatch<Avx2Maths, 4>};

} // namespace vt::vincenty
