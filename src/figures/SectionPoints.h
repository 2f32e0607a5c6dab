#pragma once
#include "RideFigures.h"
#include "PointColumns.h"
#include "SensorValue.h"
#include "TrackAnalysis.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace vt {

// The selected section's points as numbers, as the analysis kept them with
// their steps' lengths (they move here, so that a million points are not
// held twice), else read from its coordinate text by the analysis' rules (an
// altitude that is no number is 0, a point with a table row has one above 0),
// with the times and sensor values the reader took beside them, NaN (NoTime)
// where a point has none. The columns are a copy where the caller still needs
// them, else moved in.
class SectionPoints {
public:
    SectionPoints(std::string_view coordText, PointColumns columns, TrackAnalysis& analysis);

    RidePoints ride() const;
    std::span<const double> recordedSpeed() const { return speed_; }
    std::size_t size() const { return points_.size(); }
    std::size_t rows() const;

private:
    std::vector<double>& sensorValues(Sensor sensor);

    PointNumberColumns points_;
    UninitialisedVector<double> steps_; // empty where the analysis kept none
    std::vector<std::uint8_t> hasRow_;
    // Empty where the section has none.
    std::vector<std::int64_t> times_;
    std::vector<double> heartRate_, cadence_, power_, temperature_, speed_;
};

// How many points a coordinate text holds.
std::size_t countTuples(std::string_view coordText);

} // namespace vt
