#pragma once
#include "VincentyBatch.h"

namespace vt::vincenty {

// A vector unit's batch routines; each unit is built for its set and called
// only on processors that have it.
struct VectorKernels {
    void (*distances)(const SegmentEnds* segments, std::size_t count, double* distances);
    void (*reducedLatitudes)(const double* latDegrees, std::size_t count, ReducedLatitude* out);
};

extern const VectorKernels kAvx2Kernels;
extern const VectorKernels kAvx512Kernels;

} // namespace vt::vincenty
