#include "TrackAnalysis.h"

#include "GrowingTuples.h"
#include "NumberRule.h"
#include "TupleSplitter.h"
#include "VincentyBatch.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <thread>

namespace vt {
namespace {

// Runs of plain tuples (nearly every file holds nothing else) are split, read
// and measured on all cores at once, a run per core, each run ending after a
// blank. Anything else is split in file order in blocks whose numbers and
// distances are worked out on all cores. Either way the tuples are then
// accumulated in file order.
constexpr std::size_t kRunBytes = 1 << 18;
constexpr std::size_t kBlockSize = 1 << 13;
constexpr std::size_t kParallelMinimum = 4096;

struct Tuple {
    explicit Tuple(const TupleTexts& split)
        : texts(split)
    {
    }

    TupleTexts texts;
    std::optional<double> lat;
    std::optional<double> lon;
    double height = 0;
    ReducedLatitude reduced;
    double distance = 0;
};

TextSpan spanOf(std::string_view part, const char* text)
{
    return {std::uint32_t(part.data() - text), std::uint32_t(part.size())};
}

unsigned coreCount()
{
    static const unsigned cores = std::clamp(std::thread::hardware_concurrency(), 1u, 64u);
    return cores;
}

// Runs work(i) for every i in [0, n), each on a thread of its own.
template <typename Work>
void eachOnItsOwnThread(std::size_t n, const Work& work)
{
    std::vector<std::thread> workers;
    for (std::size_t i = 1; i < n; ++i)
        workers.emplace_back([&work, i] { work(i); });
    if (n > 0)
        work(std::size_t(0));
    for (auto& w : workers)
        w.join();
}

// Runs work(begin, end) over [0, n) in one slice per core.
template <typename Work>
void parallelFor(std::size_t n, const Work& work)
{
    const unsigned cores = coreCount();
    if (n < kParallelMinimum || cores == 1) {
        work(std::size_t(0), n);
        return;
    }
    const std::size_t share = (n + cores - 1) / cores;
    std::vector<std::thread> workers;
    for (unsigned c = 1; c < cores; ++c) {
        const std::size_t begin = std::min(n, c * share), end = std::min(n, begin + share);
        workers.emplace_back([&work, begin, end] { work(begin, end); });
    }
    work(std::size_t(0), std::min(n, share));
    for (auto& w : workers)
        w.join();
}

// Tuples are handed to the vector maths in small groups from the stack.
constexpr std::size_t kGroup = 64;

void convert(std::vector<Tuple>& block, std::size_t begin, std::size_t end)
{
    for (std::size_t first = begin; first < end; first += kGroup) {
        const std::size_t n = std::min(kGroup, end - first);
        double lat[kGroup];
        ReducedLatitude reduced[kGroup];
        for (std::size_t i = 0; i < n; ++i) {
            Tuple& t = block[first + i];
            const ReadNumbers& read = t.texts.numbers;
            t.lon = read.valid ? read.value(0) : parseNumber(t.texts.lon);
            t.lat = read.valid ? read.value(1) : parseNumber(t.texts.lat);
            t.height = read.valid ? read.value(2) : parseNumber(t.texts.alt).value_or(0.0);
            lat[i] = t.lat.value_or(0.0); // a tuple without latitude ends the load before its distance
        }
        reducedLatitudes(lat, n, reduced);
        for (std::size_t i = 0; i < n; ++i)
            block[first + i].reduced = reduced[i];
    }
}

// A point a segment starts from.
struct SegmentStart {
    ReducedLatitude reduced;
    double lon = 0;
};

SegmentStart startOf(const Tuple& t) { return {t.reduced, *t.lon}; }

// The segments ending at tuples [begin, end); before: where the segment to
// tuple 0 starts. The first tuple of a load has no segment; its distance is
// never read.
void measure(std::vector<Tuple>& tuples, std::size_t begin, std::size_t end, const SegmentStart& before)
{
    for (std::size_t first = begin; first < end; first += kGroup) {
        const std::size_t n = std::min(kGroup, end - first);
        SegmentEnds segments[kGroup];
        double distances[kGroup];
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t at = first + i;
            const SegmentStart from = at == 0 ? before : startOf(tuples[at - 1]);
            segments[i] = {from.reduced, from.lon, tuples[at].reduced, *tuples[at].lon};
        }
        vincentyDistances(segments, n, distances);
        for (std::size_t i = 0; i < n; ++i)
            tuples[first + i].distance = distances[i];
    }
}

// One run of plain tuples, split and read on a thread of its own.
struct PlainRun {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::vector<Tuple> tuples;
    std::size_t stop = 0;     // where plain tuples stopped
    bool whole = false;       // they reached the end of the run

    void splitAndConvert(std::string_view text)
    {
        tuples.clear();
        const std::string_view upToEnd = text.substr(0, end);
        std::size_t pos = begin;
        TupleTexts texts;
        for (;;) {
            while (pos < end && isTupleBlank(text[pos]))
                ++pos;
            if (pos == end || !readPlainTuple(upToEnd, pos, texts))
                break;
            tuples.emplace_back(texts);
        }
        stop = pos;
        whole = pos == end;
        convert(tuples, 0, tuples.size());
        // The segment to the first tuple starts in the run before.
        measure(tuples, 1, tuples.size(), {});
    }
};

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

class Analyser {
public:
    Analyser(const char* text, double resolution, const AnalysisOptions& options)
        : text_(text)
        , resolution_(resolution)
        , options_(options)
    {
    }

    // tuples: CompleteTuples or GrowingTuples.
    template <typename Tuples>
    TrackAnalysis run(Tuples& tuples)
    {
        runs_.resize(coreCount());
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

private:
    SegmentStart previous() const { return {prevReduced_, result_.FPrevLon}; }

    // Up to a block of tuples in file order; false when the text is used up.
    template <typename Tuples>
    bool analyseBlock(Tuples& tuples)
    {
        block_.clear();
        TupleTexts texts;
        bool more = true;
        while (block_.size() < kBlockSize && (more = tuples.next(texts)))
            block_.emplace_back(texts);
        parallelFor(block_.size(), [this](std::size_t b, std::size_t e) { convert(block_, b, e); });
        block_.erase(block_.begin() + std::ptrdiff_t(convertedPrefix(block_)), block_.end());
        parallelFor(block_.size(), [this](std::size_t b, std::size_t e) { measure(block_, b, e, previous()); });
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
        while (end > from && !isTupleBlank(text[end - 1]))
            --end;
        if (end == from)
            return from;
        std::size_t runCount = 0;
        for (std::size_t begin = from; begin < end && runCount < runs_.size(); ++runCount) {
            std::size_t runEnd = runCount + 1 == runs_.size() ? end : std::min(end, begin + 1 + (end - from) / runs_.size());
            while (runEnd < end && !isTupleBlank(text[runEnd - 1]))
                ++runEnd;
            runs_[runCount].begin = begin;
            runs_[runCount].end = runEnd;
            begin = runEnd;
        }
        eachOnItsOwnThread(runCount, [this, text](std::size_t i) { runs_[i].splitAndConvert(text); });

        // A run counts only when every run before it was plain to its end.
        std::size_t counted = 0;
        while (counted < runCount && (counted == 0 || runs_[counted - 1].whole))
            ++counted;
        for (std::size_t i = 0; i < counted; ++i) {
            std::vector<Tuple>& tuples = runs_[i].tuples;
            measure(tuples, 0, std::min<std::size_t>(1, tuples.size()), previous());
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
            const bool lonFirst = !result_.FHavePrevious && i == 0;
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
        TrackAnalysis& r = result_;
        const double h = t.height;
        if (h > 0 && h < r.FMinHeight)
            r.FMinHeight = h;
        if (h >= r.FMaxHeight)
            r.FMaxHeight = h;
        if (h > 0 && options_.keepRows) {
            r.seriesY.push_back(roundTwoDecimals(h));
            r.seriesLabel.push_back(r.FChartIndex);
        }
        ++r.FChartIndex;
        ++r.tupleCount;
        const CoordinatePair pair{spanOf(t.texts.lat, text_), spanOf(t.texts.lon, text_)};
        if (options_.keepPairs)
            r.pairs.push_back(pair);
        prevReduced_ = t.reduced;

        if (!r.FHavePrevious) {
            r.FPrevLon = *t.lon;
            r.FPrevLat = *t.lat;
            r.FStartLat = std::string(t.texts.lat);
            r.FStartLon = std::string(t.texts.lon);
            r.FHavePrevious = true;
            r.FPrevHeight = h;
            if (h > 0)
                addRow(h, pair, false);
            return;
        }

        double d = t.distance;
        if (std::isnan(d) || d > 1000 || d < 0)
            d = 0;
        if (d > 0)
            r.FTotalDistance += d;
        r.FPrevLon = *t.lon;
        r.FPrevLat = *t.lat;
        if (h - r.FPrevHeight > resolution_) {
            r.FClimb += h - r.FPrevHeight;
            pendingClimb_ = true;
        }
        if (h > 0) {
            addRow(h, pair, pendingClimb_);
            pendingClimb_ = false;
            r.FPrevHeight = h;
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
        row.showsClimb = showsClimb;
        if (showsClimb) {
            row.diffr = roundTwoDecimals(height) - result_.FPrevHeight;
            row.lengthKm = result_.FTotalDistance / 1000;
        }
        result_.rows.push_back(row);
    }

    const char* text_;
    double resolution_;
    AnalysisOptions options_;
    TrackAnalysis result_;
    bool pendingClimb_ = false;
    ReducedLatitude prevReduced_;
    std::vector<Tuple> block_;
    std::vector<PlainRun> runs_;
};

} // namespace

std::string conversionErrorMessage(std::string_view text)
{
    std::string message = "'";
    message.append(text);
    message.append("' is not a valid floating point value");
    return message;
}

TrackAnalysis analyseTrack(std::string_view coordText, double resolution, const AnalysisOptions& options)
{
    CompleteTuples tuples(coordText);
    return Analyser(coordText.data(), resolution, options).run(tuples);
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
