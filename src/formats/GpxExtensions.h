#pragma once
#include "SensorValue.h"

#include <optional>
#include <string_view>

namespace vt {

// The sensor an element inside a GPX point's extensions holds, by its local
// name: Garmin's TrackPointExtension (v1, v2) and the usual spellings of power.
inline std::optional<Sensor> extensionSensor(std::string_view local)
{
    if (local == "hr")
        return Sensor::HeartRate;
    if (local == "cad")
        return Sensor::Cadence;
    if (local == "atemp")
        return Sensor::Temperature;
    if (local == "speed")
        return Sensor::Speed;
    if (local == "power" || local == "PowerInWatts")
        return Sensor::Power;
    return std::nullopt;
}

} // namespace vt
