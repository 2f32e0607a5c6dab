/*
 * Checks sensor texts against their ranges and keeps the values in one column a sensor, indexed by
 * point number. PointSensors holds the values of a single point until storeAt is given its number;
 * NaN marks a value that is missing, there and in the columns. A column is created by its first
 * value, and finish, run after the last point, evens out the lengths.
 */
#include "SensorColumns.h"

#include "NumberRule.h"
#include "PointValue.h"

#include <limits>

namespace vt {
namespace {

struct Range {
    double low, high;
};

constexpr Range kRanges[kSensorCount] = {
    {20, 260}, {0, 300}, {0, 3000}, {-60, 70}, {0, std::numeric_limits<double>::infinity()},
};

} // namespace

bool inSensorRange(Sensor sensor, double value)
{
    const Range range = kRanges[int(sensor)];
    // A NaN fails both comparisons and so counts as out of range.
    return value >= range.low && value <= range.high;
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

void SensorColumns::set(Sensor sensor, std::size_t point, double value)
{
    std::vector<double>& column = columns_[int(sensor)];
    if (column.size() <= point)
        column.resize(point + 1, NAN);
    column[point] = value;
}

void SensorColumns::drop(Sensor sensor, std::size_t first)
{
    std::vector<double>& column = columns_[int(sensor)];
    // A column that is already shorter is left alone, since a resize would lengthen it with zeros.
    if (column.size() > first)
        column.resize(first);
}

void SensorColumns::finish(std::size_t points)
{
    for (auto& column : columns_)
        if (!column.empty())
            column.resize(points, NAN);
}

void PointSensors::take(Sensor sensor, std::string_view text)
{
    if (const auto value = sensorValue(sensor, text))
        values[int(sensor)] = *value;
}

void PointSensors::storeAt(SensorColumns& columns, std::size_t point) const
{
    for (int s = 0; s < kSensorCount; ++s)
        if (!std::isnan(values[s]))
            columns.set(Sensor(s), point, values[s]);
}

} // namespace vt
