#pragma once
#include "SectionCapture.h"
#include "TrackAnalysis.h"
#include "XmlScanner.h"

#include <string>

namespace vt {

// The track state of one load: the scan's capture and the analysis of the
// selected section. Every load starts from the reset.
class Track {
public:
    SectionCapture capture;
    TrackAnalysis analysis;
    ScanProblem problem;   // unreadable file or where the XML broke off
    std::string filePath;

    // Scans the file for section FSection (capture.FSection) and analyses it.
    void load(const std::string& path, double resolution, const AnalysisOptions& options = {});

    // Only the scan: refreshes sections, place name and the selected text.
    ScanProblem scan(const std::string& path);

    std::string_view text(TextSpan span) const { return span.in(capture.FCoordText); }
    std::string fileName() const; // without its directory
};

// A sentence for the user about a scan problem, naming the file; pointsShown:
// the points read before a damaged place.
std::string describeProblem(const ScanProblem& problem, const std::string& path, std::size_t pointsShown);

// A sentence about the points a reader left out, naming the first; empty
// when none was.
std::string describeSkipped(const SectionCapture& capture);

} // namespace vt
