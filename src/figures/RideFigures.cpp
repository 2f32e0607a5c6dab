#include "RideFigures.h"

#include "Parallel.h"
#include "VincentyBatch.h"

#include <algorithm>
#include <cmath>
#include <future>
#include <vector>

namespace vt {
namespace {

constexpr double JumpSpeedMps = 100;
constexpr double MovingSpeedMps = 0.5;
constexpr std::int64_t TopSpeedWindowMs = 10'000;
constexpr double AltitudeStepM = 5;

// For each timed point of [begin, end) after the first of all, the geodesic
// length of the interval ending there, a group at a time for the vector unit.
void measureIntervals(const RidePoints& points, std::size_t begin, std::size_t end, double* metres)
{
    constexpr std::size_t Group = 256;
    double lat[Group + 1], lon[Group + 1];
    std::size_t at[Group + 1];
    ReducedLatitude reduced[Group + 1];
    SegmentEnds segments[Group];
    double lengths[Group];
    std::size_t count = 0;
    const auto add = [&](std::size_t i) {
        lat[count] = points.latitude[i];
        lon[count] = points.longitude[i];
        at[count++] = i;
    };
    const auto flush = [&] {
        if (count < 2)
            return;
        reducedLatitudes(lat, count, reduced);
        for (std::size_t k = 0; k + 1 < count; ++k)
            segments[k] = {reduced[k], lon[k], reduced[k + 1], lon[k + 1]};
        vincentyDistances(segments, count - 1, lengths);
        for (std::size_t k = 0; k + 1 < count; ++k)
            metres[at[k + 1]] = lengths[k];
        lat[0] = lat[count - 1];
        lon[0] = lon[count - 1];
        at[0] = at[count - 1];
        count = 1;
    };
    for (std::size_t i = begin; i-- > 0;)
        if (points.timeMs[i] != NoTime) {
            add(i);
            break;
        }
    for (std::size_t i = begin; i < end; ++i)
        if (points.timeMs[i] != NoTime) {
            add(i);
            if (count == Group + 1)
                flush();
        }
    flush();
}

// The first index in [0, n) where `holds` (true on a prefix) fails, else n,
// looked for by galloping either way from a guess near it.
template <class Holds>
std::size_t partitionNear(std::size_t n, std::size_t guess, Holds holds)
{
    std::size_t lo = guess, hi = guess, stride = 1;
    if (guess < n && holds(guess)) {
        for (lo = hi = guess + 1; hi < n && holds(hi); stride *= 2) {
            lo = hi + 1;
            hi = std::min(n, lo + stride);
        }
    } else {
        for (; lo > 0 && !holds(lo - 1); stride *= 2) {
            hi = lo - 1;
            lo = hi >= stride ? hi - stride : 0;
        }
    }
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (holds(mid))
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

// reachedM: for each timed point, the distance counted from the first to it.
std::optional<double> topSpeed(std::span<const std::int64_t> t, const std::vector<double>& reachedM)
{
    // Walking back from the end, `later` holds the timed points after i at
    // which the latest time seen from the next one on grows, the nearest
    // last, so their times fall towards the end: the first point at least the
    // window after i is the last of them that late. It is looked for from
    // where the one before was found, a step away on an ordinary ride, and the
    // walk stays exact when times go back.
    std::vector<std::uint32_t> later;
    later.reserve(t.size());
    std::size_t late = 0; // how many of `later` were late enough for the point before
    std::size_t next = t.size(); // the nearest timed point after i
    std::optional<double> top;
    for (std::size_t i = t.size(); i-- > 0;) {
        if (t[i] == NoTime)
            continue;
        if (next < t.size()) {
            while (!later.empty() && t[later.back()] <= t[next])
                later.pop_back();
            later.push_back(std::uint32_t(next));
            const std::int64_t due = t[i] + TopSpeedWindowMs;
            const auto lateEnough = [&](std::size_t k) { return t[later[k]] >= due; };
            late = partitionNear(later.size(), std::min(late, later.size()), lateEnough);
            if (late > 0) {
                const std::uint32_t j = later[late - 1];
                const double speed = (reachedM[j] - reachedM[i]) / (double(t[j] - t[i]) / 1000);
                top = std::max(top.value_or(speed), speed);
            }
        }
        next = i;
    }
    return top;
}

std::optional<TimeFigures> timeFigures(const RidePoints& points)
{
    const std::span<const std::int64_t> t = points.timeMs;
    if (t.empty())
        return std::nullopt;
    // Each interval's length lands at the timed point it ends on, and turns
    // into the distance counted up to there in one walk.
    std::vector<double> reached(t.size());
    // A thread pays for its start only with a good share of the points.
    const unsigned threads = unsigned(std::clamp<std::size_t>(t.size() / 16384, 1, coreCount()));
    parallelFor(t.size(), threads, [&](std::size_t begin, std::size_t end) {
        measureIntervals(points, begin, end, reached.data());
    });
    TimeFigures figures;
    std::size_t timed = 0, previous = 0;
    std::int64_t movingMs = 0;
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i] == NoTime)
            continue;
        if (timed++ == 0) {
            figures.startMs = t[i];
        } else {
            const double metres = reached[i];
            const std::int64_t ms = t[i] - t[previous];
            const double speed = ms > 0 ? metres / (double(ms) / 1000) : NAN;
            // Without a duration, or with a NaN length, the speed fails the test.
            const bool counts = speed <= JumpSpeedMps;
            reached[i] = reached[previous] + (counts ? metres : 0);
            if (counts && speed >= MovingSpeedMps) {
                movingMs += ms;
                figures.movingM += metres;
            }
        }
        previous = i;
    }
    if (timed < 2)
        return std::nullopt;
    figures.endMs = t[previous];
    figures.durationS = double(figures.endMs - figures.startMs) / 1000;
    figures.movingS = double(movingMs) / 1000;
    if (movingMs > 0)
        figures.averageSpeedMps = figures.movingM / figures.movingS;
    figures.topSpeedMps = topSpeed(t, reached);
    return figures;
}

// A sensor's samples: all of them for the lowest and highest, those above
// `averagedAbove` for the average.
struct Tally {
    std::size_t samples = 0;
    double min = INFINITY, max = -INFINITY;
    std::size_t averaged = 0;
    double sum = 0;

    std::optional<double> average() const { return averaged ? std::optional(sum / double(averaged)) : std::nullopt; }
};

Tally tally(std::span<const double> values, double averagedAbove)
{
    Tally t;
    for (const double v : values) {
        if (std::isnan(v))
            continue;
        ++t.samples;
        t.min = std::min(t.min, v);
        t.max = std::max(t.max, v);
        if (v > averagedAbove) {
            ++t.averaged;
            t.sum += v;
        }
    }
    return t;
}

std::optional<SensorFigures> sensorFigures(std::span<const double> values, double averagedAbove = -INFINITY)
{
    const Tally t = tally(values, averagedAbove);
    if (t.samples == 0)
        return std::nullopt;
    return SensorFigures{t.average(), t.max};
}

std::optional<TemperatureFigures> temperatureFigures(std::span<const double> values)
{
    const Tally t = tally(values, -INFINITY);
    if (t.samples == 0)
        return std::nullopt;
    return TemperatureFigures{t.min, *t.average(), t.max};
}

std::optional<ElevationFigures> elevationFigures(const RidePoints& points)
{
    std::optional<double> reference;
    ElevationFigures figures;
    for (std::size_t i = 0; i < points.hasRow.size(); ++i) {
        if (!points.hasRow[i])
            continue;
        const double h = points.altitude[i];
        if (!reference) {
            reference = h;
        } else if (h - *reference >= AltitudeStepM) {
            figures.ascentM += h - *reference;
            reference = h;
        } else if (*reference - h >= AltitudeStepM) {
            figures.descentM += *reference - h;
            reference = h;
        }
    }
    return reference ? std::optional(figures) : std::nullopt;
}

} // namespace

RidePoints RidePoints::range(std::size_t first, std::size_t last) const
{
    const auto cut = [first, last]<class T>(std::span<const T> column) {
        return column.empty() ? column : column.subspan(first, last - first + 1);
    };
    return {cut(latitude), cut(longitude), cut(altitude), cut(hasRow), cut(timeMs), cut(heartRate), cut(cadence),
        cut(power), cut(temperature)};
}

RideFigures rideFigures(const RidePoints& points)
{
    // The groups are apart from one another: the time's, the longest, on a
    // thread of its own.
    std::future<std::optional<TimeFigures>> time = std::async(std::launch::async, [&points] { return timeFigures(points); });
    RideFigures figures{
        elevationFigures(points),
        std::nullopt,
        sensorFigures(points.heartRate),
        sensorFigures(points.cadence, 0),
        sensorFigures(points.power),
        temperatureFigures(points.temperature),
    };
    figures.time = time.get();
    return figures;
}

} // namespace vt
