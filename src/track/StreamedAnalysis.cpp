#include "StreamedAnalysis.h"

namespace vt {

StreamedAnalysis::StreamedAnalysis(std::size_t capacity, double resolution, const AnalysisOptions& options)
    : text_(capacity)
    , resolution_(resolution)
    , options_(options)
{
}

StreamedAnalysis::~StreamedAnalysis()
{
    if (result_.valid()) {
        text_.abandon();
        result_.wait();
    }
}

void StreamedAnalysis::begin()
{
    if (!result_.valid())
        result_ = std::async(std::launch::async, [this] { return analyseGrowingTrack(text_, resolution_, options_); });
}

void StreamedAnalysis::grow(std::string_view piece)
{
    if (result_.valid())
        text_.append(piece);
}

// Only the text part collected since begin() can be captured with something
// written; a CDATA section is captured with nothing streamed.
void StreamedAnalysis::captured(std::size_t length)
{
    if (text_.written() > 0)
        text_.finish(length);
    else
        text_.abandon();
}

std::optional<TrackAnalysis> StreamedAnalysis::take()
{
    if (!result_.valid())
        return std::nullopt;
    text_.abandon(); // a text still open at the end of the scan was never captured
    return result_.get();
}

} // namespace vt
