// The reader for a file, chosen by what the file holds, not by its name.
#include "TrackReader.h"

#include "FileOpening.h"
#include "PointSink.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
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

// The start of a document in UTF-16, told as expat tells it (a byte order
// mark, or "<" as the first unit), as one byte per unit: the names sniffed
// are ASCII, so any other unit becomes '?'. Other documents stay as they are.
std::string decodedHead(std::string_view start)
{
    using namespace std::string_view_literals;
    const bool big = start.starts_with("\xFE\xFF"sv) || start.starts_with("\0<"sv);
    const bool little = start.starts_with("\xFF\xFE"sv) || start.starts_with("<\0"sv);
    if (!big && !little)
        return std::string(start);
    std::string head;
    for (std::size_t i = start.starts_with("<"sv) || start.starts_with("\0"sv) ? 0 : 2; i + 1 < start.size(); i += 2) {
        const auto high = static_cast<unsigned char>(start[big ? i : i + 1]);
        const auto low = static_cast<unsigned char>(start[big ? i + 1 : i]);
        head.push_back(high == 0 && low < 0x80 ? char(low) : '?');
    }
    return head;
}

Format formatOf(std::string_view start)
{
    if (start.starts_with("PK\x03\x04") || start.starts_with(std::string_view("PK\x05\x06", 4)))
        return Format::Kmz;
    const std::string head = decodedHead(start);
    const std::string_view root = localName(rootName(head));
    if (root == "gpx")
        return Format::Gpx;
    if (root == "TrainingCenterDatabase")
        return Format::Tcx;
    // Any other XML is read as KML, which looks only for its own elements.
    return Format::Kml;
}

// A pipe gives its bytes once, so it is read whole before the format is
// known. A device is read as a file: the scan stops at its first byte that is
// no XML, where reading it whole might never end.
bool readsOnce(const std::string& path)
{
    struct stat status;
    return ::stat(path.c_str(), &status) == 0 && (S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode));
}

ScanProblem readWhole(const std::string& path, std::string& bytes)
{
    // Coordinates are addressed with 32-bit offsets; a pipe that gives more
    // is refused rather than held in memory without end.
    constexpr std::size_t kLargestPipe = std::size_t(1) << 32;
    ScanProblem problem;
    const int fd = openWithoutWaiting(path);
    ssize_t n = fd < 0 ? -1 : 1;
    while (n > 0 || (n < 0 && fd >= 0 && errno == EINTR)) {
        char piece[1 << 16];
        n = ::read(fd, piece, sizeof piece);
        if (n > 0)
            bytes.append(piece, std::size_t(n));
        if (bytes.size() >= kLargestPipe) {
            n = -1;
            errno = EFBIG;
            break;
        }
    }
    if (n < 0) {
        problem.kind = ScanProblem::Kind::Unreadable;
        problem.message = std::strerror(errno);
    }
    if (fd >= 0)
        ::close(fd);
    return problem;
}

} // namespace

ScanProblem readTrackFile(const std::string& path, SectionCapture& capture, PointSink* stream)
{
    std::string bytes;
    XmlDocument document;
    std::string_view start;
    char head[4096];
    if (readsOnce(path)) {
        if (ScanProblem problem = readWhole(path, bytes)) {
            capture.reset();
            return problem;
        }
        start = bytes;
        document = [&bytes](XmlScanner& scanner) { return scanner.scanText(bytes); };
    } else {
        std::ifstream file(path, std::ios::binary);
        file.read(head, sizeof head);
        start = std::string_view(head, std::size_t(file.gcount()));
        document = [&path](XmlScanner& scanner) { return scanner.scanFile(path); };
    }
    switch (formatOf(start)) {
    case Format::Kmz:
        capture.format = "KMZ";
        return readKmz(path, bytes, capture);
    case Format::Gpx:
        capture.format = "GPX";
        return readGpx(document, capture, stream);
    case Format::Tcx:
        capture.format = "TCX";
        return readTcx(document, capture);
    case Format::Kml:
        break;
    }
    capture.format = "KML";
    return readKml(document, capture, stream);
}

} // namespace vt
