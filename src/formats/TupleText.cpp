#include "TrackReader.h"

namespace vt {

void appendTuple(std::string& text, std::string_view lon, std::string_view lat, std::string_view alt)
{
    text.append(lon).append(1, ',').append(lat).append(1, ',').append(alt.empty() ? std::string_view("0") : alt);
    text.push_back(' ');
}

void finishTuples(std::string& text)
{
    if (!text.empty() && text.back() == ' ')
        text.pop_back();
}

} // namespace vt
