/*
 * Turns coordinate texts into route points and writes the route's start and bounds into the page
 * template.
 */
#include "LeafletPage.h"

#include "NumberRule.h"

#include <algorithm>
#include <charconv>

namespace vt {
namespace {

// The shortest text that reads back as the same double.
void append(std::string& page, double value)
{
    // The longest text to_chars gives here has 24 characters, as in -2.2250738585072014e-308, so
    // the result needs no error check.
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    page.append(text, end);
}

} // namespace

std::vector<RoutePoint> routePoints(std::string_view coordText, std::span<const CoordinatePair> pairs)
{
    std::vector<RoutePoint> route(pairs.size());
    std::transform(pairs.begin(), pairs.end(), route.begin(), [&](const CoordinatePair& pair) {
        // A text that does not parse becomes 0 instead of being left out, so point i still belongs
        // to pair i.
        return RoutePoint{parseNumber(pair.lat.in(coordText)).value_or(0), parseNumber(pair.lng.in(coordText)).value_or(0)};
    });
    return route;
}

std::string assembleLeafletPage(std::string_view templateText, std::span<const RoutePoint> route)
{
    if (route.empty())
        return {};
    RoutePoint southWest = route.front(), northEast = route.front();
    for (const RoutePoint& point : route) {
        // Each corner takes its two values separately: points (47,8) and (46,9) give the corners
        // (46,8) and (47,9), neither of them on the route.
        southWest = {std::min(southWest.lat, point.lat), std::min(southWest.lng, point.lng)};
        northEast = {std::max(northEast.lat, point.lat), std::max(northEast.lng, point.lng)};
    }

    std::size_t markerAt = templateText.find(kRouteMarker);
    if (markerAt == std::string_view::npos)
        markerAt = templateText.size();
    // Without a marker both offsets are the template's size, so the frame lands at the end.
    const std::size_t markerEnd = std::min(templateText.size(), markerAt + kRouteMarker.size());
    std::string page(templateText.substr(0, markerAt));
    const double frame[] = {route.front().lat, route.front().lng, southWest.lat, southWest.lng, northEast.lat, northEast.lng};
    for (std::size_t i = 0; i < std::size(frame); ++i) {
        if (i > 0)
            page += ',';
        append(page, frame[i]);
    }
    page += templateText.substr(markerEnd);
    return page;
}

} // namespace vt
