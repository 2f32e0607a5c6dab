#pragma once
#include "GrowingText.h"
#include "PointSink.h"
#include "TrackAnalysis.h"

#include <future>
#include <optional>

namespace vt {

// Analyses the selected coordinate text on a second thread while a reader is
// still writing it, so a big file costs little more than its scan. The reader
// writes the text once, from begin to finish, in the room reserved here; take
// gives the result once the scan is over.
class StreamedAnalysis : public PointSink {
public:
    // capacity: the most text expected (the file's size); a longer text is
    // given up and left to the ordinary analysis.
    StreamedAnalysis(std::size_t capacity, double resolution, const AnalysisOptions& options);
    ~StreamedAnalysis() override;
    StreamedAnalysis(const StreamedAnalysis&) = delete;
    StreamedAnalysis& operator=(const StreamedAnalysis&) = delete;

    // The reader's side. The text finished stays read by the analysis until
    // take or abandon; abandon stops the analysis, or waits for it, so the
    // text may go.
    bool begin() override;
    void appendText(std::string_view piece) override;
    void appendPoint(std::string_view lon, std::string_view lat, std::string_view alt) override;
    bool keepsTexts() const override { return options_.keepRows || options_.keepPairs; }
    bool keepsColumns() const override { return options_.keepColumns; }
    void appendPoints(PointNumberColumns&& points) override;
    std::string finish(bool cut) override;
    void abandon() override;

    // The analysis of `captured`, when it is the text streamed here (the same
    // bytes, not a copy) or the empty one of points streamed as numbers;
    // else nothing.
    std::optional<TrackAnalysis> take(const std::string& captured);

private:
    void makeRoom(std::size_t more);
    std::size_t settledLength() const;
    void show();

    GrowingText growing_;
    std::string text_;
    std::string outgrownRoom_; // still read by the analysis until it gives up
    PointNumberColumns numbers_;
    bool numbersGiven_ = false;
    bool numbersFinished_ = false;
    bool abandoned_ = false;
    double resolution_;
    AnalysisOptions options_;
    std::future<std::optional<TrackAnalysis>> result_;
};

} // namespace vt
