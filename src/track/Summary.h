#pragma once
#include <string>
#include <vector>

namespace vt {

class Track;

// The named texts of the summary, in the current language.
struct SummaryTexts {
    std::string FileName = "File";
    std::string PlaceName = "Place";
    std::string Min = "Min Height";
    std::string Max = "Max Height";
    std::string DisName = "Distance";
    std::string KmName = "Km";
    std::string AccName = "Accum";
    std::string MetreName = "m";
    std::string NoName{"No Name"}; // the place of a file that names none
    // The line under the summary; %1 the number of steps, %2 their kilometres.
    std::string LeftOutStep = "%1 step over 1 km left out: %2 km";
    std::string LeftOutSteps = "%1 steps over 1 km left out: %2 km";
};

// The eight summary lines of a loaded track.
std::vector<std::string> summaryLines(const Track& track, const SummaryTexts& texts, char decimalSeparator);

// What the distance left out ("2 steps over 1 km left out: 2.70 km"); empty
// when it left out nothing.
std::string leftOutLine(const Track& track, const SummaryTexts& texts, char decimalSeparator);

} // namespace vt
