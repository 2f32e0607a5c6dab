#include "VincentyBatch.h"

#ifdef VT_VECTOR_MATHS
#include "VincentyVector.h"
#endif

namespace vt {

VectorUnit bestVectorUnit()
{
#ifdef VT_VECTOR_MATHS
    static const VectorUnit unit = __builtin_cpu_supports("avx512f") ? VectorUnit::Avx512
        : __builtin_cpu_supports("avx2")                            ? VectorUnit::Avx2
                                                                    : VectorUnit::Scalar;
    return unit;
#else
    return VectorUnit::Scalar;
#endif
}

bool hasVectorUnit(VectorUnit unit)
{
    // Each unit's processors have every narrower one.
    return int(unit) <= int(bestVectorUnit());
}

void vincentyDistances(const SegmentEnds* segments, std::size_t count, double* distances, VectorUnit unit)
{
#ifdef VT_VECTOR_MATHS
    switch (unit) {
    case VectorUnit::Avx512:
        return vincenty::distancesAvx512(segments, count, distances);
    case VectorUnit::Avx2:
        return vincenty::distancesAvx2(segments, count, distances);
    case VectorUnit::Scalar:
        break;
    }
#else
    (void)unit;
#endif
    for (std::size_t i = 0; i < count; ++i)
        distances[i] = VincentyDistance(segments[i].from, segments[i].fromLon, segments[i].to, segments[i].toLon, nullptr);
}

void reducedLatitudes(const double* latDegrees, std::size_t count, ReducedLatitude* out, VectorUnit unit)
{
#ifdef VT_VECTOR_MATHS
    switch (unit) {
    case VectorUnit::Avx512:
        return vincenty::reducedLatitudesAvx512(latDegrees, count, out);
    case VectorUnit::Avx2:
        return vincenty::reducedLatitudesAvx2(latDegrees, count, out);
    case VectorUnit::Scalar:
        break;
    }
#else
    (void)unit;
#endif
    for (std::size_t i = 0; i < count; ++i)
        out[i] = reducedLatitude(latDegrees[i]);
}

} // namespace vt
