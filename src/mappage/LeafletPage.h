#pragma once
#include "RouteLevels.h"
#include "TextSpan.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vt {

// Where the program carries the Leaflet page template.
inline constexpr char kLeafletTemplateResource[] = ":/map/leaflet/page.html";

// The line of the template the route's frame replaces.
inline constexpr std::string_view kRouteMarker = "/*ROUTE*/";

// The points of one section's coordinate pairs (spans into coordText, all
// numbers), as the page's script would read them.
std::vector<RoutePoint> routePoints(std::string_view coordText, std::span<const CoordinatePair> pairs);

// The Leaflet page for a route: the template with its route marker line
// replaced by the route's frame, the start point's latitude and longitude,
// then south, west, north and east of its bounds. The page fetches the
// points themselves (routeData) from its own scheme: a million of them in
// its text took seconds to parse. No point gives no page (an empty text).
std::string assembleLeafletPage(std::string_view templateText, std::span<const RoutePoint> route);

} // namespace vt
