/*
 * Cuts redundant leading zeros out of a number text without parsing it.
 */
#include "ScriptNumber.h"

#include "NumberRule.h"

namespace vt {

ScriptNumberParts scriptNumberParts(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    // " -007.5" splits into " -" and "7.5"; "0.5" keeps its zero, and "000" ends as "0".
    const std::size_t zerosAt = i;
    // A zero that another digit follows is redundant.
    while (i + 1 < text.size() && text[i] == '0' && isDigit(text[i + 1]))
        ++i;
    // Both views point into text and are valid only as long as its characters are.
    return {text.substr(0, zerosAt), text.substr(i)};
}

std::string scriptNumber(std::string_view text)
{
    const ScriptNumberParts parts = scriptNumberParts(text);
    std::string out;
    out.reserve(parts.size());
    out.append(parts.head);
    out.append(parts.tail);
    return out;
}

} // namespace vt
