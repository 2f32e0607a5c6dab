#include "LeafletPage.h"

#include "ScriptNumber.h"

namespace vt {
namespace {

void append(std::string& page, const ScriptNumberParts& number)
{
    page += number.head;
    page += number.tail;
}

} // namespace

std::string assembleLeafletPage(std::string_view templateText, std::string_view coordText,
    std::span<const CoordinatePair> pairs)
{
    if (pairs.empty())
        return {};
    std::size_t markerAt = templateText.find(kRouteMarker);
    if (markerAt == std::string_view::npos)
        markerAt = templateText.size();
    const std::size_t markerEnd = std::min(templateText.size(), markerAt + kRouteMarker.size());

    std::size_t size = templateText.size();
    for (const CoordinatePair& pair : pairs)
        size += pair.lat.in(coordText).size() + pair.lng.in(coordText).size() + 2;
    std::string page;
    page.reserve(size);
    page += templateText.substr(0, markerAt);
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        if (i > 0)
            page += ',';
        append(page, scriptNumberParts(pairs[i].lat.in(coordText)));
        page += ',';
        append(page, scriptNumberParts(pairs[i].lng.in(coordText)));
    }
    page += templateText.substr(markerEnd);
    return page;
}

} // namespace vt
