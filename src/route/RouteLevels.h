#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace vt {

struct RoutePoint {
    double lat = 0;
    double lng = 0;
};

// A point in Web Mercator on a square of side 1, as the maps place it at
// zoom 0 divided by 256, clamped where the projection ends, so a latitude
// beyond it (the file may hold any number) stays finite.
struct MercatorPlace {
    double x = 0, y = 0;
};
MercatorPlace webMercator(const RoutePoint& point);

// The points of a level from first to first of the next chunk (or the
// level's end), both included, so that chunks drawn side by side join up;
// the box holds all of them.
struct RouteChunk {
    std::uint32_t first = 0;
    double south = 0, west = 0, north = 0, east = 0;
};

// The route as drawn at one zoom: the indexes of the points kept, in file
// order, first and last point always among them.
struct RouteLevel {
    std::vector<std::uint32_t> points;
    std::vector<RouteChunk> chunks;
};

// Deeper zooms show so little of a ride that all its points near the view
// are few; simplifying for them would cost the load more than it saves.
inline constexpr int kRouteDeepestSimplifiedZoom = 17;
inline constexpr std::size_t kRouteChunkPoints = 256;
// Per level, as Leaflet simplifies a line by default; as the levels build on
// each other, no point strays more than twice that from the line drawn at
// the level's zoom, under the width of the route's line.
inline constexpr double kRouteTolerancePixels = 1.0;

// One level per zoom from 0 on, each drawing the route within two pixels of
// the full line, and last a level of every point, for the deeper zooms. A
// zoom whose level would keep most of the points gets that last level.
std::vector<RouteLevel> routeLevels(std::span<const RoutePoint> route);

} // namespace vt
