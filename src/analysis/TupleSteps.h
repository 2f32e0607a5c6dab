#pragma once
#include "TupleSplitter.h"
#include "Vincenty.h"
#include "VincentyBatch.h"

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace vt {

// One tuple on its way through the analysis: split, then read, then measured.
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

// Numbers and reduced latitudes of tuples [begin, end).
void convert(std::vector<Tuple>& tuples, std::size_t begin, std::size_t end, VectorUnit unit);

// A point a segment starts from.
struct SegmentStart {
    ReducedLatitude reduced;
    double lon = 0;
};

inline SegmentStart startOf(const Tuple& t) { return {t.reduced, *t.lon}; }

// The segments ending at tuples [begin, end); before: where the segment to
// tuple 0 starts. The first tuple of a load has no segment; its distance is
// never read.
void measure(std::vector<Tuple>& tuples, std::size_t begin, std::size_t end, const SegmentStart& before,
             VectorUnit unit);

// One run of plain tuples (readPlainTuple), split, read and measured on a
// thread of its own; the segment to its first tuple is left to the caller.
struct PlainRun {
    std::size_t begin = 0;
    std::size_t end = 0;      // just after a blank
    std::vector<Tuple> tuples;
    std::size_t stop = 0;     // where plain tuples stopped
    bool whole = false;       // they reached the end of the run

    void analyse(std::string_view text, VectorUnit unit);
};

} // namespace vt
