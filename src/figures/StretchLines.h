#pragma once
#include "FigureLines.h"
#include "StretchFigures.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vt {

// The stretch's lines: which rows, its length and "Accum", its heights, the
// ride's figure lines of its points, and its grades.
std::vector<std::string> stretchLines(const StretchFigures& stretch, int firstRow, int lastRow, const FigureTexts& texts,
    const NumberMarks& marks, std::int64_t startOffsetS);

} // namespace vt
