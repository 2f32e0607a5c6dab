#pragma once
#include <string>
#include <string_view>

namespace vt {

// A coordinate text as it reaches the map page's script: as the file spells it,
// except that redundant leading zeros of the whole part are dropped ("047.3710"
// becomes "47.3710", "-05.1" becomes "-5.1"). JavaScript reads "047" as an old
// octal literal and rejects "047.3710", and with it the whole page.
std::string scriptNumber(std::string_view text);

// The same as the two views of the text around the dropped zeros: head holds
// the blanks and the sign before them, tail everything after them.
struct ScriptNumberParts {
    std::string_view head;
    std::string_view tail;
    std::size_t size() const { return head.size() + tail.size(); }
};
ScriptNumberParts scriptNumberParts(std::string_view text);

} // namespace vt
