#pragma once
#include "RideFigures.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vt {

// The named texts of the ride's figure lines, in the current language; %1
// and %2 stand for the figures.
struct FigureTexts {
    std::string StartLine = "Start: %1";
    std::string TimeLine = "Time: %1 (moving %2)";
    std::string SpeedLine = "Speed: average %1 km/h, top %2 km/h";
    std::string AverageSpeedLine = "Speed: average %1 km/h";
    std::string HeartRateLine = "Heart rate: average %1, max %2 bpm";
    std::string CadenceLine = "Cadence: average %1 rpm";
    std::string PowerLine = "Power: average %1 W, max %2 W";
    std::string TemperatureLine = "Temperature: %1–%2 °C";
    std::string AscentLine = "Ascent: %1 m, descent: %2 m";
    // A stretch's own lines.
    std::string StretchRowsLine = "Stretch: rows %1–%2, %3 points";
    std::string StretchLengthLine = "Length: %1 km, Accum: %2 m";
    std::string StretchHeightLine = "Height: %1–%2 m";
    std::string GradeLine = "Grade: average %1 %";
    std::string SteepestGradeLine = "Grade: average %1 %, steepest %2 % over 100 m";
};

// How the user's locale writes numbers.
struct NumberMarks {
    char decimal = '.';
    std::string group = ",";
};

// The lines under the summary for the figures the section has: the start in
// local time (startOffsetS: the local zone's offset from UTC then, in
// seconds), duration and moving time, speeds, the sensors, ascent and descent.
std::vector<std::string> figureLines(const RideFigures& figures, const FigureTexts& texts, const NumberMarks& marks,
                                     std::int64_t startOffsetS);

} // namespace vt
