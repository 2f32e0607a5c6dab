#include "StreamedAnalysis.h"

namespace vt {

StreamedAnalysis::StreamedAnalysis(std::size_t capacity, double resolution, const AnalysisOptions& options)
    : capacity_(capacity)
    , text_(capacity)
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

std::optional<std::string> StreamedAnalysis::begin()
{
    if (result_.valid())
        return std::nullopt;
    result_ = std::async(std::launch::async, [this] { return analyseGrowingTrack(text_, resolution_, options_); });
    return text_.takeRoom();
}

void StreamedAnalysis::grow(std::string_view text)
{
    if (result_.valid())
        text_.show(text);
}

// Only the text part collected since begin() can be captured with something
// shown; a CDATA section is captured with nothing streamed.
void StreamedAnalysis::captured(std::size_t length)
{
    if (text_.anyShown())
        text_.finish(length);
    else
        text_.abandon();
}

void StreamedAnalysis::roomReturned(std::string&& room)
{
    text_.abandon();
    returnedRoom_ = std::move(room);
}

std::optional<TrackAnalysis> StreamedAnalysis::take()
{
    if (!result_.valid())
        return std::nullopt;
    text_.abandon(); // a text still open at the end of the scan was never captured
    return result_.get();
}

} // namespace vt
