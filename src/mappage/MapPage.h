#pragma once
#include "TextSpan.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace vt {

// Line indexes of the page template the program carries. The start line goes
// where "function initialize()" stands; the coordinate lines go at the
// array-opening line of SetMyMap plus 2, counted once the start line is in.
// A test checks both against the built template.
inline constexpr std::size_t kStartLineIndex = 14;
inline constexpr std::size_t kCoordinateLineIndex = 2865;

// The map page for the coordinate pairs of one section (spans into
// coordText), in file order, latitude first: the template with the start line
// "IntLat=…;IntLang=…" and one coordinate line per pair, each line ended by
// CR LF. apiKey, when not empty, joins the Maps API loader address as
// "&key=…". No pair gives no page (an empty text).
std::string assembleMapPage(std::string_view templateText, std::string_view coordText,
    std::span<const CoordinatePair> pairs, std::string_view apiKey = {});

} // namespace vt
