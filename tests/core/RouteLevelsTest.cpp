#include "RouteLevels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace {

using vt::RoutePoint;

// Pixels at the zoom, Web Mercator on a world 256 pixels wide at zoom 0.
struct Pixel {
    double x, y;
};
Pixel pixelAt(const RoutePoint& p, int zoom)
{
    const double lat = std::clamp(p.lat, -85.0511287798, 85.0511287798) * M_PI / 180;
    const double world = 256 * std::pow(2.0, zoom);
    return {(p.lng + 180) / 360 * world, (0.5 - std::asinh(std::tan(lat)) / (2 * M_PI)) * world};
}

double distanceToSegment(Pixel p, Pixel a, Pixel b)
{
    const double dx = b.x - a.x, dy = b.y - a.y, length = dx * dx + dy * dy;
    const double t = length > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length, 0.0, 1.0) : 0;
    return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

// What the page relies on: each level is the route in file order with its
// first and last point, no point left out lies more than twice the tolerance
// off the line drawn at the level's zoom, and the chunks, joined where they
// meet, are the level, each inside its box.
void expectDrawable(const std::vector<RoutePoint>& route, const std::vector<vt::RouteLevel>& levels)
{
    ASSERT_FALSE(levels.empty());
    ASSERT_LE(levels.size(), std::size_t(vt::kRouteDeepestSimplifiedZoom + 2));
    EXPECT_EQ(levels.back().points.size(), route.size());
    for (std::size_t zoom = 0; zoom < levels.size(); ++zoom) {
        SCOPED_TRACE("zoom " + std::to_string(zoom));
        const vt::RouteLevel& level = levels[zoom];
        ASSERT_FALSE(level.points.empty());
        EXPECT_EQ(level.points.front(), 0u);
        EXPECT_EQ(level.points.back(), route.size() - 1);
        for (std::size_t k = 1; k < level.points.size(); ++k) {
            ASSERT_LT(level.points[k - 1], level.points[k]);
            const Pixel a = pixelAt(route[level.points[k - 1]], int(zoom)), b = pixelAt(route[level.points[k]], int(zoom));
            for (std::uint32_t i = level.points[k - 1] + 1; i < level.points[k]; ++i)
                ASSERT_LE(distanceToSegment(pixelAt(route[i], int(zoom)), a, b), 2 * vt::kRouteTolerancePixels) << "point " << i;
        }
        ASSERT_FALSE(level.chunks.empty());
        EXPECT_EQ(level.chunks.front().first, 0u);
        for (std::size_t c = 0; c < level.chunks.size(); ++c) {
            const vt::RouteChunk& chunk = level.chunks[c];
            const std::size_t last = c + 1 < level.chunks.size() ? level.chunks[c + 1].first : level.points.size() - 1;
            ASSERT_LT(chunk.first, last + (level.points.size() == 1));
            EXPECT_LE(last - chunk.first, vt::kRouteChunkPoints);
            for (std::size_t k = chunk.first; k <= last; ++k) {
                const RoutePoint& p = route[level.points[k]];
                ASSERT_TRUE(p.lat >= chunk.south && p.lat <= chunk.north && p.lng >= chunk.west && p.lng <= chunk.east)
                    << "chunk " << c << " point " << k;
            }
        }
    }
}

// A ride that turns all the time, as a cyclist's track does.
std::vector<RoutePoint> wanderingRide(std::size_t points)
{
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> step(3.0, 8.0), turn(-0.2, 0.2);
    std::vector<RoutePoint> route;
    double lat = 46.5, lng = 8.0, heading = 0.3;
    for (std::size_t i = 0; i < points; ++i) {
        route.push_back({lat, lng});
        heading += turn(random);
        lat += step(random) * std::cos(heading) / 111320.0;
        lng += step(random) * std::sin(heading) / 78000.0;
    }
    return route;
}

TEST(RouteLevels, EveryLevelDrawsTheRouteWithinTwoPixelsInChunksThatCoverIt)
{
    const std::vector<RoutePoint> ride = wanderingRide(30000);
    const std::vector<vt::RouteLevel> levels = vt::routeLevels(ride);
    expectDrawable(ride, levels);
    // The point of it: zoomed out, the page draws a few points, not all.
    EXPECT_LT(levels.front().points.size(), 20u);
    EXPECT_LT(levels[12].points.size(), ride.size() / 10);
}

TEST(RouteLevels, RoutesAtTheEdges)
{
    std::vector<RoutePoint> line;
    for (int i = 0; i < 1000; ++i)
        line.push_back({47 + i * 1e-4, 8 + i * 1e-4});
    const struct {
        const char* name;
        std::vector<RoutePoint> route;
    } cases[] = {
        {"one point", {{47.37, 8.54}}},
        {"the same point twice", {{47.37, 8.54}, {47.37, 8.54}}},
        {"beyond the map's projection", {{404, 8.54}, {-95, 400}, {0, -5.1}, {90, 0}}},
        {"a straight line", line},
        {"a chunk and one point", wanderingRide(vt::kRouteChunkPoints + 2)},
    };
    for (const auto& [name, route] : cases) {
        SCOPED_TRACE(name);
        expectDrawable(route, vt::routeLevels(route));
    }
    // Its ends, and the middle where the two halves simplified apart meet.
    EXPECT_EQ(vt::routeLevels(line).front().points, (std::vector<std::uint32_t>{0, 499, 999}));
    EXPECT_TRUE(vt::routeLevels({}).empty());
}

} // namespace
