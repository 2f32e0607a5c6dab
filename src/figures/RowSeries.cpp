/*
 * Thins a section's point columns to the points with a table row, and fills in a speed where none
 * was recorded. Speeds are worked out over all points before the thinning, so a row's step starts
 * at the timed point before it even if that one has no row.
 */
#include "RowSeries.h"

#include "Vincenty.h"

#include <cmath>

namespace vt {
namespace {

constexpr double kJumpMps = 100; // as the ride's figures count a GPS jump

template <class T>
std::vector<T> atRows(std::span<const T> column, std::span<const std::uint8_t> hasRow)
{
    std::vector<T> rows;
    if (column.empty())
        return rows;
    for (std::size_t i = 0; i < column.size(); ++i)
        if (hasRow[i])
            rows.push_back(column[i]);
    return rows;
}

std::vector<double> stepSpeeds(const RidePoints& p, std::span<const double> recorded)
{
    std::vector<double> speeds(p.size(), NAN);
    // An empty result, not one full of NaN, marks the column as lacking.
    if (p.timeMs.empty() && recorded.empty())
        return {};
    std::size_t previous = p.size(); // the last timed point, none yet
    for (std::size_t i = 0; i < p.size(); ++i) {
        if (!recorded.empty() && !std::isnan(recorded[i]))
            speeds[i] = recorded[i];
        if (p.timeMs.empty() || p.timeMs[i] == NoTime)
            continue;
        if (previous < p.size() && std::isnan(speeds[i])) {
            double bearing;
            const double metres = VincentyDistance(p.latitude[previous], p.longitude[previous], p.latitude[i], p.longitude[i], bearing);
            const double seconds = double(p.timeMs[i] - p.timeMs[previous]) / 1000;
            // 30 m in 2 s gives 15 m/s; 300 m in 2 s is over the limit and stays NaN, as does a
            // NaN length.
            if (seconds > 0 && metres / seconds <= kJumpMps)
                speeds[i] = metres / seconds;
        }
        // Moves on after a jump too, so the next step starts here.
        previous = i;
    }
    return speeds;
}

} // namespace

RowSeries rowSeries(const RidePoints& points, std::span<const double> recordedSpeed)
{
    RowSeries s;
    const auto rows = points.hasRow;
    s.timeMs = atRows(points.timeMs, rows);
    const std::vector<double> speeds = stepSpeeds(points, recordedSpeed);
    s.speedMps = atRows(std::span<const double>(speeds), rows);
    s.heartRate = atRows(points.heartRate, rows);
    s.cadence = atRows(points.cadence, rows);
    s.power = atRows(points.power, rows);
    s.temperature = atRows(points.temperature, rows);
    return s;
}

} // namespace vt
