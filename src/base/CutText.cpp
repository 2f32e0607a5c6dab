/*
 * Finds the last blank, then steps back over the run of blanks ending there: "1,2 3,4 5," gives
 * "1,2 3,4".
 */
#include "CutText.h"

namespace vt {

std::string_view completeTuplesOf(std::string_view cutText)
{
    constexpr std::string_view kBlanks = " \t\r\n";
    const std::size_t lastBlank = cutText.find_last_of(kBlanks);
    if (lastBlank == std::string_view::npos)
        return {};
    const std::size_t end = cutText.find_last_not_of(kBlanks, lastBlank);
    return end == std::string_view::npos ? std::string_view{} : cutText.substr(0, end + 1);
}

} // namespace vt
