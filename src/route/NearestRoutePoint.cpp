/*
 * Answers a map click in two passes over one binary tree of runs, in squared Web Mercator
 * distances. The constructor projects the route and build fills two boxes per node, one for the
 * line and one for the points with a row. near first asks lineWithin whether the line passes close
 * enough, and only then lets nearestRow pick the point, which may itself lie farther away than the
 * tolerance. Both walks number the nodes as build did, starting from node 1 and the full range of
 * runs.
 */
#include "NearestRoutePoint.h"

#include "TrackAnalysis.h"

#include <algorithm>
#include <cmath>

namespace vt {

double squaredDistanceToSegment(MercatorPlace p, MercatorPlace a, MercatorPlace b)
{
    const double dx = b.x - a.x, dy = b.y - a.y, px = p.x - a.x, py = p.y - a.y;
    const double length = dx * dx + dy * dy;
    // t is the share of the way from a to b where p projects, held to the segment's ends. When a
    // equals b it stays 0, which avoids a division by zero and measures to a.
    const double t = length > 0 ? std::clamp((px * dx + py * dy) / length, 0.0, 1.0) : 0.0;
    const double ex = px - t * dx, ey = py - t * dy;
    return ex * ex + ey * ey;
}

void NearestRoutePoint::Box::take(MercatorPlace p)
{
    if (right < left) {
        left = right = p.x;
        top = bottom = p.y;
        return;
    }
    left = std::min(left, p.x);
    right = std::max(right, p.x);
    top = std::min(top, p.y);
    bottom = std::max(bottom, p.y);
}

void NearestRoutePoint::Box::take(const Box& other)
{
    // An empty box still holds the corners 1 and 0, and taking those would stretch this box over
    // the whole unit square.
    if (other.right < other.left)
        return;
    take(MercatorPlace{other.left, other.top});
    take(MercatorPlace{other.right, other.bottom});
}

double NearestRoutePoint::Box::squaredDistance(MercatorPlace p) const
{
    if (right < left)
        return HUGE_VAL;
    const double dx = std::max({left - p.x, 0.0, p.x - right}), dy = std::max({top - p.y, 0.0, p.y - bottom});
    return dx * dx + dy * dy;
}

NearestRoutePoint::NearestRoutePoint(std::span<const RoutePoint> route, std::vector<int> rowOfPoint)
    : m_places(route.size())
    , m_rowOf(std::move(rowOfPoint))
    , m_runs((route.size() + kRunPoints - 1) / kRunPoints)
{
    std::transform(route.begin(), route.end(), m_places.begin(), webMercator);
    // From here on every point has an entry: a short list is filled up with -1, a long one is cut.
    m_rowOf.resize(route.size(), -1);
    if (m_runs == 0)
        return;
    // Halving the runs unevenly can leave gaps in the numbering; four times the runs is enough for
    // every index.
    m_nodes.resize(4 * m_runs);
    build(1, 0, m_runs - 1);
}

// A run holds the segments from its first point on, so it ends at the next
// run's first point; its rows are its own points.
void NearestRoutePoint::build(std::size_t node, std::size_t first, std::size_t last)
{
    Node& n = m_nodes[node];
    if (first == last) {
        // end is included here, since the run's last segment reaches the next run's first point.
        // With 33 points, run 0 takes points 0 to 32 and run 1 only point 32.
        const std::size_t begin = first * kRunPoints, end = std::min(begin + kRunPoints, m_places.size() - 1);
        for (std::size_t i = begin; i <= end; ++i) {
            n.line.take(m_places[i]);
            if (m_rowOf[i] >= 0 && i < begin + kRunPoints)
                n.rows.take(m_places[i]);
        }
        return;
    }
    const std::size_t middle = (first + last) / 2;
    build(2 * node, first, middle);
    build(2 * node + 1, middle + 1, last);
    for (const std::size_t half : {2 * node, 2 * node + 1}) {
        m_nodes[node].line.take(m_nodes[half].line);
        m_nodes[node].rows.take(m_nodes[half].rows);
    }
}

bool NearestRoutePoint::lineWithin(MercatorPlace at, double squared, std::size_t node, std::size_t first, std::size_t last) const
{
    if (m_nodes[node].line.squaredDistance(at) > squared)
        return false;
    if (first == last) {
        const std::size_t begin = first * kRunPoints, end = std::min(begin + kRunPoints, m_places.size() - 1);
        // The last run may be a single point, as with 33 points, and then has no segment for the
        // loop to test.
        if (begin == end)
            return squaredDistanceToSegment(at, m_places[begin], m_places[begin]) <= squared;
        for (std::size_t i = begin; i < end; ++i)
            if (squaredDistanceToSegment(at, m_places[i], m_places[i + 1]) <= squared)
                return true;
        return false;
    }
    const std::size_t middle = (first + last) / 2;
    return lineWithin(at, squared, 2 * node, first, middle) || lineWithin(at, squared, 2 * node + 1, middle + 1, last);
}

// The nearer half first, so that the farther one is mostly left out. Of
// points at the same distance the first is taken.
void NearestRoutePoint::nearestRow(MercatorPlace at, std::size_t node, std::size_t first, std::size_t last, double& best,
    std::optional<std::uint32_t>& found) const
{
    // A box exactly as far as the best is still searched, because it may hold a point with a lower
    // index.
    if (m_nodes[node].rows.squaredDistance(at) > best)
        return;
    if (first == last) {
        const std::size_t begin = first * kRunPoints, end = std::min(begin + kRunPoints, m_places.size());
        for (std::size_t i = begin; i < end; ++i) {
            if (m_rowOf[i] < 0)
                continue;
            const double dx = m_places[i].x - at.x, dy = m_places[i].y - at.y, d = dx * dx + dy * dy;
            // The farther half may be searched before the lower one, so a tie is settled by index
            // and not by order of visit.
            if (d < best || (d == best && found && i < *found)) {
                best = d;
                found = std::uint32_t(i);
            }
        }
        return;
    }
    const std::size_t middle = (first + last) / 2;
    const bool lowFirst = m_nodes[2 * node].rows.squaredDistance(at) <= m_nodes[2 * node + 1].rows.squaredDistance(at);
    if (lowFirst) {
        nearestRow(at, 2 * node, first, middle, best, found);
        nearestRow(at, 2 * node + 1, middle + 1, last, best, found);
    } else {
        nearestRow(at, 2 * node + 1, middle + 1, last, best, found);
        nearestRow(at, 2 * node, first, middle, best, found);
    }
}

std::optional<RouteHit> NearestRoutePoint::near(const RoutePoint& at, double zoom, double pixels) const
{
    if (m_runs == 0 || !std::isfinite(at.lat) || !std::isfinite(at.lng) || !std::isfinite(zoom))
        return std::nullopt;
    const MercatorPlace place = webMercator(at);
    // Pixels become a share of the world's width: 10 pixels at zoom 0 are 10 / 256, about 0.039,
    // and each further zoom halves that.
    const double tolerance = pixels / (256 * std::exp2(zoom));
    if (!lineWithin(place, tolerance * tolerance, 1, 0, m_runs - 1))
        return std::nullopt;
    double best = HUGE_VAL;
    std::optional<std::uint32_t> found;
    nearestRow(place, 1, 0, m_runs - 1, best, found);
    if (!found)
        return std::nullopt;
    return RouteHit{*found, m_rowOf[*found]};
}

std::vector<int> rowsOfTuples(const TrackAnalysis& analysis)
{
    std::vector<int> rowOf(analysis.pairs.size(), -1);
    // Where several rows name the same point, the last one stays; a row whose point is out of
    // range is skipped.
    for (std::size_t row = 0; row < analysis.rows.size(); ++row)
        if (analysis.rows[row].point < rowOf.size())
            rowOf[analysis.rows[row].point] = int(row);
    return rowOf;
}

} // namespace vt
