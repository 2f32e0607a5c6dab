#pragma once
#include "RideFigures.h"
#include "TextSpan.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace vt {

// The figures of a stretch of the section, as if its points were the whole
// section: the summary's by their rules, the ride's, and the grades.
struct StretchFigures {
    std::size_t first = 0, last = 0; // points, 0-based, inclusive
    std::size_t points = 0, rows = 0;
    double minHeightM = 0, maxHeightM = 0, lengthM = 0, climbM = 0;
    RideFigures figures;
    // (ascent - descent) / length; none without length or heights.
    std::optional<double> averageGrade;
    // The greatest rise or drop (negative) between two points with a row at
    // least 100 m apart along the stretch, over that distance; none when no
    // two are.
    std::optional<double> steepestGrade;
};

inline constexpr double kSteepestGradeMetres = 100;

// The text of tuples first..last of a section's coordinate text, whole.
std::string_view tuplesText(std::string_view coordText, std::span<const CoordinatePair> pairs, std::size_t first, std::size_t last);

// section: the section's points; pairs: its tuples in coordText; resolution:
// the climb threshold. first <= last < the number of points.
StretchFigures stretchFigures(std::string_view coordText, std::span<const CoordinatePair> pairs, const RidePoints& section,
    std::size_t first, std::size_t last, double resolution);

} // namespace vt
