#pragma once
#include <string_view>

namespace vt {

// A coordinate text that an error cut off keeps its complete tuples: all up to
// its last blank (space, tab, CR or LF), without the blanks there. The tuple
// after that blank may be cut in the middle, so a number in it could read as
// another number; a text without a blank keeps nothing.
std::string_view completeTuplesOf(std::string_view cutText);

} // namespace vt
