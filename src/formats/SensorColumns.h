#pragma once
#include <cmath>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace vt {

// What a point's sensors recorded, besides its position and time.
enum class Sensor { HeartRate, Cadence, Power, Temperature, Speed };
inline constexpr int kSensorCount = 5;

// Whether a value is in the sensor's range (heart rate 20-260 bpm, cadence
// 0-300 rpm, power 0-3000 W, temperature -60-70 °C, speed 0 m/s or more).
bool inSensorRange(Sensor sensor, double value);

// The value of a sensor as the file spells it, when it is one number in the
// sensor's range.
std::optional<double> sensorValue(Sensor sensor, std::string_view text);

// The sensor values of the selected section's points, by the point's number
// in the section (from 0). A column comes to be with its first value, so a
// file without any costs nothing; a point without a value holds NaN.
class SensorColumns {
public:
    void set(Sensor sensor, std::size_t point, double value);
    // A whole column at once, a value (or NaN) for each point.
    void setColumn(Sensor sensor, std::vector<double>&& values) { columns_[int(sensor)] = std::move(values); }
    // The values of points first.. go (an array that does not pair with the
    // points).
    void drop(Sensor sensor, std::size_t first);
    // Every column that exists gets an entry for each of the section's points.
    void finish(std::size_t points);

    const std::vector<double>& operator[](Sensor s) const { return columns_[int(s)]; }

private:
    std::vector<double> columns_[kSensorCount];
};

// The sensor values of the point being read, until it is known whether the
// point is kept and which number it has.
struct PointSensors {
    double values[kSensorCount] = {NAN, NAN, NAN, NAN, NAN};

    void clear() { *this = PointSensors{}; }
    // A text that is no value in range leaves nothing.
    void take(Sensor sensor, std::string_view text);
    void storeAt(SensorColumns& columns, std::size_t point) const;
};

} // namespace vt
