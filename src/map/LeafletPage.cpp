#include "LeafletPage.h"

#include "NumberRule.h"
#include "RouteData.h"

#include <algorithm>
#include <charconv>
#include <vector>

namespace vt {
namespace {

// The shortest text that reads back as the same double.
void append(std::string& page, double value)
{
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    page.append(text, end);
}

} // namespace

LeafletMap assembleLeafletMap(std::string_view templateText, std::string_view coordText,
    std::span<const CoordinatePair> pairs)
{
    if (pairs.empty())
        return {};
    std::vector<RoutePoint> route(pairs.size());
    std::transform(pairs.begin(), pairs.end(), route.begin(), [&](const CoordinatePair& pair) {
        return RoutePoint{parseNumber(pair.lat.in(coordText)).value_or(0), parseNumber(pair.lng.in(coordText)).value_or(0)};
    });
    RoutePoint southWest = route.front(), northEast = route.front();
    for (const RoutePoint& point : route) {
        southWest = {std::min(southWest.lat, point.lat), std::min(southWest.lng, point.lng)};
        northEast = {std::max(northEast.lat, point.lat), std::max(northEast.lng, point.lng)};
    }

    std::size_t markerAt = templateText.find(kRouteMarker);
    if (markerAt == std::string_view::npos)
        markerAt = templateText.size();
    const std::size_t markerEnd = std::min(templateText.size(), markerAt + kRouteMarker.size());
    LeafletMap map;
    map.page = templateText.substr(0, markerAt);
    const double frame[] = {route.front().lat, route.front().lng, southWest.lat, southWest.lng, northEast.lat, northEast.lng};
    for (std::size_t i = 0; i < std::size(frame); ++i) {
        if (i > 0)
            map.page += ',';
        append(map.page, frame[i]);
    }
    map.page += templateText.substr(markerEnd);
    map.route = routeData(route);
    return map;
}

} // namespace vt
