#include "Track.h"

#include "StreamedAnalysis.h"
#include "TrackReader.h"

#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>

namespace vt {

ScanProblem Track::scan(const std::string& path)
{
    return readTrackFile(path, capture);
}

void Track::load(const std::string& path, double resolution, const AnalysisOptions& options)
{
    filePath = path;
    analysis = TrackAnalysis{};
    // Spans address the text with 32-bit offsets.
    constexpr auto kLargestText = std::numeric_limits<std::uint32_t>::max();
    std::error_code noSize;
    const auto fileSize = std::filesystem::file_size(path, noSize);
    std::optional<StreamedAnalysis> stream;
    if (!noSize && fileSize <= kLargestText)
        stream.emplace(std::size_t(fileSize), resolution, options);
    problem = readTrackFile(path, capture, stream ? &*stream : nullptr);
    if (capture.FCoordText.size() > kLargestText) {
        analysis.error = "The coordinate text is larger than 4 GB and cannot be analysed";
        return;
    }
    std::optional<TrackAnalysis> streamed = stream ? stream->take() : std::nullopt;
    analysis = streamed ? std::move(*streamed) : analyseTrack(capture.FCoordText, resolution, options);
}

std::string Track::fileName() const
{
    const auto slash = filePath.find_last_of('/');
    return slash == std::string::npos ? filePath : filePath.substr(slash + 1);
}

std::string describeProblem(const ScanProblem& problem, const std::string& path)
{
    switch (problem.kind) {
    case ScanProblem::Kind::None:
        return {};
    case ScanProblem::Kind::Unreadable:
        return "Cannot read " + path + ": " + problem.message;
    case ScanProblem::Kind::NotWellFormed:
        return path + " is not well-formed XML (" + problem.message + " at line " + std::to_string(problem.line)
            + ", column " + std::to_string(problem.column) + "); only the part before it was read";
    }
    return {};
}

} // namespace vt
