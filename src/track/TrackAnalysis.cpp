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

// Tuples are split in blocks; the numbers and distances of a block are worked
// out on all cores, then the block is accumulated in file order.
constexpr std::size_t kBlockSize = 1 << 13;
constexpr std::size_t kParallelMinimum = 4096;

struct Tuple {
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

// Runs work(begin, end) over [0, n) in one slice per core.
template <typename Work>
void parallelFor(std::size_t n, const Work& work)
{
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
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

class Analyser {
public:
    Analyser(const char* text, double resolution, const AnalysisOptions& options)
        : text_(text)
        , resolution_(resolution)
        , options_(options)
    {
    }

    // tuples: a TupleSplitter or GrowingTuples. sizeHint: the text's length, so
    // short texts need no full block.
    template <typename Tuples>
    TrackAnalysis run(Tuples& tuples, std::size_t sizeHint)
    {
        std::vector<Tuple> block;
        block.reserve(std::min(kBlockSize, sizeHint / 8 + 1));
        bool more = true;
        while (more && !result_.error) {
            block.clear();
            TupleTexts texts;
            while (block.size() < kBlockSize && (more = tuples.next(texts)))
                block.emplace_back().texts = texts;
            parallelFor(block.size(), [&block](std::size_t b, std::size_t e) { convert(block, b, e); });
            block.resize(convertedPrefix(block));
            parallelFor(block.size(), [this, &block](std::size_t b, std::size_t e) { measure(block, b, e); });
            for (const Tuple& t : block)
                accumulate(t);
        }
        return std::move(result_);
    }

private:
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

    // The first tuple of a load has no segment; its distance is never read.
    void measure(std::vector<Tuple>& block, std::size_t begin, std::size_t end) const
    {
        for (std::size_t first = begin; first < end; first += kGroup) {
            const std::size_t n = std::min(kGroup, end - first);
            SegmentEnds segments[kGroup];
            double distances[kGroup];
            for (std::size_t i = 0; i < n; ++i) {
                const std::size_t at = first + i;
                SegmentEnds& s = segments[i];
                s.from = at == 0 ? prevReduced_ : block[at - 1].reduced;
                s.fromLon = at == 0 ? result_.FPrevLon : *block[at - 1].lon;
                s.to = block[at].reduced;
                s.toLon = *block[at].lon;
            }
            vincentyDistances(segments, n, distances);
            for (std::size_t i = 0; i < n; ++i)
                block[first + i].distance = distances[i];
        }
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
    TupleSplitter tuples(coordText);
    return Analyser(coordText.data(), resolution, options).run(tuples, coordText.size());
}

std::optional<TrackAnalysis> analyseGrowingTrack(GrowingText& coordText, double resolution, const AnalysisOptions& options)
{
    GrowingTuples tuples(coordText);
    TrackAnalysis result = Analyser(coordText.data(), resolution, options).run(tuples, kBlockSize * 8);
    if (tuples.abandoned())
        return std::nullopt;
    return result;
}

} // namespace vt
