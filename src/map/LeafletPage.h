#pragma once
#include "TextSpan.h"

#include <span>
#include <string>
#include <string_view>

namespace vt {

// Where the program carries the Leaflet page template.
inline constexpr char kLeafletTemplateResource[] = ":/map/leaflet/page.html";

// The line of the template the route's frame replaces.
inline constexpr std::string_view kRouteMarker = "/*ROUTE*/";

// The Leaflet page and the route it fetches from its own scheme (routeData):
// a million points in the page's text took seconds to parse.
struct LeafletMap {
    std::string page;
    std::string route;
};

// The Leaflet map for the coordinate pairs of one section (spans into
// coordText, all numbers). The page's route marker line becomes the route's
// frame: the start point's latitude and longitude, then south, west, north
// and east of its bounds. No pair gives no map (two empty texts).
LeafletMap assembleLeafletMap(std::string_view templateText, std::string_view coordText,
    std::span<const CoordinatePair> pairs);

} // namespace vt
