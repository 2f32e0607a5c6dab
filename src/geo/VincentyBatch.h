#pragma once
#include "Vincenty.h"

#include <cstddef>

namespace vt {

// Both ends of one segment, as the distance needs them.
struct SegmentEnds {
    ReducedLatitude from;
    double fromLon = 0;
    ReducedLatitude to;
    double toLon = 0;
};

// The unit that works out many segments at once: one at a time, or four
// (AVX2) or eight (AVX-512) with glibc's vector maths.
enum class VectorUnit { Scalar, Avx2, Avx512 };

// The widest unit this processor has, and whether it has a given one.
VectorUnit bestVectorUnit();
bool hasVectorUnit(VectorUnit unit);

// Many segments' distances (VincentyDistance without the bearing) and many
// points' reduced latitudes, on a unit the processor has. A result never
// depends on its neighbours, so any split of the work gives the same figures.
void vincentyDistances(const SegmentEnds* segments, std::size_t count, double* distances,
                       VectorUnit unit = bestVectorUnit());
void reducedLatitudes(const double* latDegrees, std::size_t count, ReducedLatitude* out,
                      VectorUnit unit = bestVectorUnit());

} // namespace vt
