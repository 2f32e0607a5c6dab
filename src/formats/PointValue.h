#pragma once
#include <string>
#include <string_view>

namespace vt {

// A value of a point as the readers take it from an attribute or an element:
// without the XML blanks around it.
std::string_view trimmedValue(std::string_view text);

// Why a trimmed value is not one number, for the user, what: "latitude";
// empty when it is one.
std::string valueProblem(std::string_view what, std::string_view value);

} // namespace vt
