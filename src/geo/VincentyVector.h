#pragma once
#include "VincentyBatch.h"

namespace vt::vincenty {

// Only on processors with AVX2, or AVX-512 (each unit is built for its set).
void distancesAvx2(const SegmentEnds* segments, std::size_t count, double* distances);
void reducedLatitudesAvx2(const double* latDegrees, std::size_t count, ReducedLatitude* out);
void distancesAvx512(const SegmentEnds* segments, std::size_t count, double* distances);
void reducedLatitudesAvx512(const double* latDegrees, std::size_t count, ReducedLatitude* out);

} // namespace vt::vincenty
