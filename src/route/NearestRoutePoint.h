#pragma once
#include "RouteLevels.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace vt {

struct TrackAnalysis;

// Where a click on the map lands: the route point with a table row that is
// nearest the pointer.
struct RouteHit {
    std::uint32_t point = 0; // index among the section's tuples
    int row = 0;             // its table row
};

// Finds, for a place on the map, whether the route's line passes within a
// few screen pixels and which point with a row lies nearest. The line is the
// one through every point; the map draws it within two pixels of that.
// Runs of consecutive points are boxed in a tree, so a question looks at the
// runs near the place, never at every point.
class NearestRoutePoint {
public:
    NearestRoutePoint() = default;
    // rowOfPoint: each point's table row, or -1 for a point without one.
    NearestRoutePoint(std::span<const RoutePoint> route, std::vector<int> rowOfPoint);

    // zoom: the map's, where the world is 256 * 2^zoom pixels wide (Web
    // Mercator, as Leaflet and Google Maps draw it).
    std::optional<RouteHit> near(const RoutePoint& at, double zoom, double pixels = kClickPixels) const;

    static constexpr double kClickPixels = 10;
    static constexpr std::size_t kRunPoints = 32;

private:
    struct Box {
        double left = 1, top = 1, right = 0, bottom = 0; // empty while right < left
        void take(MercatorPlace p);
        void take(const Box& other);
        double squaredDistance(MercatorPlace p) const;
    };
    struct Node {
        Box line; // every point of its runs
        Box rows; // its points with a row
    };

    void build(std::size_t node, std::size_t first, std::size_t last);
    bool lineWithin(MercatorPlace at, double squared, std::size_t node, std::size_t first, std::size_t last) const;
    void nearestRow(MercatorPlace at, std::size_t node, std::size_t first, std::size_t last, double& best,
        std::optional<std::uint32_t>& found) const;

    std::vector<MercatorPlace> m_places;
    std::vector<int> m_rowOf;
    std::vector<Node> m_nodes; // node 1 holds every run, node n's halves are 2n and 2n + 1
    std::size_t m_runs = 0;
};

// Each tuple's table row, or -1 for a tuple without one.
std::vector<int> rowsOfTuples(const TrackAnalysis& analysis);

// Squared distance in the unit square from p to the segment a-b.
double squaredDistanceToSegment(MercatorPlace p, MercatorPlace a, MercatorPlace b);

} // namespace vt
