#pragma once
#include "TextSpan.h"

#include <cstdint>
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
    bool showsClimb = false;
};

// Everything derived from the coordinate text of one section.
struct TrackAnalysis {
    double FMinHeight = 99999.0;
    double FMaxHeight = 0;
    std::int32_t FChartIndex = 0;
    bool FHavePrevious = false;
    double FPrevLon = 0;
    double FPrevLat = 0;
    double FTotalDistance = 0;
    double FPrevHeight = 0;
    double FClimb = 0;
    std::string FStartLat;
    std::string FStartLon;

    std::vector<PointRow> rows;
    std::vector<double> seriesY;             // point i: row i's altitude rounded to two decimals
    std::vector<std::int32_t> seriesLabel;   // point i: the tuple's position among all tuples
    std::vector<CoordinatePair> pairs;       // every tuple, in file order, for the map page
    std::size_t tupleCount = 0;              // tuples read (pairs.size() when kept)

    // "'%s' is not a valid floating point value" when a longitude or latitude
    // is no number; the tuples before it stay analysed.
    std::optional<std::string> error;
};

struct AnalysisOptions {
    bool keepRows = true;   // rows and series, for the table and the chart
    bool keepPairs = true;  // coordinate pairs, for the map page
};

// resolution: the climb threshold in metres.
TrackAnalysis analyseTrack(std::string_view coordText, double resolution, const AnalysisOptions& options = {});

// The same analysis of a coordinate text another thread is still writing;
// nothing when the writer gives the text up.
class GrowingText;
std::optional<TrackAnalysis> analyseGrowingTrack(GrowingText& coordText, double resolution, const AnalysisOptions& options);

std::string conversionErrorMessage(std::string_view text);

} // namespace vt
