#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

namespace vt {

// text with every "%1" .. "%9" replaced by the argument of that number; the
// translations of a sentence may put its parts in another order.
std::string fillIn(std::string_view text, std::initializer_list<std::string_view> arguments);

} // namespace vt
