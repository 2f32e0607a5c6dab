/*
 * Builds the map page in a single buffer: it finds the cuts in the template, adds up the exact
 * length, then writes the template's pieces, the key, the start line and the coordinate lines from
 * front to back. The sum and the writes must agree to the byte, so a change to one needs the same
 * change in the other. PageWriter checks no bounds; the assert at the end compares the two in
 * debug builds only.
 */
#include "MapPage.h"

#include "ScriptNumber.h"

#include <algorithm>
#include <cassert>

namespace vt {
namespace {

constexpr std::string_view kLoaderQuery = "/maps/api/js?sensor=false&language=en";
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kLatLngOpen = "new google.maps.LatLng(";

// Byte offset where line `index` begins; the text's end when it has fewer lines.
std::size_t lineOffset(std::string_view text, std::size_t index)
{
    // For "a\nbc\n", index 1 gives offset 2 and index 2 gives 5, which is also the text's size.
    std::size_t offset = 0;
    for (std::size_t line = 0; line < index; ++line) {
        const std::size_t end = text.find('\n', offset);
        if (end == std::string_view::npos)
            return text.size();
        offset = end + 1;
    }
    return offset;
}

bool isUnreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.'
        || c == '_' || c == '~';
}

// "&key=" and the key, percent-encoded so it cannot leave the address.
std::string keyParameter(std::string_view apiKey)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string parameter = "&key=";
    for (const unsigned char c : apiKey) {
        if (isUnreserved(c)) {
            parameter += char(c);
        } else {
            // The high and the low four bits each pick a hex digit, so '&' becomes %26. With a
            // signed char, bytes above 7F could give a negative index.
            parameter += '%';
            parameter += kHex[c >> 4];
            parameter += kHex[c & 15];
        }
    }
    return parameter;
}

// Writes into a text sized beforehand, so a million lines cost no reallocation.
class PageWriter {
public:
    explicit PageWriter(char* at)
        : at_(at)
    {
    }
    void put(std::string_view text)
    {
        text.copy(at_, text.size());
        at_ += text.size();
    }
    void put(char c) { *at_++ = c; }
    void put(const ScriptNumberParts& number)
    {
        put(number.head);
        put(number.tail);
    }
    char* end() const { return at_; }

private:
    char* at_;
};

// Holds only views into the coordinate text, so building it twice for a pair, once to measure and
// once to write, copies no text. size() and write() must name the same pieces.
struct CoordinateLine {
    ScriptNumberParts lat;
    ScriptNumberParts lng;

    CoordinateLine(const CoordinatePair& pair, std::string_view coordText)
        : lat(scriptNumberParts(pair.lat.in(coordText)))
        , lng(scriptNumberParts(pair.lng.in(coordText)))
    {
    }
    // "new google.maps.LatLng(" lat "," lng ")" CR LF
    std::size_t size() const { return kLatLngOpen.size() + lat.size() + 1 + lng.size() + 1 + kLineEnd.size(); }
    void write(PageWriter& page) const
    {
        page.put(kLatLngOpen);
        page.put(lat);
        page.put(',');
        page.put(lng);
        page.put(')');
        page.put(kLineEnd);
    }
};

} // namespace

std::string assembleMapPage(std::string_view templateText, std::string_view coordText,
    std::span<const CoordinatePair> pairs, std::string_view apiKey)
{
    if (pairs.empty())
        return {};

    const std::size_t startAt = lineOffset(templateText, kStartLineIndex);
    // The coordinate index counts the start line, which the template lacks.
    const std::size_t coordinatesAt = std::max(startAt, lineOffset(templateText, kCoordinateLineIndex - 1));
    // The search ends at the start line, so the key's place never comes after startAt and the
    // pieces can be written in order.
    std::size_t keyAt = templateText.substr(0, startAt).find(kLoaderQuery);
    // An empty key and a missing loader address end alike: nothing is inserted, keyAt becomes 0
    // and the first piece written is empty.
    const std::string key = apiKey.empty() || keyAt == std::string_view::npos ? std::string() : keyParameter(apiKey);
    keyAt = key.empty() ? 0 : keyAt + kLoaderQuery.size();

    constexpr std::string_view kIntLat = "IntLat=", kIntLang = ";IntLang=";
    const CoordinateLine startPoint(pairs.front(), coordText);
    // The last term counts the commas, two for three pairs. It relies, like front() above, on the
    // early return for no pairs.
    std::size_t size = templateText.size() + key.size() + kIntLat.size() + startPoint.lat.size() + kIntLang.size()
        + startPoint.lng.size() + kLineEnd.size() + pairs.size() - 1;
    for (const CoordinatePair& pair : pairs)
        size += CoordinateLine(pair, coordText).size();

    std::string page(size, '\0');
    PageWriter writer(page.data());
    writer.put(templateText.substr(0, keyAt));
    writer.put(key);
    writer.put(templateText.substr(keyAt, startAt - keyAt));
    writer.put(kIntLat);
    writer.put(startPoint.lat);
    writer.put(kIntLang);
    writer.put(startPoint.lng);
    writer.put(kLineEnd);
    writer.put(templateText.substr(startAt, coordinatesAt - startAt));
    startPoint.write(writer);
    // The comma opens the next pair's line instead of closing the one before, so no comma follows
    // the last pair.
    for (const CoordinatePair& pair : pairs.subspan(1)) {
        writer.put(',');
        CoordinateLine(pair, coordText).write(writer);
    }
    writer.put(templateText.substr(coordinatesAt));
    assert(writer.end() == page.data() + page.size());
    return page;
}

} // namespace vt
