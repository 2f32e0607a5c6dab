// The reader for a file, chosen by what the file holds, not by its name.
#include "TrackReader.h"

#include "FileOpening.h"
#include "FormatTable.h"

#include <sys/stat.h>

#include <fstream>

namespace vt {
namespace {

// A pipe gives its bytes once, so it is read whole before the format is
// known. A device is read as a file: the scan stops at its first byte that is
// no XML, where reading it whole might never end.
bool readsOnce(const std::string& path)
{
    struct stat status;
    return ::stat(path.c_str(), &status) == 0 && (S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode));
}

} // namespace

ScanProblem readTrackFile(const std::string& path, SectionCapture& capture, PointSink* stream)
{
    std::string bytes;
    XmlDocument document;
    std::string_view start;
    char head[4096];
    if (readsOnce(path)) {
        // Coordinates are addressed with 32-bit offsets; a pipe that gives
        // more is refused rather than held in memory without end.
        if (const int error = readWholeFile(path, bytes, std::size_t(1) << 32)) {
            capture.reset();
            return unreadableProblem(error);
        }
        start = bytes;
        document = [&bytes](XmlScanner& scanner) { return scanner.scanText(bytes); };
    } else {
        std::ifstream file(path, std::ios::binary);
        file.read(head, sizeof head);
        start = std::string_view(head, std::size_t(file.gcount()));
        document = [&path](XmlScanner& scanner) { return scanner.scanFile(path); };
    }
    const TrackFormat& format = formatOf(start);
    capture.format = std::string(format.name);
    return format.read(TrackSource{path, bytes, document}, capture, stream);
}

} // namespace vt
