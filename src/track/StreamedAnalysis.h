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

    std::size_t capacity() const { return text_.capacity(); }
    void begin();                       // the selected text starts with the next text part
    void grow(std::string_view piece);  // that text part grew
    void captured(std::size_t length);  // the capture kept a text part of this length

    // The analysis of the captured text, or nothing when it was not the
    // streamed one (a CDATA section, a part cut off by an XML error).
    std::optional<TrackAnalysis> take();

private:
    GrowingText text_;
    double resolution_;
    AnalysisOptions options_;
    std::future<std::optional<TrackAnalysis>> result_;
};

} // namespace vt
