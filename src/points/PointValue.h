#pragma once
#include "NumberRule.h"

#include <string>
#include <string_view>

namespace vt {

// A value of a point as the readers take it from an attribute or an element:
// without the XML blanks around it.
std::string_view trimmedValue(std::string_view text);

// [sign]digits[.digits], as nearly every file writes its values: one number,
// told without reading it.
inline const char* pastDigits(const char* p, const char* end)
{
    while (p != end && static_cast<unsigned char>(*p - '0') < 10)
        ++p;
    return p;
}

inline bool isPlainDecimal(std::string_view value)
{
    const char* const end = value.data() + value.size();
    const char* const from = value.data() + (!value.empty() && (value[0] == '-' || value[0] == '+'));
    const char* const wholeEnd = pastDigits(from, end);
    if (wholeEnd == end || *wholeEnd != '.')
        return wholeEnd == end && wholeEnd != from;
    const char* const fractionEnd = pastDigits(wholeEnd + 1, end);
    return fractionEnd == end && fractionEnd - from > 1;
}

// Why a trimmed value that is no plain decimal is not one number either,
// for the user, what: "latitude"; empty when it is one.
std::string unusualValueProblem(std::string_view what, std::string_view value);

inline std::string valueProblem(std::string_view what, std::string_view value)
{
    return isPlainDecimal(value) ? std::string() : unusualValueProblem(what, value);
}

} // namespace vt
