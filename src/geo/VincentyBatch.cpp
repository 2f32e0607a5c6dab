#include "VincentyBatch.h"

#ifdef VT_VECTOR_MATHS
#include "VincentyAvx2.h"
#endif

namespace vt {
namespace {

bool hasAvx2()
{
#ifdef VT_VECTOR_MATHS
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return avx2;
#else
    return false;
#endif
}

} // namespace

void vincentyDistances(const SegmentEnds* segments, std::size_t count, double* distances)
{
#ifdef VT_VECTOR_MATHS
    if (hasAvx2())
        return vincenty::distancesAvx2(segments, count, distances);
#endif
    for (std::size_t i = 0; i < count; ++i)
        distances[i] = VincentyDistance(segments[i].from, segments[i].fromLon, segments[i].to, segments[i].toLon, nullptr);
}

void reducedLatitudes(const double* latDegrees, std::size_t count, ReducedLatitude* out)
{
#ifdef VT_VECTOR_MATHS
    if (hasAvx2())
        return vincenty::reducedLatitudesAvx2(latDegrees, count, out);
#endif
    for (std::size_t i = 0; i < count; ++i)
        out[i] = reducedLatitude(latDegrees[i]);
}

} // namespace vt
