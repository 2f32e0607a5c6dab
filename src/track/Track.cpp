/*
 * Loads a track and words its problems for the user. load lets the reader fill the capture while,
 * where possible, a second thread analyses the coordinate text; it then takes that result or
 * analyses the captured text itself. The describe functions build their sentences from the inside
 * out: the place or the count is filled in first and handed to fillIn as an argument of the outer
 * sentence. An empty sentence means there is nothing to report.
 */
#include "Track.h"

#include "FillIn.h"
#include "StreamedAnalysis.h"
#include "TrackReader.h"

#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>

namespace vt {

// Refreshes capture alone: problem, filePath and analysis keep what the last load left in them.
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
    // With the error code a missing file does not throw here, and the reader gets to report it.
    // The stream then stays empty, as it does for a file beyond the span limit.
    std::error_code noSize;
    const auto fileSize = std::filesystem::file_size(path, noSize);
    std::optional<StreamedAnalysis> stream;
    if (!noSize && fileSize <= kLargestText)
        stream.emplace(std::size_t(fileSize), resolution, options);
    problem = readTrackFile(path, capture, stream ? &*stream : nullptr);
    // Tested before any result is taken, as offsets into a longer text would not fit. The problem
    // found by the scan stays set beside this error.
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
    const std::string digits = std::to_string(n);
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where a multiple of three digits is left: for 41377 at i = 2, with 3
        // left. The test for i > 0 keeps 377 from starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += ',';
        grouped += digits[i];
    }
    return grouped;
}

std::string damagedMessage(const ScanProblem& problem, const std::string& path, std::size_t pointsShown,
                           const ProblemTexts& texts)
{
    // A byte position, when there is one, is named instead of line and column.
    const std::string where = problem.byte ? fillIn(texts.AtByte, {std::to_string(*problem.byte)})
                                           : fillIn(texts.Where, {std::to_string(problem.line), std::to_string(problem.column)});
    if (problem.emptyDocument)
        return fillIn(texts.EmptyFile, {path});
    // Comes before the general case below, which would match too. It depends on the exact message,
    // so other wording would end up as NotXml.
    if (!problem.anyElement && problem.message == "unknown encoding")
        return fillIn(texts.UnknownEncoding, {path, where});
    if (!problem.anyElement)
        return fillIn(texts.NotXml, {path, where});
    const std::string shown = pointsShown == 0 ? texts.NothingShown
        : pointsShown == 1                      ? texts.OnePointShown
                                                : fillIn(texts.PointsShown, {withThousands(pointsShown)});
    return fillIn(texts.Damaged, {path, where, shown});
}

} // namespace

std::string describeSkipped(const SectionCapture& capture, const ProblemTexts& texts)
{
    if (capture.skippedPoints == 0)
        return {};
    const std::string count = capture.skippedPoints == 1 ? texts.OneSkipped
                                                         : fillIn(texts.Skipped, {withThousands(capture.skippedPoints)});
    return fillIn(texts.FirstSkipped, {count, capture.firstSkipped});
}

std::string describeProblem(const ScanProblem& problem, const std::string& path, std::size_t pointsShown,
                            const ProblemTexts& texts)
{
    switch (problem.kind) {
    case ScanProblem::Kind::None:
        return {};
    case ScanProblem::Kind::Unreadable:
        return fillIn(texts.Unreadable, {path, problem.message});
    case ScanProblem::Kind::NotWellFormed:
        return damagedMessage(problem, path, pointsShown, texts);
    // Here the message is the damage itself and no place is named, unlike NotWellFormed.
    case ScanProblem::Kind::Damaged:
        return fillIn(texts.DamagedWhole, {path, problem.message,
            pointsShown == 0       ? texts.NothingRead
                : pointsShown == 1 ? texts.OnePointRead
                                   : fillIn(texts.PointsRead, {withThousands(pointsShown)})});
    case ScanProblem::Kind::Refused:
        return fillIn(texts.Refused,
            {path, fillIn(texts.Where, {std::to_string(problem.line), std::to_string(problem.column)}), problem.message});
    case ScanProblem::Kind::FailedCheck:
        return fillIn(texts.MayBeDamaged, {path, problem.message});
    }
    return {};
}

} // namespace vt
