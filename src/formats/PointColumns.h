#pragma once
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

namespace vt {

// The time of a point that has none.
inline constexpr std::int64_t NoTime = std::numeric_limits<std::int64_t>::min();

// What a point's sensors recorded, besides its position.
enum class Sensor { HeartRate, Cadence, Power, Temperature, Speed };
inline constexpr int kSensorCount = 5;

// The value of a sensor as the file spells it, when it is one number in the
// sensor's range (heart rate 20-260 bpm, cadence 0-300 rpm, power 0-3000 W,
// temperature -60-70 °C, speed 0 m/s or more).
std::optional<double> sensorValue(Sensor sensor, std::string_view text);

// The times and sensor values of the selected section's points, by the
// point's number in the section (from 0). A column comes to be with its first
// value, so a file without any costs nothing; a point without a value holds
// NoTime or NaN.
class PointColumns {
public:
    void clear();
    void setTime(std::size_t point, std::int64_t ms);
    void setSensor(Sensor sensor, std::size_t point, double value);
    // The times of points first.. (a track whose times do not pair with its
    // points) go.
    void dropTimes(std::size_t first);
    void dropSensor(Sensor sensor, std::size_t first);
    // Every column that exists gets an entry for each of the section's points.
    void finish(std::size_t points);

    const std::vector<std::int64_t>& times() const { return times_; }
    const std::vector<double>& sensor(Sensor s) const { return sensors_[int(s)]; }
    bool empty() const;

private:
    std::vector<std::int64_t> times_;
    std::vector<double> sensors_[kSensorCount];
};

// The values of the point being read, until it is known whether the point is
// kept and which number it has.
struct PointValues {
    std::int64_t time = NoTime;
    double sensors[kSensorCount] = {NAN, NAN, NAN, NAN, NAN};

    void clear() { *this = PointValues{}; }
    // A time (ISO 8601) or sensor text; one that is no value leaves nothing.
    void takeTime(std::string_view text);
    void takeSensor(Sensor sensor, std::string_view text);
    void storeAt(PointColumns& columns, std::size_t point) const;
};

} // namespace vt
