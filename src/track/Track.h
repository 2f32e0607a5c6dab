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

// The sentences about a scan problem, in the current language; %1 is the
// file, then the numbered parts each names.
struct ProblemTexts {
    std::string Unreadable = "Cannot read %1: %2";              // %2 the system's reason
    std::string EmptyFile = "%1 is empty.";
    std::string NotXml = "%1 is not a track file: it is not XML (%2)."; // %2 where
    std::string UnknownEncoding = "%1 is not a track file: its text encoding is unknown (%2).";
    std::string Damaged = "%1 is damaged at %2: %3";            // %3 what is shown
    std::string NothingShown = "nothing before it can be shown.";
    std::string OnePointShown = "the 1 point before it is shown.";
    std::string PointsShown = "the %1 points before it are shown.";
    std::string DamagedWhole = "%1 is damaged: %2. %3";         // a damage found only at the end
    std::string NothingRead = "Nothing of it can be shown.";
    std::string OnePointRead = "The 1 point read is shown.";
    std::string PointsRead = "The %1 points read are shown.";
    std::string Refused = "%1 is not read beyond %2: %3.";      // %3 the limit
    std::string OneSkipped = "1 point with an unreadable position was skipped";
    std::string Skipped = "%1 points with unreadable positions were skipped";
    std::string FirstSkipped = "%1; the first, %2";             // %2 where and why
    std::string Where = "line %1, column %2";
    std::string AtByte = "byte %1";
    std::string MayBeDamaged = "%1 may be damaged: %2; all of it that could be read is shown.";
};

// A sentence for the user about a scan problem, naming the file; pointsShown:
// the points read before a damaged place.
std::string describeProblem(const ScanProblem& problem, const std::string& path, std::size_t pointsShown,
                            const ProblemTexts& texts = {});

// A sentence about the points a reader left out, naming the first; empty
// when none was.
std::string describeSkipped(const SectionCapture& capture, const ProblemTexts& texts = {});

} // namespace vt
