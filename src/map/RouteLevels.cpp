/*
 * Thins a route for each zoom, from 0 up, to the points whose absence would show at that scale.
 * routeLevels projects the route once; for each zoom radialPass drops crowded points,
 * douglasPeucker thins the rest, and chunksOf cuts the result into runs with bounding boxes.
 * Points travel as ascending indices into the route, so its exact coordinates stay available.
 */
#include "RouteLevels.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

namespace vt {
namespace {

// x grows eastward and y southward; latitude 0, longitude 0 lies at (0.5, 0.5).
struct Projected {
    double x, y;
};

// Web Mercator on a square of side 1, clamped where the map's projection
// ends, so a latitude beyond it (the file may hold any number) stays finite.
Projected project(const RoutePoint& point)
{
    constexpr double kMaxLatitude = 85.0511287798;
    const double lat = std::clamp(point.lat, -kMaxLatitude, kMaxLatitude) * std::numbers::pi / 180;
    // At the clamped latitudes the logarithm is about plus or minus 2 pi, so y runs from 0 in the
    // north to 1 in the south; at a pole itself it would be infinite.
    const double sine = std::sin(lat);
    return {(point.lng + 180) / 360, 0.5 - std::log((1 + sine) / (1 - sine)) / (4 * std::numbers::pi)};
}

double squaredDistance(const Projected& a, const Projected& b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    return dx * dx + dy * dy;
}

double squaredSegmentDistance(const Projected& p, const Projected& a, const Projected& b)
{
    double x = a.x, y = a.y;
    const double dx = b.x - x, dy = b.y - y;
    const double length = dx * dx + dy * dy;
    // A closed loop can start and end on the same point; the distance is then taken to that point,
    // without dividing by zero.
    if (length > 0) {
        // Clamping keeps the nearest point on the segment: from (0,0) to (2,0), p = (5,4) gives t
        // = 2.5, cut to 1, and a squared distance of 9 + 16 = 25.
        const double t = std::clamp(((p.x - x) * dx + (p.y - y) * dy) / length, 0.0, 1.0);
        x += t * dx;
        y += t * dy;
    }
    return (p.x - x) * (p.x - x) + (p.y - y) * (p.y - y);
}

// Points closer than the tolerance to the last one kept go first; it is
// cheap and leaves Douglas-Peucker far fewer points at coarse zooms.
std::vector<std::uint32_t> radialPass(std::span<const Projected> points, double squaredTolerance)
{
    std::vector<std::uint32_t> kept{0};
    for (std::uint32_t i = 1; i < points.size(); ++i)
        if (squaredDistance(points[i], points[kept.back()]) > squaredTolerance)
            kept.push_back(i);
    // The route's end stays even when it is close to the last point kept; a single point is not
    // added twice.
    if (kept.back() != points.size() - 1)
        kept.push_back(std::uint32_t(points.size() - 1));
    return kept;
}

// Douglas-Peucker over the candidates, with a stack of its own so that a
// long route cannot exhaust the thread's.
std::vector<std::uint32_t> douglasPeucker(
    std::span<const Projected> points, const std::vector<std::uint32_t>& candidates, double squaredTolerance)
{
    std::vector<char> keep(candidates.size(), 0);
    keep.front() = keep.back() = 1;
    std::vector<std::pair<std::size_t, std::size_t>> spans{{0, candidates.size() - 1}};
    while (!spans.empty()) {
        const auto [first, last] = spans.back();
        spans.pop_back();
        double farthest = 0;
        std::size_t at = first;
        for (std::size_t i = first + 1; i < last; ++i) {
            const double d
                = squaredSegmentDistance(points[candidates[i]], points[candidates[first]], points[candidates[last]]);
            if (d > farthest) {
                farthest = d;
                at = i;
            }
        }
        // The split point lies strictly between the ends, so both spans are shorter and the loop
        // ends.
        if (farthest > squaredTolerance) {
            keep[at] = 1;
            spans.emplace_back(first, at);
            spans.emplace_back(at, last);
        }
    }
    std::vector<std::uint32_t> kept;
    for (std::size_t i = 0; i < candidates.size(); ++i)
        if (keep[i])
            kept.push_back(candidates[i]);
    return kept;
}

std::vector<RouteChunk> chunksOf(std::span<const RoutePoint> route, const std::vector<std::uint32_t>& points)
{
    std::vector<RouteChunk> chunks;
    // Neighbouring chunks share a point, so no segment is lost between them: at 100 points a
    // chunk, 250 points give 0-100, 100-200 and 200-249. The test for 0 gives a lone point its
    // chunk.
    for (std::size_t first = 0; first == 0 || first + 1 < points.size(); first += kRouteChunkPoints) {
        const std::size_t end = std::min(points.size(), first + kRouteChunkPoints + 1);
        RouteChunk chunk{std::uint32_t(first), route[points[first]].lat, route[points[first]].lng,
            route[points[first]].lat, route[points[first]].lng};
        for (std::size_t i = first + 1; i < end; ++i) {
            const RoutePoint& p = route[points[i]];
            chunk.south = std::min(chunk.south, p.lat);
            chunk.north = std::max(chunk.north, p.lat);
            chunk.west = std::min(chunk.west, p.lng);
            chunk.east = std::max(chunk.east, p.lng);
        }
        chunks.push_back(chunk);
    }
    return chunks;
}

} // namespace

std::vector<RouteLevel> routeLevels(std::span<const RoutePoint> route)
{
    std::vector<RouteLevel> levels;
    if (route.empty())
        return levels;
    std::vector<Projected> projected(route.size());
    std::transform(route.begin(), route.end(), projected.begin(), project);
    for (int zoom = 0; zoom <= kRouteMaxZoom; ++zoom) {
        // The world is 256 pixels wide at zoom 0 and doubles with each zoom, so at zoom 3 the
        // pixel tolerance is divided by 2048.
        const double tolerance = kRouteTolerancePixels / (256 * std::ldexp(1.0, zoom));
        const double squared = tolerance * tolerance;
        std::vector<std::uint32_t> points = douglasPeucker(projected, radialPass(projected, squared), squared);
        // Once over three quarters of the points remain, this level takes the whole route and ends
        // the list: of 10 points, 8 kept is enough (32 > 30), 7 is not.
        const bool last = points.size() * 4 > route.size() * 3;
        if (last) {
            points.resize(route.size());
            std::iota(points.begin(), points.end(), 0u);
        }
        levels.push_back({points, chunksOf(route, points)});
        if (last)
            break;
    }
    return levels;
}

} // namespace vt
