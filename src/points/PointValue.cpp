/*
 * Strips the blanks around a value and words the message for one that does not read as a single
 * number.
 */
#include "PointValue.h"

#include "Blanks.h"

#include <algorithm>

namespace vt {

std::string_view trimmedValue(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string unusualValueProblem(std::string_view what, std::string_view value)
{
    // The number rule allows spaces around the number; a value has none left.
    const bool blankInside = std::any_of(value.begin(), value.end(), isBlank);
    // An empty result means the value is a number after all.
    if (!blankInside && parseNumber(value))
        return {};
    std::string problem = std::string(what) + " '" + std::string(value) + "' is no number";
    // "12,5" fails with a point but reads with a comma, so the hint is added; "1 2" gets none.
    if (!blankInside && parseNumber(value, ','))
        problem += " (use a point for decimals)";
    return problem;
}

} // namespace vt
