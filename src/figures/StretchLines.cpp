/*
 * Turns a stretch's figures into display lines in a fixed order: rows and length, heights, the
 * ride's lines from figureLines, then the grade. Lines whose figures are absent are left out, so
 * the number of lines varies.
 */
#include "StretchLines.h"

#include "FillIn.h"

#include <cmath>
#include <cstdio>

namespace vt {
namespace {

// Swaps the decimal mark only and puts in no group marks: 1234.5 with 2 decimals and a comma as
// the mark gives 1234,50.
std::string fixed(double value, int decimals, const NumberMarks& marks)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    std::string out(text);
    for (char& c : out)
        if (c == '.')
            c = marks.decimal;
    return out;
}

} // namespace

std::vector<std::string> stretchLines(const StretchFigures& stretch, int firstRow, int lastRow, const FigureTexts& texts,
    const NumberMarks& marks, std::int64_t startOffsetS)
{
    std::vector<std::string> lines{
        fillIn(texts.StretchRowsLine, {std::to_string(firstRow), std::to_string(lastRow), std::to_string(stretch.points)}),
        fillIn(texts.StretchLengthLine, {fixed(stretch.lengthM / 1000, 2, marks), fixed(stretch.climbM, 2, marks)}),
    };
    if (stretch.rows > 0)
        lines.push_back(fillIn(texts.StretchHeightLine, {fixed(stretch.minHeightM, 2, marks), fixed(stretch.maxHeightM, 2, marks)}));
    for (std::string& line : figureLines(stretch.figures, texts, marks, startOffsetS))
        lines.push_back(std::move(line));
    if (stretch.averageGrade) {
        // Grades are held as fractions: 0.054 is shown as 5.4.
        const std::string average = fixed(100 * *stretch.averageGrade, 1, marks);
        lines.push_back(stretch.steepestGrade
                ? fillIn(texts.SteepestGradeLine, {average, fixed(100 * *stretch.steepestGrade, 1, marks)})
                : fillIn(texts.GradeLine, {average}));
    }
    return lines;
}

} // namespace vt
