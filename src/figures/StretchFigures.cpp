/*
 * Gathers a stretch's figures from two sources that must cover the same points. The stretch's own
 * text is analysed anew for counts, heights, length and climb, while the section's columns, cut to
 * the same range, give the ride's figures and the steepest grade. The average grade joins both:
 * ascent and descent from the columns, length from the text.
 */
#include "StretchFigures.h"

#include "TrackAnalysis.h"
#include "Vincenty.h"

#include <cmath>
#include <vector>

namespace vt {
namespace {

// The steepest grade by the distance along the stretch, its steps counted
// as the summary's length counts them (over 1 km: none).
std::optional<double> steepestGrade(const RidePoints& points)
{
    std::vector<double> along(points.size(), 0);
    for (std::size_t i = 1; i < points.size(); ++i) {
        double bearing = 0;
        double d = VincentyDistance(points.latitude[i - 1], points.longitude[i - 1], points.latitude[i], points.longitude[i], bearing);
        // A NaN let through would spread to every later sum.
        if (std::isnan(d) || d > 1000 || d < 0)
            d = 0;
        along[i] = along[i - 1] + d;
    }
    std::vector<std::size_t> rows;
    for (std::size_t i = 0; i < points.size(); ++i)
        if (points.hasRow[i])
            rows.push_back(i);
    std::optional<double> steepest;
    std::size_t j = 0;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        // Distances along never fall, so the partner of one row is never before that of the row
        // before, and j only moves forward.
        j = std::max(j, k + 1);
        while (j < rows.size() && along[rows[j]] - along[rows[k]] < kSteepestGradeMetres)
            ++j;
        if (j == rows.size())
            break;
        // From 200 m to 213 m high over 130 m along gives 0.1. The divisor is at least
        // kSteepestGradeMetres, so never 0.
        const double grade = (points.altitude[rows[j]] - points.altitude[rows[k]]) / (along[rows[j]] - along[rows[k]]);
        // Compared by size but kept with its sign, so a descent can win; of equals the first
        // stays.
        if (!steepest || std::abs(grade) > std::abs(*steepest))
            steepest = grade;
    }
    return steepest;
}

} // namespace

std::string_view tuplesText(std::string_view coordText, std::span<const CoordinatePair> pairs, std::size_t first, std::size_t last)
{
    const std::size_t begin = pairs[first].lng.offset;
    // Up to the next tuple's longitude, or the end of the text after the last tuple.
    const std::size_t end = last + 1 < pairs.size() ? pairs[last + 1].lng.offset : coordText.size();
    return coordText.substr(begin, end - begin);
}

StretchFigures stretchFigures(std::string_view coordText, std::span<const CoordinatePair> pairs, const RidePoints& section,
    std::size_t first, std::size_t last, double resolution)
{
    AnalysisOptions options;
    options.keepPairs = false;
    const TrackAnalysis analysis = analyseTrack(tuplesText(coordText, pairs, first, last), resolution, options);
    const RidePoints points = section.range(first, last);
    StretchFigures s;
    s.first = first;
    s.last = last;
    s.points = analysis.tupleCount;
    s.rows = analysis.rows.size();
    s.minHeightM = analysis.FMinHeight;
    s.maxHeightM = analysis.FMaxHeight;
    s.lengthM = analysis.FTotalDistance;
    s.climbM = analysis.FClimb;
    s.figures = rideFigures(points);
    if (s.figures.elevation && s.lengthM > 0)
        s.averageGrade = (s.figures.elevation->ascentM - s.figures.elevation->descentM) / s.lengthM;
    s.steepestGrade = steepestGrade(points);
    return s;
}

} // namespace vt
