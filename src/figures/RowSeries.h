#pragma once
#include "RideFigures.h"

#include <cstdint>
#include <vector>

namespace vt {

// The ride's values at the table's rows, for the table's columns and the
// chart's series: one entry per row, NaN (NoTime) where the row's point has
// none; a column the section lacks is empty.
struct RowSeries {
    std::vector<std::int64_t> timeMs;
    // The recorded speed, else the speed of the step from the previous timed
    // point (none for a jump, or a step of no duration), in m/s.
    std::vector<double> speedMps;
    std::vector<double> heartRate, cadence, power, temperature;
};

RowSeries rowSeries(const RidePoints& points, std::span<const double> recordedSpeed);

} // namespace vt
