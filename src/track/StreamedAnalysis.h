#pragma once
#include "GrowingText.h"
#include "TrackAnalysis.h"

#include <future>
#include <optional>

namespace vt {

// Analyses the selected coordinate text on a second thread while the scanner
// is still reading the file, so a big file costs little more than its scan.
// The scanner's thread calls begin, grow and captured; take gives the result
// once the scan is over.
class StreamedAnalysis {
public:
    // capacity: the most text expected (the file's size); a longer text is
    // given up and left to the ordinary analysis.
    StreamedAnalysis(std::size_t capacity, double resolution, const AnalysisOptions& options);
    ~StreamedAnalysis();
    StreamedAnalysis(const StreamedAnalysis&) = delete;
    StreamedAnalysis& operator=(const StreamedAnalysis&) = delete;

    std::size_t capacity() const { return capacity_; }
    // The selected text starts with the next text part, to be collected in
    // the room given here; nothing when the analysis has begun already.
    std::optional<std::string> begin();
    void grow(std::string_view text);       // that text part grew (XmlScanner::onTextGrowth)
    void captured(std::size_t length);      // the capture kept a text part of this length
    void roomReturned(std::string&& room);  // XmlScanner::onRoomReturned

    // The analysis of the captured text, or nothing when it was not the
    // streamed one (a CDATA section, a part cut off by an XML error).
    std::optional<TrackAnalysis> take();

private:
    std::size_t capacity_;
    GrowingText text_;
    std::string returnedRoom_; // kept until the reader is done with it
    double resolution_;
    AnalysisOptions options_;
    std::future<std::optional<TrackAnalysis>> result_;
};

} // namespace vt
