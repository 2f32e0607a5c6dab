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

// Many segments' distances (VincentyDistance without the bearing) and many
// points' reduced latitudes, four at a time with glibc's vector maths where
// the processor has AVX2. A result never depends on its neighbours, so any
// split of the work gives the same figures.
void vincentyDistances(const SegmentEnds* segments, std::size_t count, double* distances);
void reducedLatitudes(const double* latDegrees, std::size_t count, ReducedLatitude* out);

} // namespace vt
