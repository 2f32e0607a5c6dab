/*
 * Collects the times and sensor values of a section's points into columns indexed by point number.
 * A PointValues gathers the texts of one point, dropping those that do not parse or lie out of
 * range, and storeAt writes what is left once the point's number is known. Columns grow only as
 * values arrive, so they may differ in length until finish, called after the last point, brings
 * those in use to one length.
 */
#include "PointColumns.h"

#include "IsoTime.h"
#include "NumberRule.h"
#include "PointValue.h"

#include <algorithm>

namespace vt {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct Range {
    double low, high;
};

// In the order of the Sensor enum, which is the index; both ends are allowed.
constexpr Range kRanges[kSensorCount] = {
    {20, 260}, {0, 300}, {0, 3000}, {-60, 70}, {0, std::numeric_limits<double>::infinity()},
};

template <class T>
void put(std::vector<T>& column, std::size_t point, T value, T none)
{
    // A first value for point 3 makes four entries: points 0 to 2 hold none, then the value goes
    // in.
    if (column.size() <= point)
        column.resize(point + 1, none);
    column[point] = value;
}

template <class T>
void cut(std::vector<T>& column, std::size_t first)
{
    if (column.size() > first)
        column.resize(first);
}

template <class T>
void pad(std::vector<T>& column, std::size_t points, T none)
{
    // An empty column stays empty, which is how a kind of value the file lacks is told.
    if (!column.empty())
        column.resize(points, none);
}

} // namespace

std::optional<double> sensorValue(Sensor sensor, std::string_view text)
{
    const std::string_view value = trimmedValue(text);
    if (!valueProblem("value", value).empty())
        return std::nullopt;
    const auto number = parseNumber(value);
    const Range range = kRanges[int(sensor)];
    // Written as a negated test so that a NaN, which fails both comparisons, is refused too.
    if (!number || !(*number >= range.low && *number <= range.high))
        return std::nullopt;
    return number;
}

void PointColumns::clear()
{
    *this = PointColumns{};
}

void PointColumns::setTime(std::size_t point, std::int64_t ms)
{
    put(times_, point, ms, NoTime);
}

void PointColumns::setSensor(Sensor sensor, std::size_t point, double value)
{
    put(sensors_[int(sensor)], point, value, kNaN);
}

void PointColumns::dropTimes(std::size_t first)
{
    cut(times_, first);
}

void PointColumns::dropSensor(Sensor sensor, std::size_t first)
{
    cut(sensors_[int(sensor)], first);
}

void PointColumns::finish(std::size_t points)
{
    pad(times_, points, NoTime);
    for (auto& column : sensors_)
        pad(column, points, kNaN);
}

void PointValues::takeTime(std::string_view text)
{
    if (const auto ms = parseIsoTimeMs(text))
        time = *ms;
}

void PointValues::takeSensor(Sensor sensor, std::string_view text)
{
    if (const auto value = sensorValue(sensor, text))
        sensors[int(sensor)] = *value;
}

void PointValues::storeAt(PointColumns& columns, std::size_t point) const
{
    if (time != NoTime)
        columns.setTime(point, time);
    for (int s = 0; s < kSensorCount; ++s)
        if (!std::isnan(sensors[s]))
            columns.setSensor(Sensor(s), point, sensors[s]);
}

bool PointColumns::empty() const
{
    return times_.empty() && std::all_of(std::begin(sensors_), std::end(sensors_), [](const auto& c) { return c.empty(); });
}

} // namespace vt
