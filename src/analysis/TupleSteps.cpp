#include "TupleSteps.h"

#include "NumberRule.h"

#include <algorithm>

namespace vt {
namespace {

// Tuples are handed to the vector maths in small groups from the stack.
constexpr std::size_t kGroup = 64;

} // namespace

void convert(std::vector<Tuple>& tuples, std::size_t begin, std::size_t end, VectorUnit unit)
{
    for (std::size_t first = begin; first < end; first += kGroup) {
        const std::size_t n = std::min(kGroup, end - first);
        double lat[kGroup];
        ReducedLatitude reduced[kGroup];
        for (std::size_t i = 0; i < n; ++i) {
            Tuple& t = tuples[first + i];
            const ReadNumbers& read = t.texts.numbers;
            t.lon = read.valid ? read.value(0) : parseNumber(t.texts.lon);
            t.lat = read.valid ? read.value(1) : parseNumber(t.texts.lat);
            t.height = read.valid ? read.value(2) : parseNumber(t.texts.alt).value_or(0.0);
            lat[i] = t.lat.value_or(0.0); // a tuple without latitude ends the load before its distance
        }
        reducedLatitudes(lat, n, reduced, unit);
        for (std::size_t i = 0; i < n; ++i)
            tuples[first + i].reduced = reduced[i];
    }
}

void measure(std::vector<Tuple>& tuples, std::size_t begin, std::size_t end, const SegmentStart& before,
             VectorUnit unit)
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
        vincentyDistances(segments, n, distances, unit);
        for (std::size_t i = 0; i < n; ++i)
            tuples[first + i].distance = distances[i];
    }
}

void PlainRun::analyse(std::string_view text, VectorUnit unit)
{
    tuples.clear();
    const std::string_view upToEnd = text.substr(0, end);
    std::size_t pos = begin;
    TupleTexts texts;
    for (;;) {
        while (pos < end && isBlank(text[pos]))
            ++pos;
        if (pos == end || !readPlainTuple(upToEnd, pos, texts))
            break;
        tuples.emplace_back(texts);
    }
    stop = pos;
    whole = pos == end;
    convert(tuples, 0, tuples.size(), unit);
    // The segment to the first tuple starts in the run before.
    measure(tuples, 1, tuples.size(), {}, unit);
}

} // namespace vt
