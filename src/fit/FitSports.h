#pragma once
#include <cstdint>
#include <string_view>

namespace vt {

// The names of the FIT sport and sub_sport values, in words ("cycling",
// "cross-country skiing"); empty for a value the table does not know.
std::string_view fitSportName(std::uint8_t sport);
std::string_view fitSubSportName(std::uint8_t subSport);

} // namespace vt
