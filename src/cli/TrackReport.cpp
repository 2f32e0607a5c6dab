/*
 * Gathers what the JSON report tells about a loaded track: the listing of its sections, then the
 * summary and ride figures of the selected one. Values of the whole section are filled in first; a
 * range then overwrites those that differ for a stretch and leaves the place, the resolution and
 * the listing as they were.
 */
#include "TrackReport.h"

#include "SectionPoints.h"
#include "StretchFigures.h"
#include "Track.h"

#include <filesystem>

namespace vt {
namespace {

std::vector<SectionListing> sectionListing(const Track& track, std::size_t selectedPoints)
{
    std::vector<SectionListing> listing;
    const SectionCapture& c = track.capture;
    // Passing an error code keeps status from throwing; a file it cannot look at does not count as
    // read-once.
    std::error_code noStatus;
    const auto type = std::filesystem::status(track.filePath, noStatus).type();
    const bool readsOnce = type == std::filesystem::file_type::fifo || type == std::filesystem::file_type::socket;
    for (std::size_t i = 0; i < c.sections.size(); ++i) {
        // Each entry starts with the selected section's count, which the branches below replace
        // for the others. A section beyond the end of the name list gets an empty name.
        SectionListing s{c.sections[i], i < c.sectionNames.size() ? c.sectionNames[i] : std::string(), selectedPoints};
        if (s.number != c.FSection && readsOnce) {
            s.points.reset();
        } else if (s.number != c.FSection && i < c.sectionPoints.size()) {
            s.points = c.sectionPoints[i];
        } else if (s.number != c.FSection) {
            // A Track of its own, so the selected section's capture stays untouched by the scan.
            Track other;
            other.capture.FSection = s.number;
            other.scan(track.filePath);
            s.points = countTuples(other.capture.FCoordText);
        }
        listing.push_back(std::move(s));
    }
    return listing;
}

} // namespace

FiguresReport trackReport(Track& track, double resolution, std::optional<PointRange> range)
{
    // The columns are read here alone.
    const SectionPoints points(track.capture.FCoordText, std::move(track.capture.columns), track.analysis);
    const TrackAnalysis& a = track.analysis;
    FiguresReport report;
    report.file = track.fileName();
    report.format = track.capture.format;
    report.sections = sectionListing(track, points.size());
    report.section = track.capture.FSection;
    report.summary.place = track.capture.FPlaceName;
    report.summary.points = points.size();
    report.summary.rows = points.rows();
    report.summary.minHeightM = a.FMinHeight;
    report.summary.maxHeightM = a.FMaxHeight;
    report.summary.lengthM = a.FTotalDistance;
    report.summary.climbM = a.FClimb;
    report.summary.resolutionM = resolution;
    report.figures = rideFigures(points.ride());
    if (range) {
        // Tuple numbers count from 1, positions from 0: the range 5-12 becomes 4 and 11, both
        // included.
        const StretchFigures stretch = stretchFigures(
            track.capture.FCoordText, a.pairs, points.ride(), range->first - 1, range->last - 1, resolution);
        report.range = range;
        report.summary.points = stretch.points;
        report.summary.rows = stretch.rows;
        report.summary.minHeightM = stretch.minHeightM;
        report.summary.maxHeightM = stretch.maxHeightM;
        report.summary.lengthM = stretch.lengthM;
        report.summary.climbM = stretch.climbM;
        report.figures = stretch.figures;
    }
    return report;
}

} // namespace vt
