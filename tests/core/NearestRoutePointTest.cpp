#include "NearestRoutePoint.h"

#include "Track.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

using vt::RoutePoint;

struct Pixel {
    double x, y;
};

// Web Mercator in pixels, reckoned here on its own.
Pixel pixelAt(const RoutePoint& p, double zoom)
{
    const double lat = std::clamp(p.lat, -85.0511287798, 85.0511287798) * M_PI / 180;
    const double world = 256 * std::exp2(zoom);
    return {(p.lng + 180) / 360 * world, (0.5 - std::asinh(std::tan(lat)) / (2 * M_PI)) * world};
}

double pixelsToSegment(Pixel p, Pixel a, Pixel b)
{
    const double dx = b.x - a.x, dy = b.y - a.y, length = dx * dx + dy * dy;
    const double t = length > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length, 0.0, 1.0) : 0;
    return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

// A ride of `laps` rounds of the same wandering loop, each a little off the
// one before (as a GPS puts the same road), with stretches without heights.
struct Ride {
    std::vector<RoutePoint> route;
    std::vector<int> rowOf;
};
Ride randomRide(std::mt19937_64& random, std::size_t points, int laps)
{
    std::uniform_real_distribution<double> step(2.0, 9.0), turn(-0.3, 0.3), jitter(-2e-6, 2e-6), unit(0, 1);
    Ride ride;
    std::vector<RoutePoint> loop;
    double lat = 46.5, lng = 8.0, heading = 0.3;
    for (std::size_t i = 0; i < points / std::size_t(laps) + 1; ++i) {
        loop.push_back({lat, lng});
        heading += turn(random);
        lat += step(random) * std::cos(heading) / 111320.0;
        lng += step(random) * std::sin(heading) / 76500.0;
    }
    int row = 0;
    bool heights = true;
    for (std::size_t i = 0; ride.route.size() < points; i = (i + 1) % loop.size()) {
        ride.route.push_back({loop[i].lat + jitter(random), loop[i].lng + jitter(random)});
        if (unit(random) < 0.01)
            heights = !heights;
        ride.rowOf.push_back(heights && unit(random) < 0.8 ? row++ : -1);
    }
    return ride;
}

// Every place asked about, each against a scan of every point: the line
// within ten pixels or not; when it is, the nearest point with a row (of
// points equally near, any will do).
void expectAsScan(const Ride& ride, std::mt19937_64& random, int clicks)
{
    const vt::NearestRoutePoint finder(ride.route, ride.rowOf);
    std::uniform_real_distribution<double> zoomOf(0, 19), offset(-40, 40), unit(0, 1);
    std::uniform_int_distribution<std::size_t> pointOf(0, ride.route.size() - 1);
    for (int c = 0; c < clicks; ++c) {
        const double zoom = zoomOf(random);
        const double world = 256 * std::exp2(zoom);
        // Mostly near the route, some anywhere around it.
        const Pixel base = pixelAt(ride.route[pointOf(random)], zoom);
        const Pixel click{base.x + offset(random) * (unit(random) < 0.2 ? 20 : 1), base.y + offset(random)};
        const RoutePoint at{std::atan(std::sinh(M_PI * (1 - 2 * click.y / world))) * 180 / M_PI, click.x / world * 360 - 180};
        const Pixel asked = pixelAt(at, zoom);
        double line = HUGE_VAL;
        for (std::size_t i = 0; i + 1 < ride.route.size() || i == 0; ++i)
            line = std::min(line, pixelsToSegment(asked, pixelAt(ride.route[i], zoom),
                pixelAt(ride.route[std::min(i + 1, ride.route.size() - 1)], zoom)));
        if (std::abs(line - vt::NearestRoutePoint::kClickPixels) < 1e-6)
            continue; // on the border, where two ways of reckoning may differ
        double nearest = HUGE_VAL;
        for (std::size_t i = 0; i < ride.route.size(); ++i)
            if (ride.rowOf[i] >= 0)
                nearest = std::min(nearest, std::hypot(pixelAt(ride.route[i], zoom).x - asked.x, pixelAt(ride.route[i], zoom).y - asked.y));
        const std::optional<vt::RouteHit> hit = finder.near(at, zoom);
        SCOPED_TRACE("click " + std::to_string(c) + " at zoom " + std::to_string(zoom));
        if (line > vt::NearestRoutePoint::kClickPixels || nearest == HUGE_VAL) {
            EXPECT_FALSE(hit) << "line " << line << " px away";
            continue;
        }
        ASSERT_TRUE(hit) << "line " << line << " px away";
        EXPECT_EQ(hit->row, ride.rowOf[hit->point]);
        const Pixel found = pixelAt(ride.route[hit->point], zoom);
        EXPECT_NEAR(std::hypot(found.x - asked.x, found.y - asked.y), nearest, 1e-6 * (1 + nearest));
    }
}

TEST(NearestRoutePoint, FindsWhatAScanOfEveryPointFinds)
{
    std::mt19937_64 random(27);
    for (const auto& [points, laps] : {std::pair{1, 1}, {2, 1}, {33, 1}, {64, 1}, {5000, 1}, {20000, 6}}) {
        SCOPED_TRACE(std::to_string(points) + " points in " + std::to_string(laps) + " laps");
        expectAsScan(randomRide(random, std::size_t(points), laps), random, points < 100 ? 200 : 400);
    }
}

TEST(NearestRoutePoint, NoRowsOrNoPlaceGivesNoPoint)
{
    const std::vector<RoutePoint> route{{47.37, 8.54}, {47.371, 8.541}};
    EXPECT_FALSE(vt::NearestRoutePoint(route, {-1, -1}).near(route[0], 15));
    const vt::NearestRoutePoint finder(route, {0, -1});
    EXPECT_EQ(finder.near(route[1], 15)->row, 0) << "the nearest point with a row, however far along";
    EXPECT_FALSE(finder.near({NAN, 8.54}, 15));
    EXPECT_FALSE(finder.near(route[0], INFINITY));
    EXPECT_FALSE(vt::NearestRoutePoint().near(route[0], 15));
}

// Rows are the tuples with a height, so a tuple at height 0 has none.
TEST(NearestRoutePoint, TuplesWithoutAHeightHaveNoRow)
{
    vt::Track track;
    track.capture.FSection = 1;
    track.load(VT_TEST_DATA "/export-zero-altitudes.kml", 1.5);
    EXPECT_EQ(vt::rowsOfTuples(track.analysis), (std::vector<int>{-1, -1, -1, 0}));
}

} // namespace
