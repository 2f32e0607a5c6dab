/*
 * Turns a loaded track's analysis into lines for the user, with the measured values going through
 * formatTwoDecimals and the caller's separator. Lengths are held in metres and divided by 1000 for
 * kilometres, so 2700 reads as 2.70.
 */
#include "Summary.h"

#include "FillIn.h"
#include "NumberRule.h"
#include "SectionCapture.h"
#include "Track.h"

namespace vt {

std::vector<std::string> summaryLines(const Track& track, const SummaryTexts& texts, char decimalSeparator)
{
    const TrackAnalysis& a = track.analysis;
    const auto f = [decimalSeparator](double v) { return formatTwoDecimals(v, decimalSeparator); };
    return {
        texts.FileName + ": " + track.fileName(),
        texts.PlaceName + ": " + (track.capture.FPlaceName == kNoPlaceName ? texts.NoName : track.capture.FPlaceName),
        "_______________",
        "",
        texts.Min + ": " + f(a.FMinHeight),
        texts.Max + ": " + f(a.FMaxHeight),
        texts.DisName + ": " + f(a.FTotalDistance / 1000) + texts.KmName,
        texts.AccName + ": " + f(a.FClimb) + " " + texts.MetreName,
    };
}

std::string leftOutLine(const Track& track, const SummaryTexts& texts, char decimalSeparator)
{
    const TrackAnalysis& a = track.analysis;
    if (a.leftOutSteps == 0)
        return {};
    // One step has a sentence of its own. Both sentences get the same two arguments, and fillIn
    // passes over one that a translation does not use.
    return fillIn(a.leftOutSteps == 1 ? texts.LeftOutStep : texts.LeftOutSteps,
        {std::to_string(a.leftOutSteps), formatTwoDecimals(a.leftOutMetres / 1000, decimalSeparator)});
}

} // namespace vt
