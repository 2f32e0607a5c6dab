#pragma once
#include "RideFigures.h"

#include <QJsonObject>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace vt {

// One section of the file as the listing names it.
struct SectionListing {
    int number = 1;
    std::string name;
    std::optional<std::size_t> points; // none when the file cannot be read again (a pipe)
};

// Steps left out of the distance, and their length together.
struct LeftOutSteps {
    std::size_t steps = 0;
    double metres = 0;
};

// The summary's figures, unrounded.
struct SummaryFigures {
    std::string place;
    std::size_t points = 0, rows = 0;
    double minHeightM = 0, maxHeightM = 0, lengthM = 0, climbM = 0, resolutionM = 0;
    std::optional<LeftOutSteps> leftOut;
};

// Tuple numbers of the selected section, 1-based, inclusive.
struct PointRange {
    std::size_t first = 1, last = 1;
};

// Everything the JSON report of a section (or of a range of it) tells.
struct FiguresReport {
    std::string file, format;
    std::vector<SectionListing> sections;
    int section = 1;
    std::optional<PointRange> range;
    SummaryFigures summary;
    RideFigures figures;
};

// The report as one JSON object, in SI units; a group of figures the section
// lacks is null, and so is a figure the rules leave undefined.
QJsonObject figuresJson(const FiguresReport& report);

} // namespace vt
