#pragma once
#include "PointColumns.h"

#include <optional>
#include <string_view>

namespace vt {

// What a point's sensors recorded, besides its position and time.
enum class Sensor { HeartRate, Cadence, Power, Temperature, Speed };
inline constexpr int kSensorCount = 5;

PointColumn<double>& sensorColumn(PointColumns& columns, Sensor sensor);
const PointColumn<double>& sensorColumn(const PointColumns& columns, Sensor sensor);

// Whether a value is in the sensor's range (heart rate 20-260 bpm, cadence
// 0-300 rpm, power 0-3000 W, temperature -60-70 °C, speed 0 m/s or more).
bool inSensorRange(Sensor sensor, double value);

// The value of a sensor as the file spells it, when it is one number in the
// sensor's range.
std::optional<double> sensorValue(Sensor sensor, std::string_view text);

// The sensor values of the point being read, until it is known whether the
// point is kept.
struct PointSensors {
    std::optional<double> values[kSensorCount];

    void clear() { *this = PointSensors{}; }
    // A text that is no value in range leaves nothing.
    void take(Sensor sensor, std::string_view text);
    // The point's values as the next point's.
    void addTo(PointColumns& columns) const;
};

} // namespace vt
