#pragma once
#include "TrackAnalysis.h"

#include <string_view>

// The analysis done the plain way, tuple after tuple on one thread: split at
// blanks, numbers by the general number rule, one one-segment distance per
// segment. The fast analysis must agree with it.
vt::TrackAnalysis referenceAnalysis(std::string_view coordText, double resolution);

// Both analyses agree: every count, text and row exactly; distances to within
// what the vector maths may differ per segment (none on the scalar unit).
// An empty text when they agree, else the first difference.
std::string analysisDifference(const vt::TrackAnalysis& fast, const vt::TrackAnalysis& reference,
                               std::string_view coordText, double distanceTolerance);
