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
    std::optional<TrackAnalysis> streamed = stream ? stream->take(capture.FCoordText) : std::nullopt;
    analysis = streamed ? std::move(*streamed) : analyseTrack(capture.FCoordText, resolution, options);
}

std::string Track::fileName() const
{
    const auto slash = filePath.find_last_of('/');
    return slash == std::string::npos ? filePath : filePath.substr(slash + 1);
}

namespace {

// 41377 as "41,377": the messages are in English.
std::string withThousands(std::size_t n)
{
    std::string digits = std::to_string(n);
    for (std::size_t at = digits.size(); at > 3; at -= 3)
        digits.insert(at - 3, ",");
    return digits;
}

std::string damagedMessage(const ScanProblem& problem, const std::string& path, std::size_t pointsShown)
{
    const std::string where = problem.byte
        ? std::string("byte ").append(std::to_string(*problem.byte))
        : "line " + std::to_string(problem.line) + ", column " + std::to_string(problem.column);
    if (problem.emptyDocument)
        return path + " is empty.";
    if (!problem.anyElement && problem.message == "unknown encoding")
        return path + " is not a track file: its text encoding is unknown (" + where + ").";
    if (!problem.anyElement)
        return path + " is not a track file: it is not XML (" + where + ").";
    const std::string shown = pointsShown == 0 ? "nothing before it can be shown."
        : pointsShown == 1                      ? "the 1 point before it is shown."
                                                : "the " + withThousands(pointsShown) + " points before it are shown.";
    return path + " is damaged at " + where + ": " + shown;
}

} // namespace

std::string describeSkipped(const SectionCapture& capture)
{
    if (capture.skippedPoints == 0)
        return {};
    const std::string count = capture.skippedPoints == 1
        ? std::string("1 point with an unreadable position was skipped")
        : withThousands(capture.skippedPoints) + " points with unreadable positions were skipped";
    return count + "; the first, " + capture.firstSkipped;
}

std::string describeProblem(const ScanProblem& problem, const std::string& path, std::size_t pointsShown)
{
    switch (problem.kind) {
    case ScanProblem::Kind::None:
        return {};
    case ScanProblem::Kind::Unreadable:
        return "Cannot read " + path + ": " + problem.message;
    case ScanProblem::Kind::NotWellFormed:
        return damagedMessage(problem, path, pointsShown);
    case ScanProblem::Kind::Refused:
        return path + " is not read beyond line " + std::to_string(problem.line) + ", column "
            + std::to_string(problem.column) + ": " + problem.message + ".";
    case ScanProblem::Kind::FailedCheck:
        return path + " may be damaged: " + problem.message + "; all of it that could be read is shown.";
    }
    return {};
}

} // namespace vt
