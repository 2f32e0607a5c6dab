/*
 * Turns sensor texts into checked numbers and files them in the columns. A point's texts pass
 * through take, which keeps what sensorValue accepts; addTo then hands the whole set on as one
 * point.
 */
#include "SensorValue.h"

#include "NumberRule.h"
#include "PointValue.h"

#include <limits>

namespace vt {
namespace {

struct Range {
    double low, high;
};

// In the order of Sensor, whose value is the index; both bounds belong to the range.
constexpr Range kRanges[kSensorCount] = {
    {20, 260}, {0, 300}, {0, 3000}, {-60, 70}, {0, std::numeric_limits<double>::infinity()},
};

} // namespace

bool inSensorRange(Sensor sensor, double value)
{
    const Range range = kRanges[int(sensor)];
    // NaN fails both comparisons and so is out of range.
    return value >= range.low && value <= range.high;
}

PointColumn<double>& sensorColumn(PointColumns& columns, Sensor sensor)
{
    switch (sensor) {
    case Sensor::HeartRate:
        return columns.heartRate;
    case Sensor::Cadence:
        return columns.cadence;
    case Sensor::Power:
        return columns.power;
    case Sensor::Temperature:
        return columns.temperature;
    case Sensor::Speed:
        break;
    }
    return columns.speed;
}

const PointColumn<double>& sensorColumn(const PointColumns& columns, Sensor sensor)
{
    // The cast only reuses the switch above; the column goes back as const.
    return sensorColumn(const_cast<PointColumns&>(columns), sensor);
}

std::optional<double> sensorValue(Sensor sensor, std::string_view text)
{
    const std::string_view value = trimmedValue(text);
    if (!valueProblem("value", value).empty())
        return std::nullopt;
    const auto number = parseNumber(value);
    if (!number || !inSensorRange(sensor, *number))
        return std::nullopt;
    return number;
}

void PointSensors::take(Sensor sensor, std::string_view text)
{
    // A rejected text leaves an earlier value of the same sensor standing.
    if (const auto value = sensorValue(sensor, text))
        values[int(sensor)] = *value;
}

void PointSensors::addTo(PointColumns& columns) const
{
    // Sensors without a value are added too, so that each column counts this point and stays in
    // step with the others.
    for (int s = 0; s < kSensorCount; ++s)
        sensorColumn(columns, Sensor(s)).add(values[s]);
}

} // namespace vt
