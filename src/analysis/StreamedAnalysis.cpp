#include "StreamedAnalysis.h"

#include "CutText.h"
#include "TextParts.h"
#include "TrackReader.h"

#include <algorithm>
#include <utility>

namespace vt {

StreamedAnalysis::StreamedAnalysis(std::size_t capacity, double resolution, const AnalysisOptions& options)
    : growing_(capacity)
    , resolution_(resolution)
    , options_(options)
{
}

StreamedAnalysis::~StreamedAnalysis()
{
    if (result_.valid()) {
        growing_.abandon();
        result_.wait();
    }
}

bool StreamedAnalysis::begin()
{
    if (result_.valid())
        return false;
    result_ = std::async(std::launch::async, [this] { return analyseGrowingTrack(growing_, resolution_, options_); });
    text_ = growing_.takeRoom();
    return true;
}

// A text longer than the room moves to a larger string, which the analysis
// does not see: it gives up, and the old room stays until it has.
void StreamedAnalysis::makeRoom(std::size_t more)
{
    if (text_.size() + more <= text_.capacity())
        return;
    std::string larger;
    larger.reserve(std::max(text_.size() + more, 2 * text_.capacity()));
    larger = text_;
    growing_.abandon();
    outgrownRoom_ = std::exchange(text_, std::move(larger));
}

// A blank at the end may still be dropped.
std::size_t StreamedAnalysis::settledLength() const
{
    return text_.size() - (!text_.empty() && text_.back() == ' ');
}

void StreamedAnalysis::show()
{
    growing_.show(std::string_view(text_.data(), settledLength()));
}

void StreamedAnalysis::appendPoint(std::string_view lon, std::string_view lat, std::string_view alt)
{
    // The tuple, "0" for an empty altitude and the blank after it.
    makeRoom(lon.size() + lat.size() + std::max<std::size_t>(alt.size(), 1) + 3);
    appendTuple(text_, lon, lat, alt);
    show();
}

// Numbers need no text, so the analysis of the text is left waiting until
// finish gives it up; the numbers are analysed at take.
void StreamedAnalysis::appendPoints(PointNumberColumns&& points)
{
    numbersGiven_ = true;
    if (numbers_.size() == 0) {
        numbers_ = std::move(points);
        return;
    }
    const auto append = [](auto& to, const auto& from) { to.insert(to.end(), from.begin(), from.end()); };
    append(numbers_.longitude, points.longitude);
    append(numbers_.latitude, points.latitude);
    append(numbers_.altitude, points.altitude);
}

void StreamedAnalysis::appendText(std::string_view piece)
{
    makeRoom(piece.size());
    vt::appendNormalised(text_, piece);
    show();
}

std::string StreamedAnalysis::finish(bool cut)
{
    if (numbersGiven_) {
        growing_.abandon();
        numbersFinished_ = true;
        return {};
    }
    text_.resize(cut ? completeTuplesOf(text_).size() : settledLength());
    if (growing_.anyShown())
        growing_.finish(text_.size());
    else
        growing_.abandon();
    return std::move(text_);
}

void StreamedAnalysis::abandon()
{
    abandoned_ = true;
    growing_.abandon();
    if (result_.valid())
        result_.wait();
}

std::optional<TrackAnalysis> StreamedAnalysis::take(const std::string& captured)
{
    if (!result_.valid() || abandoned_)
        return std::nullopt;
    growing_.abandon(); // a text still open at the end of the scan was never captured
    std::optional<TrackAnalysis> analysis = result_.get();
    if (numbersFinished_)
        return captured.empty() ? std::optional(analysePoints(std::move(numbers_), resolution_, options_)) : std::nullopt;
    return growing_.finishedAs(captured) ? std::move(analysis) : std::nullopt;
}

} // namespace vt
