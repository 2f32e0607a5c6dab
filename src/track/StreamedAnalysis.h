#pragma once
#include "GrowingText.h"
#include "TrackAnalysis.h"

#include <future>
#include <optional>

namespace vt {

// Analyses the selected coordinate text on a second thread while a reader is
// still writing it, so a big file costs little more than its scan. The reader
// writes the text once, from begin to finish, in the room reserved here; take
// gives the result once the scan is over.
class StreamedAnalysis {
public:
    // capacity: the most text expected (the file's size); a longer text is
    // given up and left to the ordinary analysis.
    StreamedAnalysis(std::size_t capacity, double resolution, const AnalysisOptions& options);
    ~StreamedAnalysis();
    StreamedAnalysis(const StreamedAnalysis&) = delete;
    StreamedAnalysis& operator=(const StreamedAnalysis&) = delete;

    // The reader's side. begin is false when a text was begun already: only
    // one is streamed.
    bool begin();
    void append(std::string_view tuples);            // ready tuples, a blank after each
    void appendNormalised(std::string_view piece);   // a piece of a text part (appendNormalised)
    // The text is complete (cut: an XML error ended it, so only its complete
    // tuples count), with no blank at either end. The reader keeps it where it
    // is, as the analysis may still read it, until take or abandon.
    std::string finish(bool cut);
    // The text written is not the one captured: the analysis is stopped, or
    // waited for, so the text may go.
    void abandon();

    // The analysis of `captured`, when it is the text streamed here (the same
    // bytes, not a copy); else nothing.
    std::optional<TrackAnalysis> take(const std::string& captured);

private:
    void makeRoom(std::size_t more);
    std::size_t settledLength() const;
    void show();

    GrowingText growing_;
    std::string text_;
    std::string outgrownRoom_; // still read by the analysis until it gives up
    bool abandoned_ = false;
    double resolution_;
    AnalysisOptions options_;
    std::future<std::optional<TrackAnalysis>> result_;
};

} // namespace vt
