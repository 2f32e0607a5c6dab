#pragma once
#include "PointColumns.h"
#include "SectionCapture.h"
#include "XmlScanner.h"

#include <functional>
#include <string>
#include <string_view>

namespace vt {

class PointSink;

// Runs a scanner over one document: a file, or a text unpacked from an
// archive. A reader may run it more than once.
using XmlDocument = std::function<ScanProblem(XmlScanner& scanner)>;

// Every reader fills the capture from a document for capture.FSection: the
// sections (numbered from 1, each with its name or an empty one), the place
// name and the selected section's text as "lon,lat,alt" tuples separated by
// blanks, each number spelled as in the file. What came before a problem is
// kept.
// A reader given a stream hands it the selected LineString text (KML) or
// trkseg (GPX) while the text is still being scanned.
ScanProblem readKml(const XmlDocument& document, SectionCapture& capture, PointSink* stream = nullptr);
ScanProblem readGpx(const XmlDocument& document, SectionCapture& capture, PointSink* stream = nullptr);
ScanProblem readTcx(const XmlDocument& document, SectionCapture& capture);
// The archive's bytes when they were read already (a pipe), else empty.
ScanProblem readKmz(const std::string& path, const std::string& bytes, SectionCapture& capture);
// The same for a FIT file; a stream is handed the selected section's points.
ScanProblem readFit(const std::string& path, const std::string& bytes, SectionCapture& capture, PointSink* stream = nullptr);

// Chooses the reader by the file's content (FIT header, zip signature, root
// element).
ScanProblem readTrackFile(const std::string& path, SectionCapture& capture, PointSink* stream = nullptr);

// A name without its namespace prefix.
inline std::string_view localName(std::string_view name)
{
    const auto colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// Appends one "lon,lat,alt" tuple and its separating blank; finishTuples
// drops the last blank.
void appendTuple(std::string& text, std::string_view lon, std::string_view lat, std::string_view alt);
void finishTuples(std::string& text);
// The same tuple as the numbers its text's analysis reads (an altitude that
// is no number is 0); false, and nothing added, when the longitude or
// latitude is no number, which only that analysis reports.
bool appendTupleNumbers(PointNumberColumns& numbers, std::string_view lon, std::string_view lat, std::string_view alt);

} // namespace vt
