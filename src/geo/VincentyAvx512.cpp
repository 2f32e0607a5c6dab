/*
 * Builds the batch templates for eight doubles at a time, with AVX-512 intrinsics and libmvec
 * behind the lane operations. VincentyBatch.cpp reaches them through the kernel table at the end.
 */
#include "VincentyVector.h"

#include "VincentyLanes.h"

#include <immintrin.h>

// glibc's vector maths (libmvec), AVX-512 variants.
extern "C" {
__m512d _ZGVeN8v_sin(__m512d);
__m512d _ZGVeN8v_cos(__m512d);
__m512d _ZGVeN8v_tan(__m512d);
__m512d _ZGVeN8vv_atan2(__m512d, __m512d);
}

namespace vt::vincenty {
namespace {

using Lanes = double __attribute__((vector_size(64)));
using LaneMask = long long __attribute__((vector_size(64)));

struct Avx512Maths {
    using Value = Lanes;
    using Mask = LaneMask;
    static Lanes splat(double x) { return _mm512_set1_pd(x); }
    static Lanes select(LaneMask m, Lanes a, Lanes b) { return m ? a : b; }
    // Gives one bit per lane that is not zero. Like the other intrinsics here it belongs to
    // AVX512F, the one subset bestVectorUnit asks for; one from another subset would need its own
    // check there.
    static bool any(LaneMask m) { return _mm512_test_epi64_mask(__m512i(m), __m512i(m)) != 0; }
    // The masked form: GCC 12 warns about the plain one's undefined filler.
    static Lanes sqrt(Lanes x) { return _mm512_maskz_sqrt_pd(__mmask8(0xFF), x); }
    static Lanes abs(Lanes x) { return _mm512_abs_pd(x); }
    static Lanes sin(Lanes x) { return _ZGVeN8v_sin(x); }
    static Lanes cos(Lanes x) { return _ZGVeN8v_cos(x); }
    static Lanes tan(Lanes x) { return _ZGVeN8v_tan(x); }
    static Lanes atan2(Lanes y, Lanes x) { return _ZGVeN8vv_atan2(y, x); }
};

} // namespace

// The 8 must equal the number of doubles in Lanes.
const VectorKernels kAvx512Kernels = {&distanceBatch<Avx512Maths, 8>, &reducedLatitudeBatch<Avx512Maths, 8>};

} // namespace vt::vincenty
