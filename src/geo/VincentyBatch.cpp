#include "VincentyBatch.h"

#ifdef VT_VECTOR_MATHS
#include "VincentyVector.h"
#endif

namespace vt {
namespace {

enum class VectorUnit { None, Avx2, Avx512 };

VectorUnit vectorUnit()
{
#ifdef VT_VECTOR_MATHS
    static const VectorUnit unit = __builtin_cpu_supports("avx512f") ? VectorUnit::Avx512
        : __builtin_cpu_supports("avx2")                            ? VectorUnit::Avx2
                                                                    : VectorUnit::None;
    return unit;
#else
    return VectorUnit::None;
#endif
}

} // namespace

void vincentyDistances(const SegmentEnds* segments, std::size_t count, double* distances)
{
#ifdef VT_VECTOR_MATHS
    switch (vectorUnit()) {
    case VectorUnit::Avx512:
        return vincenty::distancesAvx512(segments, count, distances);
    case VectorUnit::Avx2:
        return vincenty::distancesAvx2(segments, count, distances);
    case VectorUnit::None:
        break;
    }
#endif
    for (std::size_t i = 0; i < count; ++i)
        distances[i] = VincentyDistance(segments[i].from, segments[i].fromLon, segments[i].to, segments[i].toLon, nullptr);
}

void reducedLatitudes(const double* latDegrees, std::size_t count, ReducedLatitude* out)
{
#ifdef VT_VECTOR_MATHS
    switch (vectorUnit()) {
    case VectorUnit::Avx512:
        return vincenty::reducedLatitudesAvx512(latDegrees, count, out);
    case VectorUnit::Avx2:
        return vincenty::reducedLatitudesAvx2(latDegrees, count, out);
    case VectorUnit::None:
        break;
    }
#endif
    for (std::size_t i = 0; i < count; ++i)
        out[i] = reducedLatitude(latDegrees[i]);
}

} // namespace vt
