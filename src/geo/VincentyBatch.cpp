/*
 * Sends a batch to the kernels of the chosen vector unit, or loops over the one-segment routines
 * when there are none. Without VT_VECTOR_MATHS the loops do all the work.
 */
#include "VincentyBatch.h"

#ifdef VT_VECTOR_MATHS
#include "VincentyVector.h"
#endif

namespace vt {

VectorUnit bestVectorUnit()
{
#ifdef VT_VECTOR_MATHS
    // Found on the first call and kept. The wider set is asked first, since a processor with
    // AVX-512 has AVX2 too.
    static const VectorUnit unit = __builtin_cpu_supports("avx512f") ? VectorUnit::Avx512
        : __builtin_cpu_supports("avx2")                            ? VectorUnit::Avx2
                                                                    : VectorUnit::Scalar;
    return unit;
#else
    return VectorUnit::Scalar;
#endif
}

// Compares positions in the enum, so VectorUnit must stay ordered from narrow to wide: with Avx2
// as the best, Avx512 gives 2 <= 1, false.
bool hasVectorUnit(VectorUnit unit)
{
    // Each unit's processors have every narrower one.
    return int(unit) <= int(bestVectorUnit());
}

namespace {

// None: the one-segment routines.
const vincenty::VectorKernels* kernelsOf(VectorUnit unit)
{
#ifdef VT_VECTOR_MATHS
    switch (unit) {
    case VectorUnit::Avx512:
        return &vincenty::kAvx512Kernels;
    case VectorUnit::Avx2:
        return &vincenty::kAvx2Kernels;
    case VectorUnit::Scalar:
        break;
    }
#else
    (void)unit;
#endif
    return nullptr;
}

} // namespace

void vincentyDistances(const SegmentEnds* segments, std::size_t count, double* distances, VectorUnit unit)
{
    // The unit is not compared with the processor here; a caller naming one asks hasVectorUnit
    // first.
    if (const auto* kernels = kernelsOf(unit))
        return kernels->distances(segments, count, distances);
    for (std::size_t i = 0; i < count; ++i)
        distances[i] = VincentyDistance(segments[i].from, segments[i].fromLon, segments[i].to, segments[i].toLon, nullptr);
}

void reducedLatitudes(const double* latDegrees, std::size_t count, ReducedLatitude* out, VectorUnit unit)
{
    if (const auto* kernels = kernelsOf(unit))
        return kernels->reducedLatitudes(latDegrees, count, out);
    for (std::size_t i = 0; i < count; ++i)
        out[i] = reducedLatitude(latDegrees[i]);
}

} // namespace vt
