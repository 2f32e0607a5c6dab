#include "RouteLevels.h"

#include <algorithm>
#include <cmath>
#include <future>
#include <numbers>
#include <numeric>

namespace vt {

MercatorPlace webMercator(const RoutePoint& point)
{
    constexpr double kMaxLatitude = 85.0511287798;
    const double lat = std::clamp(point.lat, -kMaxLatitude, kMaxLatitude) * std::numbers::pi / 180;
    const double sine = std::sin(lat);
    return {(point.lng + 180) / 360, 0.5 - std::log((1 + sine) / (1 - sine)) / (4 * std::numbers::pi)};
}

namespace {

using Projected = MercatorPlace;

// Douglas-Peucker over the candidates, with a stack of its own so that a
// long route cannot exhaust the thread's. The candidates' points are copied
// side by side first: the scans over them are most of the work.
std::vector<std::uint32_t> douglasPeucker(
    std::span<const Projected> route, const std::vector<std::uint32_t>& candidates, double squaredTolerance)
{
    std::vector<Projected> points(candidates.size());
    std::transform(candidates.begin(), candidates.end(), points.begin(), [&](std::uint32_t i) { return route[i]; });
    std::vector<char> keep(candidates.size(), 0);
    keep.front() = keep.back() = 1;
    std::vector<std::pair<std::size_t, std::size_t>> spans{{0, candidates.size() - 1}};
    while (!spans.empty()) {
        const auto [first, last] = spans.back();
        spans.pop_back();
        const Projected a = points[first];
        const double dx = points[last].x - a.x, dy = points[last].y - a.y;
        const double length = dx * dx + dy * dy;
        const double inverse = length > 0 ? 1 / length : 0;
        double farthest = 0;
        std::size_t at = first;
        for (std::size_t i = first + 1; i < last; ++i) {
            const double px = points[i].x - a.x, py = points[i].y - a.y;
            // The distance to the segment: to the nearest of its points.
            const double t = std::clamp((px * dx + py * dy) * inverse, 0.0, 1.0);
            const double ex = px - t * dx, ey = py - t * dy;
            const double d = ex * ex + ey * ey;
            if (d > farthest) {
                farthest = d;
                at = i;
            }
        }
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

// The simplified points of route[first..last], both kept, for every zoom
// up to the deepest simplified one. Each level simplifies the one a zoom
// deeper, so the work shrinks with the levels; the tolerances halve with the
// zoom, so what the levels leave out adds up to less than twice the
// tolerance of the coarsest.
std::vector<std::vector<std::uint32_t>> simplifiedLevels(
    std::span<const Projected> projected, std::uint32_t first, std::uint32_t last)
{
    std::vector<std::vector<std::uint32_t>> simplified(kRouteDeepestSimplifiedZoom + 1);
    std::vector<std::uint32_t> finer(last - first + 1);
    std::iota(finer.begin(), finer.end(), first);
    for (int zoom = kRouteDeepestSimplifiedZoom; zoom >= 0; --zoom) {
        const double tolerance = kRouteTolerancePixels / (256 * std::ldexp(1.0, zoom));
        simplified[std::size_t(zoom)] = douglasPeucker(projected, finer, tolerance * tolerance);
        finer = simplified[std::size_t(zoom)];
    }
    return simplified;
}

} // namespace

std::vector<RouteLevel> routeLevels(std::span<const RoutePoint> route)
{
    if (route.empty())
        return {};
    // The two halves on two threads, as the load's analysis has done its
    // work by now; the middle point ends one half and starts the other.
    const std::uint32_t last = std::uint32_t(route.size() - 1), middle = last / 2;
    std::vector<Projected> projected(route.size());
    auto projectFrom = [&](std::size_t from, std::size_t to) {
        std::transform(route.begin() + std::ptrdiff_t(from), route.begin() + std::ptrdiff_t(to),
            projected.begin() + std::ptrdiff_t(from), webMercator);
    };
    auto secondProjected = std::async(std::launch::async, projectFrom, middle, route.size());
    projectFrom(0, middle);
    secondProjected.get();
    auto secondHalf = std::async(std::launch::async, simplifiedLevels, std::span<const Projected>(projected), middle, last);
    std::vector<std::vector<std::uint32_t>> simplified = simplifiedLevels(projected, 0, middle);
    const std::vector<std::vector<std::uint32_t>> second = secondHalf.get();

    std::vector<RouteLevel> levels;
    for (std::size_t zoom = 0; zoom < simplified.size(); ++zoom) {
        std::vector<std::uint32_t>& points = simplified[zoom];
        points.insert(points.end(), second[zoom].begin() + 1, second[zoom].end());
        if (points.size() * 4 > route.size() * 3)
            break;
        levels.push_back({std::move(points), {}});
    }
    std::vector<std::uint32_t> every(route.size());
    std::iota(every.begin(), every.end(), 0u);
    levels.push_back({std::move(every), {}});
    for (RouteLevel& level : levels)
        level.chunks = chunksOf(route, level.points);
    return levels;
}

} // namespace vt
