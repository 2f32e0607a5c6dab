/*
 * Writes one point at a time, either as coordinate text or as a row of number columns.
 */
#include "TrackReader.h"

#include "NumberRule.h"

namespace vt {

void appendTuple(std::string& text, std::string_view lon, std::string_view lat, std::string_view alt)
{
    // An empty altitude is written as 0: "8.5", "47.1" and "" append "8.5,47.1,0" and a blank.
    text.append(lon).append(1, ',').append(lat).append(1, ',').append(alt.empty() ? std::string_view("0") : alt);
    text.push_back(' ');
}

void finishTuples(std::string& text)
{
    if (!text.empty() && text.back() == ' ')
        text.pop_back();
}

bool appendTupleNumbers(PointNumberColumns& numbers, std::string_view lon, std::string_view lat, std::string_view alt)
{
    const std::optional<double> longitude = parseNumber(lon), latitude = parseNumber(lat);
    // Checked before the first push, so the three columns stay equally long.
    if (!longitude || !latitude)
        return false;
    numbers.longitude.push_back(*longitude);
    numbers.latitude.push_back(*latitude);
    numbers.altitude.push_back(parseNumber(alt).value_or(0));
    return true;
}

} // namespace vt
