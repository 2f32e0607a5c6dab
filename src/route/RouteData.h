#pragma once
#include "RouteLevels.h"

#include <span>
#include <string>

namespace vt {

// The route as the Leaflet page reads it, in the machine's byte order, each
// part starting at a multiple of 8:
//   uint32 point count, uint32 level count;
//   float64 latitude and longitude of every point, in file order;
//   per level (zoom 0 on): uint32 point count, uint32 chunk count,
//     float64 south, west, north, east per chunk, uint32 first per chunk,
//     uint32 index of every point, zeros up to a multiple of 8.
std::string routeData(std::span<const RoutePoint> route);

} // namespace vt
