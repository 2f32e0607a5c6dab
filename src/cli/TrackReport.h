#pragma once
#include "FiguresJson.h"

namespace vt {

class Track;

// The JSON report of a loaded track's selected section, or of the range of
// its points alone (tuple numbers within the section; the track keeps its
// pairs). The other sections' points are as the reader counted them in its
// scan (GPX), else counted by scanning the file again for each; a pipe gives
// its bytes once, so there they are unknown. The points' numbers the analysis
// kept move into the report.
FiguresReport trackReport(Track& track, double resolution, std::optional<PointRange> range = std::nullopt);

} // namespace vt
