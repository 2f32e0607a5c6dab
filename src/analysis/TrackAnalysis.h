#pragma once
#include "PointColumns.h"
#include "TextSpan.h"
#include "VincentyBatch.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vt {

// One row of the point table: numbers plus the coordinate texts as spans.
struct PointRow {
    double height = 0;   // the tuple's altitude ("Hight")
    double diffr = 0;    // the counted rise ("Diffr"); only when showsClimb
    double lengthKm = 0; // route length so far ("Length"); only when showsClimb
    TextSpan lat;
    TextSpan lng;
    std::uint32_t point = 0; // its point: the tuple's index in the section
    bool showsClimb = false;
};

// What the views read of one section's coordinate text.
struct TrackAnalysis {
    double FMinHeight = 99999.0;
    double FMaxHeight = 0;
    double FTotalDistance = 0;
    double FClimb = 0;
    // Steps longer than 1 km are left out of FTotalDistance (a GPS jump must
    // not add kilometres); how many, and their length together.
    std::size_t leftOutSteps = 0;
    double leftOutMetres = 0;

    std::vector<PointRow> rows;
    std::vector<CoordinatePair> pairs;       // every tuple, in file order, for the map page
    std::size_t tupleCount = 0;              // tuples read (pairs.size() when kept)
    // The points' numbers where a reader handed them as numbers, with no text
    // to read them from again, and the geodesic length of each one's step
    // from the point before (the first's 0), so the ride's figures need not
    // measure them again.
    PointNumberColumns points;
    UninitialisedVector<double> stepMetres;

    // "'%s' is not a valid floating point value" when a longitude or latitude
    // is no number; the tuples before it stay analysed.
    std::optional<std::string> error;
};

struct AnalysisOptions {
    bool keepRows = true;   // rows, for the table and the chart
    bool keepPairs = true;  // coordinate pairs, for the map page
    bool keepColumns = true; // the file's columns beside the points (times, sensors), for the ride's figures
    unsigned cores = 0;     // threads to work on; 0: one per core
    VectorUnit vectors = bestVectorUnit(); // one the processor has
};

// resolution: the climb threshold in metres.
TrackAnalysis analyseTrack(std::string_view coordText, double resolution, const AnalysisOptions& options = {});

// The same analysis of points a reader read as numbers (FIT), which have no
// texts: neither rows nor pairs are kept.
TrackAnalysis analysePoints(PointNumberColumns points, double resolution, const AnalysisOptions& options);

// The same analysis of a coordinate text another thread is still writing;
// nothing when the writer gives the text up.
class GrowingText;
std::optional<TrackAnalysis> analyseGrowingTrack(GrowingText& coordText, double resolution, const AnalysisOptions& options);

std::string conversionErrorMessage(std::string_view text);
// The text a conversion error names, so the window can say it in its own
// words; nothing for other errors.
std::optional<std::string_view> conversionErrorText(std::string_view message);

// The chart's points: every row's height rounded to two decimals, as its
// "Hight" text reads.
std::vector<double> chartHeights(const std::vector<PointRow>& rows);

} // namespace vt
