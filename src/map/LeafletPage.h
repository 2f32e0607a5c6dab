#pragma once
#include "TextSpan.h"

#include <span>
#include <string>
#include <string_view>

namespace vt {

// Where the program carries the Leaflet page template.
inline constexpr char kLeafletTemplateResource[] = ":/map/leaflet/page.html";

// The line of the template the route's numbers replace.
inline constexpr std::string_view kRouteMarker = "/*ROUTE*/";

// The Leaflet page for the coordinate pairs of one section (spans into
// coordText): the template with its route marker line replaced by the
// numbers, latitude and longitude in turn, in file order, as one array.
// No pair gives no page (an empty text).
std::string assembleLeafletPage(std::string_view templateText, std::string_view coordText,
    std::span<const CoordinatePair> pairs);

} // namespace vt
