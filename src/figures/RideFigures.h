#pragma once
#include <cstdint>
#include <limits>
#include <optional>
#include <span>

namespace vt {

// The time of a point that has none.
inline constexpr std::int64_t NoTime = std::numeric_limits<std::int64_t>::min();

// The points of a section, or of a stretch of it, one entry per point in
// every span that is not empty. A column the section lacks is an empty span;
// a point without a sample holds NaN (NoTime for the time).
struct RidePoints {
    std::span<const double> latitude, longitude; // degrees
    std::span<const double> altitude;            // metres
    std::span<const std::uint8_t> hasRow;        // non-zero where the point has a table row
    std::span<const std::int64_t> timeMs;        // milliseconds since 1970 UTC
    std::span<const double> heartRate, cadence, power, temperature;
    // Where known, the geodesic length of each point's step from the point
    // before, which an interval between neighbours takes instead of measuring.
    std::span<const double> stepMetres;

    std::size_t size() const { return latitude.size(); }
    // Points first..last (0-based, inclusive) alone, as if they were the section.
    RidePoints range(std::size_t first, std::size_t last) const;
};

struct ElevationFigures {
    double ascentM = 0, descentM = 0;
};

struct TimeFigures {
    std::int64_t startMs = 0, endMs = 0;
    double durationS = 0, movingS = 0, movingM = 0;
    std::optional<double> averageSpeedMps; // none without moving time
    std::optional<double> topSpeedMps;     // none when no window spans 10 s
};

struct SensorFigures {
    std::optional<double> average; // none when no sample counts (cadence at 0 only)
    double max = 0;
};

struct TemperatureFigures {
    double min = 0, average = 0, max = 0;
};

// Each group is absent when the points lack what it needs.
struct RideFigures {
    std::optional<ElevationFigures> elevation;
    std::optional<TimeFigures> time;
    std::optional<SensorFigures> heartRate, cadence, power;
    std::optional<TemperatureFigures> temperature;
};

// The figures of a ride, by its rules:
// - time: only timed points count, at least two of them. An interval joins
//   consecutive timed points in file order, its distance geodesic. One with
//   a duration of 0 or less, or faster than 100 m/s (a GPS jump), counts for
//   nothing; one of at least 0.5 m/s is moving. The top speed is the fastest
//   window from a timed point to the first later one at least 10 s after it,
//   over the distances of the intervals between (jumps as 0).
// - heart rate, power: average and greatest sample; cadence: average of the
//   samples above 0 and the greatest; temperature: lowest, average, highest.
// - ascent, descent: over the points with a table row, a climb or drop of at
//   least 5 m from the reference counts and moves the reference there.
RideFigures rideFigures(const RidePoints& points);

} // namespace vt
