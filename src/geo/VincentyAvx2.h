#pragma once
#include "VincentyBatch.h"

namespace vt::vincenty {

// Only on processors with AVX2 (this file's unit is built for it).
void distancesAvx2(const SegmentEnds* segments, std::size_t count, double* distances);
void reducedLatitudesAvx2(const double* latDegrees, std::size_t count, ReducedLatitude* out);

} // namespace vt::vincenty
