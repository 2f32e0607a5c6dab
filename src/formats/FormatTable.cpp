/*
 * Picks the reader for a file from its first bytes and its root element's name, and tests file
 * names against the same table. formatOf turns a UTF-16 start into single bytes, takes the root's
 * local name from it and asks the rows in table order; the row without a test gets what none of
 * them claims. The table is constant, so calls share no changing state.
 */
#include "FormatTable.h"

#include "FitDecoder.h"

#include <algorithm>
#include <array>

namespace vt {
namespace {

bool isZip(std::string_view start, std::string_view)
{
    // An archive with no entries has no local file header and begins with the second signature,
    // its end record.
    return start.starts_with("PK\x03\x04") || start.starts_with(std::string_view("PK\x05\x06", 4));
}

// Exactly one row must have a null test: formatOf dereferences it without a check, and of two the
// later would win. The lambdas capture nothing, as they become plain function pointers.
constexpr std::array kFormats = {
    TrackFormat{"KML", "*.kml", "application/vnd.google-earth.kml+xml", nullptr,
        [](const TrackSource& s, SectionCapture& c, PointSink* stream) { return readKml(s.document, c, stream); }},
    TrackFormat{"KMZ", "*.kmz", "application/vnd.google-earth.kmz", &isZip,
        [](const TrackSource& s, SectionCapture& c, PointSink*) { return readKmz(s.path, s.bytes, c); }},
    TrackFormat{"GPX", "*.gpx", "application/gpx+xml",
        [](std::string_view, std::string_view root) { return root == "gpx"; },
        [](const TrackSource& s, SectionCapture& c, PointSink* stream) { return readGpx(s.document, c, stream); }},
    TrackFormat{"TCX", "*.tcx", "application/vnd.garmin.tcx+xml",
        [](std::string_view, std::string_view root) { return root == "TrainingCenterDatabase"; },
        [](const TrackSource& s, SectionCapture& c, PointSink*) { return readTcx(s.document, c); }},
    TrackFormat{"FIT", "*.fit", "application/vnd.ant.fit", [](std::string_view start, std::string_view) { return looksLikeFit(start); },
        [](const TrackSource& s, SectionCapture& c, PointSink* stream) { return readFit(s.path, s.bytes, c, stream); }},
};

// The root element's name from the start of a document: declarations,
// comments and processing instructions before it are passed over.
std::string_view rootName(std::string_view head)
{
    if (head.starts_with("\xEF\xBB\xBF"))
        head.remove_prefix(3);
    for (;;) {
        const auto open = head.find('<');
        if (open == std::string_view::npos)
            return {};
        head.remove_prefix(open + 1);
        // A comment or an instruction may hold a '>' of its own, so each is passed over up to its
        // full closing mark.
        std::string_view close = ">";
        if (head.starts_with("?"))
            close = "?>";
        else if (head.starts_with("!--"))
            close = "-->";
        else if (!head.starts_with("!"))
            break;
        const auto end = head.find(close);
        if (end == std::string_view::npos)
            return {};
        head.remove_prefix(end + close.size());
    }
    const auto end = head.find_first_of(" \t\r\n/>");
    return head.substr(0, end == std::string_view::npos ? head.size() : end);
}

// The start of a document in UTF-16, told as expat tells it (a byte order
// mark, or "<" as the first unit), as one byte per unit: the names sniffed
// are ASCII, so any other unit becomes '?'. Other documents stay as they are.
std::string decodedHead(std::string_view start)
{
    using namespace std::string_view_literals;
    // The sv suffix keeps the zero byte: as a C string, "\0<" would be empty and every start would
    // match.
    const bool big = start.starts_with("\xFE\xFF"sv) || start.starts_with("\0<"sv);
    const bool little = start.starts_with("\xFF\xFE"sv) || start.starts_with("<\0"sv);
    if (!big && !little)
        return std::string(start);
    std::string head;
    // Units begin after a two-byte mark, or at 0 without one: FF FE 3C 00 67 00 gives "<g". An odd
    // last byte is dropped.
    for (std::size_t i = start.starts_with("<"sv) || start.starts_with("\0"sv) ? 0 : 2; i + 1 < start.size(); i += 2) {
        const auto high = static_cast<unsigned char>(start[big ? i : i + 1]);
        const auto low = static_cast<unsigned char>(start[big ? i + 1 : i]);
        head.push_back(high == 0 && low < 0x80 ? char(low) : '?');
    }
    return head;
}

} // namespace

std::span<const TrackFormat> trackFormats()
{
    return kFormats;
}

const TrackFormat& formatOf(std::string_view start)
{
    // Root is a view into head, which must outlive the loop; the tests get the undecoded start,
    // where binary signatures stand unchanged.
    const std::string head = decodedHead(start);
    const std::string_view root = localName(rootName(head));
    const TrackFormat* unclaimed = nullptr;
    for (const TrackFormat& format : kFormats) {
        if (!format.claims)
            unclaimed = &format;
        else if (format.claims(start, root))
            return format;
    }
    return *unclaimed;
}

bool hasTrackFileName(std::string_view name)
{
    // Only the name is lowered, so the table's patterns must be in lower case.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    for (const TrackFormat& format : kFormats) {
        std::string_view patterns = format.patterns;
        while (!patterns.empty()) {
            // With "*.a *.b", blank is 3, the ending is ".a" and four characters go; for the last
            // pattern both minimums give the size, which empties the list.
            const std::size_t blank = std::min(patterns.find(' '), patterns.size());
            // "*.kml": the part after the star ends the name.
            const std::string_view ending = patterns.substr(1, blank - 1);
            if (name.size() >= ending.size()
                && std::equal(ending.begin(), ending.end(), name.end() - std::ptrdiff_t(ending.size()),
                    [&](char a, char b) { return a == lower(b); }))
                return true;
            patterns.remove_prefix(std::min(blank + 1, patterns.size()));
        }
    }
    return false;
}

} // namespace vt
