#pragma once

namespace vt::vincenty {

// WGS-84 and the iteration's limits.
constexpr double kA = 6378137.0;
constexpr double kB = 6356752.3142;
constexpr double kF = 1.0 / 298.257223563;
constexpr double kDegToRad = 0.017453292519943295;
constexpr int kIterationLimit = 100;
constexpr double kThreshold = 1e-12;

} // namespace vt::vincenty
