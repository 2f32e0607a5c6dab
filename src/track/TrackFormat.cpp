// The reader for a file, chosen by what the file holds, not by its name.
#include "TrackReader.h"

#include <fstream>

namespace vt {
namespace {

enum class Format { Kml, Kmz, Gpx, Tcx };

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

Format formatOf(const std::string& path)
{
    char head[4096];
    std::ifstream file(path, std::ios::binary);
    file.read(head, sizeof head);
    const std::string_view start(head, std::size_t(file.gcount()));
    if (start.starts_with("PK\x03\x04") || start.starts_with(std::string_view("PK\x05\x06", 4)))
        return Format::Kmz;
    const std::string_view root = localName(rootName(start));
    if (root == "gpx")
        return Format::Gpx;
    if (root == "TrainingCenterDatabase")
        return Format::Tcx;
    // Any other XML is read as KML, which looks only for its own elements.
    return Format::Kml;
}

} // namespace

ScanProblem readTrackFile(const std::string& path, SectionCapture& capture, StreamedAnalysis* stream)
{
    const XmlDocument file = [&path](XmlScanner& scanner) { return scanner.scanFile(path); };
    switch (formatOf(path)) {
    case Format::Kmz:
        return readKmz(path, capture);
    case Format::Gpx:
        return readGpx(file, capture);
    case Format::Tcx:
        return readTcx(file, capture);
    case Format::Kml:
        break;
    }
    return readKml(file, capture, stream);
}

} // namespace vt
