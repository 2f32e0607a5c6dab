#pragma once
#include "SectionCapture.h"
#include "TrackReader.h"

#include <span>
#include <string>
#include <string_view>

namespace vt {

class PointSink;

// A file as the readers may take it: its path, its bytes when they were read
// already (a pipe), and its document for the XML readers.
struct TrackSource {
    const std::string& path;
    const std::string& bytes;
    const XmlDocument& document;
};

// One format the program reads. A new format is a reader and a row here.
struct TrackFormat {
    std::string_view name;      // as the open dialog lists it
    std::string_view patterns;  // file name patterns, one blank between
    std::string_view mimeType;  // as the packaging registers it
    // Whether a file is of this format, from its first bytes and the local
    // name of its root element (empty when it is no XML); none: the format of
    // whatever no other row claims.
    bool (*claims)(std::string_view start, std::string_view root);
    ScanProblem (*read)(const TrackSource& source, SectionCapture& capture, PointSink* stream);
};

// In the order the open dialog lists them.
std::span<const TrackFormat> trackFormats();

// The format of a file whose first bytes are start.
const TrackFormat& formatOf(std::string_view start);

// Whether a file name ends as one of the formats' patterns (letter case aside).
bool hasTrackFileName(std::string_view name);

} // namespace vt
