#include "TrackAnalysis.h"

#include "GrowingTuples.h"
#include "HugePages.h"
#include "NumberRule.h"
#include "Parallel.h"
#include "TupleSplitter.h"
#include "TupleSteps.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <cmath>
#include <cstdint>

namespace vt {
namespace {

// Runs of plain tuples (nearly every file holds nothing else) are split, read
// and measured on all cores at once, a run per core, each run ending after a
// blank. Anything else is split in file order in blocks whose numbers and
// distances are worked out on all cores. Either way the tuples are then
// accumulated in file order.
constexpr std::size_t kRunBytes = 1 << 18;
constexpr std::size_t kRunMinimum = 1 << 15;
constexpr std::size_t kBlockSize = 1 << 13;

TextSpan spanOf(std::string_view part, const char* text)
{
    return {std::uint32_t(part.data() - text), std::uint32_t(part.size())};
}

// The whole text at hand from the start.
class CompleteTuples {
public:
    explicit CompleteTuples(std::string_view text)
        : splitter_(text)
    {
    }
    bool next(TupleTexts& tuple) { return splitter_.next(tuple); }
    std::optional<GrowingTuples::Ahead> ahead(std::size_t) { return GrowingTuples::Ahead{splitter_.text(), splitter_.position()}; }
    void resumeAt(std::size_t pos) { splitter_.resumeAt(pos); }

private:
    TupleSplitter splitter_;
};

// The steps to points [begin, end) from the ones before (0 for the first
// point): reduced latitudes and distances in groups from the stack, as the
// text's tuples get them.
void measureSteps(const PointNumberColumns& points, std::size_t begin, std::size_t end, double* distances, VectorUnit unit)
{
    constexpr std::size_t kGroup = 64;
    if (begin == 0 && end > 0)
        distances[0] = 0;
    for (std::size_t first = begin; first < end; first += kGroup) {
        // The group's points and the one before it, where there is one.
        const std::size_t from = first == 0 ? 0 : first - 1, to = std::min(end, first + kGroup);
        ReducedLatitude reduced[kGroup + 1];
        reducedLatitudes(points.latitude.data() + from, to - from, reduced, unit);
        SegmentEnds segments[kGroup];
        const std::size_t steps = to - first - (first == 0);
        for (std::size_t s = 0; s < steps; ++s) {
            const std::size_t at = to - steps + s;
            segments[s] = {reduced[at - 1 - from], points.longitude[at - 1], reduced[at - from], points.longitude[at]};
        }
        vincentyDistances(segments, steps, distances + (to - steps), unit);
    }
}

class Analyser {
public:
    Analyser(const char* text, double resolution, const AnalysisOptions& options)
        : text_(text)
        , resolution_(resolution)
        , options_(options)
        , cores_(options.cores ? options.cores : coreCount())
    {
    }

    // tuples: CompleteTuples or GrowingTuples.
    template <typename Tuples>
    TrackAnalysis run(Tuples& tuples)
    {
        runs_.resize(cores_);
        bool more = true;
        while (more && !result_.error) {
            if (const auto ahead = tuples.ahead(kRunBytes * runs_.size())) {
                const std::size_t stop = analysePlainRuns(ahead->text, ahead->position);
                if (stop != ahead->position) {
                    tuples.resumeAt(stop);
                    continue;
                }
            }
            more = analyseBlock(tuples);
        }
        return std::move(result_);
    }

    // The other cores measure the steps a slice at a time while this thread
    // sums the slices done, in file order.
    TrackAnalysis run(PointNumberColumns points)
    {
        constexpr std::size_t kSlice = 1 << 14;
        const std::size_t n = points.size(), slices = (n + kSlice - 1) / kSlice;
        UninitialisedVector<double> distances;
        reserveOnHugePages(distances, n);
        distances.resize(n);
        std::vector<std::atomic<bool>> measured(slices);
        std::atomic<std::size_t> next{0};
        const auto measureSlices = [&] {
            for (std::size_t s; (s = next.fetch_add(1)) < slices;) {
                measureSteps(points, s * kSlice, std::min(n, (s + 1) * kSlice), distances.data(), options_.vectors);
                measured[s].store(true, std::memory_order_release);
                measured[s].notify_one();
            }
        };
        std::vector<std::thread> workers;
        if (cores_ == 1 || slices < 2)
            measureSlices();
        else
            for (unsigned c = 1; c < std::min<std::size_t>(cores_, slices + 1); ++c)
                workers.emplace_back(measureSlices);
        for (std::size_t s = 0; s < slices; ++s) {
            measured[s].wait(false, std::memory_order_acquire);
            for (std::size_t i = s * kSlice; i < std::min(n, (s + 1) * kSlice); ++i)
                accumulate(points.altitude[i], distances[i], {});
        }
        for (std::thread& w : workers)
            w.join();
        result_.points = std::move(points);
        result_.stepMetres = std::move(distances);
        return std::move(result_);
    }

private:
    SegmentStart previous() const { return {prevReduced_, prevLon_}; }

    // Up to a block of tuples in file order; false when the text is used up.
    template <typename Tuples>
    bool analyseBlock(Tuples& tuples)
    {
        block_.clear();
        TupleTexts texts;
        bool more = true;
        while (block_.size() < kBlockSize && (more = tuples.next(texts)))
            block_.emplace_back(texts);
        const VectorUnit unit = options_.vectors;
        parallelFor(block_.size(), cores_, [this, unit](std::size_t b, std::size_t e) { convert(block_, b, e, unit); });
        block_.erase(block_.begin() + std::ptrdiff_t(convertedPrefix(block_)), block_.end());
        parallelFor(block_.size(), cores_,
                    [this, unit](std::size_t b, std::size_t e) { measure(block_, b, e, previous(), unit); });
        for (const Tuple& t : block_)
            accumulate(t);
        return more;
    }

    // The plain tuples from `from` on, as far as the text ahead holds whole
    // ones; returns where they stopped.
    std::size_t analysePlainRuns(std::string_view text, std::size_t from)
    {
        const std::size_t limit = std::min(text.size(), from + kRunBytes * runs_.size());
        std::size_t end = limit; // after the last blank before the limit
        while (end > from && !isBlank(text[end - 1]))
            --end;
        if (end == from)
            return from;
        // A short text is not worth a second thread.
        const std::size_t runsWanted = std::clamp<std::size_t>((end - from) / kRunMinimum, 1, runs_.size());
        std::size_t runCount = 0;
        for (std::size_t begin = from; begin < end && runCount < runsWanted; ++runCount) {
            std::size_t runEnd = runCount + 1 == runsWanted ? end : std::min(end, begin + 1 + (end - from) / runsWanted);
            while (runEnd < end && !isBlank(text[runEnd - 1]))
                ++runEnd;
            runs_[runCount].begin = begin;
            runs_[runCount].end = runEnd;
            begin = runEnd;
        }
        eachOnItsOwnThread(runCount, [this, text](std::size_t i) { runs_[i].analyse(text, options_.vectors); });

        // A run counts only when every run before it was plain to its end.
        std::size_t counted = 0;
        while (counted < runCount && (counted == 0 || runs_[counted - 1].whole))
            ++counted;
        for (std::size_t i = 0; i < counted; ++i) {
            std::vector<Tuple>& tuples = runs_[i].tuples;
            measure(tuples, 0, std::min<std::size_t>(1, tuples.size()), previous(), options_.vectors);
            for (const Tuple& t : tuples)
                accumulate(t);
        }
        return runs_[counted - 1].stop;
    }

    // Tuples up to the first longitude or latitude that is no number. The first
    // tuple of a load names its longitude first, later ones their latitude
    // first, as the distance call converts them.
    std::size_t convertedPrefix(const std::vector<Tuple>& block)
    {
        for (std::size_t i = 0; i < block.size(); ++i) {
            const Tuple& t = block[i];
            const bool lonFirst = !havePrevious_ && i == 0;
            const std::string_view* bad = nullptr;
            if (lonFirst)
                bad = !t.lon ? &t.texts.lon : !t.lat ? &t.texts.lat : nullptr;
            else
                bad = !t.lat ? &t.texts.lat : !t.lon ? &t.texts.lon : nullptr;
            if (bad) {
                result_.error = conversionErrorMessage(*bad);
                return i;
            }
        }
        return block.size();
    }

    void accumulate(const Tuple& t)
    {
        const CoordinatePair pair{spanOf(t.texts.lat, text_), spanOf(t.texts.lon, text_)};
        if (options_.keepPairs)
            result_.pairs.push_back(pair);
        prevReduced_ = t.reduced;
        prevLon_ = *t.lon;
        accumulate(t.height, t.distance, pair);
    }

    // distance: of the step from the point before; not read for the first.
    void accumulate(double h, double d, const CoordinatePair& pair)
    {
        TrackAnalysis& r = result_;
        if (h > 0 && h < r.FMinHeight)
            r.FMinHeight = h;
        if (h >= r.FMaxHeight)
            r.FMaxHeight = h;
        ++r.tupleCount;
        if (!havePrevious_) {
            havePrevious_ = true;
            prevHeight_ = h;
            if (h > 0)
                addRow(h, pair, false);
            return;
        }

        if (d > 1000) {
            ++r.leftOutSteps;
            r.leftOutMetres += d;
        }
        if (std::isnan(d) || d > 1000 || d < 0)
            d = 0;
        if (d > 0)
            r.FTotalDistance += d;
        if (h - prevHeight_ > resolution_) {
            r.FClimb += h - prevHeight_;
            pendingClimb_ = true;
        }
        if (h > 0) {
            addRow(h, pair, pendingClimb_);
            pendingClimb_ = false;
            prevHeight_ = h;
        }
    }

    void addRow(double height, const CoordinatePair& pair, bool showsClimb)
    {
        if (!options_.keepRows)
            return;
        PointRow row;
        row.height = height;
        row.lat = pair.lat;
        row.lng = pair.lng;
        row.point = std::uint32_t(result_.tupleCount - 1);
        row.showsClimb = showsClimb;
        if (showsClimb) {
            row.diffr = roundTwoDecimals(height) - prevHeight_;
            row.lengthKm = result_.FTotalDistance / 1000;
        }
        result_.rows.push_back(row);
    }

    const char* text_;
    double resolution_;
    AnalysisOptions options_;
    unsigned cores_;
    TrackAnalysis result_;
    // Where the last tuple left the route: the next segment starts there and
    // climb is measured from the last row's height (the first tuple's before any).
    bool havePrevious_ = false;
    ReducedLatitude prevReduced_;
    double prevLon_ = 0;
    double prevHeight_ = 0;
    bool pendingClimb_ = false;
    std::vector<Tuple> block_;
    std::vector<PlainRun> runs_;
};

} // namespace

constexpr std::string_view kNotANumber = "' is not a valid floating point value";

std::string conversionErrorMessage(std::string_view text)
{
    std::string message = "'";
    message.append(text);
    message.append(kNotANumber);
    return message;
}

std::optional<std::string_view> conversionErrorText(std::string_view message)
{
    if (message.size() < kNotANumber.size() + 1 || message.front() != '\'' || !message.ends_with(kNotANumber))
        return std::nullopt;
    return message.substr(1, message.size() - 1 - kNotANumber.size());
}

std::vector<double> chartHeights(const std::vector<PointRow>& rows)
{
    std::vector<double> heights;
    heights.reserve(rows.size());
    for (const PointRow& row : rows)
        heights.push_back(roundTwoDecimals(row.height));
    return heights;
}

TrackAnalysis analyseTrack(std::string_view coordText, double resolution, const AnalysisOptions& options)
{
    CompleteTuples tuples(coordText);
    return Analyser(coordText.data(), resolution, options).run(tuples);
}

TrackAnalysis analysePoints(PointNumberColumns points, double resolution, const AnalysisOptions& options)
{
    AnalysisOptions numbersOnly = options;
    numbersOnly.keepRows = numbersOnly.keepPairs = false;
    return Analyser(nullptr, resolution, numbersOnly).run(std::move(points));
}

std::optional<TrackAnalysis> analyseGrowingTrack(GrowingText& coordText, double resolution, const AnalysisOptions& options)
{
    GrowingTuples tuples(coordText);
    TrackAnalysis result = Analyser(coordText.data(), resolution, options).run(tuples);
    if (tuples.abandoned())
        return std::nullopt;
    return result;
}

} // namespace vt
