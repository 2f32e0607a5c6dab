#include "RideFigures.h"

#include "HugePages.h"
#include "Parallel.h"
#include "UninitialisedVector.h"
#include "VincentyBatch.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

namespace vt {
namespace {

constexpr double JumpSpeedMps = 100;
constexpr double MovingSpeedMps = 0.5;
constexpr std::int64_t TopSpeedWindowMs = 10'000;
constexpr double AltitudeStepM = 5;

// For each timed point of [begin, end) after the first of all, the geodesic
// length of the interval ending there: the step known where the point before
// is timed, else measured a group at a time for the vector unit. A group
// holds the ends of its intervals, each point once where one interval ends
// at it and the next begins there.
void measureIntervals(const RidePoints& points, std::size_t begin, std::size_t end, double* metres)
{
    constexpr std::size_t Group = 256;
    double lat[2 * Group], lon[2 * Group];
    std::size_t last = 0; // the point at the group's last end
    ReducedLatitude reduced[2 * Group];
    std::size_t farEnd[Group], at[Group];
    SegmentEnds segments[Group];
    double lengths[Group];
    std::size_t ends = 0, count = 0;
    const auto add = [&](std::size_t i) {
        lat[ends] = points.latitude[i];
        lon[ends++] = points.longitude[i];
        last = i;
    };
    const auto flush = [&] {
        reducedLatitudes(lat, ends, reduced);
        for (std::size_t k = 0; k < count; ++k)
            segments[k] = {reduced[farEnd[k] - 1], lon[farEnd[k] - 1], reduced[farEnd[k]], lon[farEnd[k]]};
        vincentyDistances(segments, count, lengths);
        for (std::size_t k = 0; k < count; ++k)
            metres[at[k]] = lengths[k];
        ends = count = 0;
    };
    const std::span<const std::int64_t> t = points.timeMs;
    std::optional<std::size_t> previous; // the timed point before i
    for (std::size_t i = begin; i-- > 0 && !previous;)
        if (t[i] != NoTime)
            previous = i;
    for (std::size_t i = begin; i < end; ++i) {
        if (t[i] == NoTime)
            continue;
        if (previous && *previous + 1 == i && !points.stepMetres.empty()) {
            metres[i] = points.stepMetres[i];
        } else if (previous) {
            if (ends == 0 || last != *previous)
                add(*previous);
            add(i);
            farEnd[count] = ends - 1;
            at[count++] = i;
            if (count == Group)
                flush();
        }
        previous = i;
    }
    if (count > 0)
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

double windowSpeed(std::span<const std::int64_t> t, std::span<const double> reachedM, std::size_t i, std::size_t j)
{
    return (reachedM[j] - reachedM[i]) / (double(t[j] - t[i]) / 1000);
}

// reachedM: for each timed point, the distance counted from the first to it.
std::optional<double> topSpeed(std::span<const std::int64_t> t, std::span<const double> reachedM)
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
                const double speed = windowSpeed(t, reachedM, i, later[late - 1]);
                top = std::max(top.value_or(speed), speed);
            }
        }
        next = i;
    }
    return top;
}

// The same where the times never go back, as a recorder writes them: the
// first point late enough for a point is then never before the one for the
// point before, so one walk finds them all, and the points split over cores.
std::optional<double> topSpeedOfRisingTimes(std::span<const std::int64_t> t, std::span<const double> reachedM,
                                            unsigned threads)
{
    std::mutex topGuard;
    std::optional<double> top;
    parallelFor(t.size(), threads, [&](std::size_t begin, std::size_t end) {
        std::optional<double> sliceTop;
        std::size_t j = begin;
        for (std::size_t i = begin; i < end; ++i) {
            if (t[i] == NoTime)
                continue;
            const std::int64_t due = t[i] + TopSpeedWindowMs;
            for (j = std::max(j, i + 1); j < t.size() && (t[j] == NoTime || t[j] < due); ++j) {
            }
            if (j == t.size())
                break;
            const double speed = windowSpeed(t, reachedM, i, j);
            sliceTop = std::max(sliceTop.value_or(speed), speed);
        }
        const std::lock_guard lock(topGuard);
        if (sliceTop)
            top = std::max(top.value_or(*sliceTop), *sliceTop);
    });
    return top;
}

std::optional<TimeFigures> timeFigures(const RidePoints& points)
{
    const std::span<const std::int64_t> t = points.timeMs;
    if (t.empty())
        return std::nullopt;
    // Each interval's length lands at the timed point it ends on, and turns
    // into the distance counted up to there in one walk.
    UninitialisedVector<double> reached;
    reserveOnHugePages(reached, t.size());
    reached.resize(t.size());
    // A thread pays for its start only with a good share of the points; with
    // the steps known, few intervals are left to measure.
    const unsigned threads = unsigned(std::clamp<std::size_t>(t.size() / 16384, 1, coreCount()));
    parallelFor(t.size(), points.stepMetres.empty() ? threads : 1, [&](std::size_t begin, std::size_t end) {
        measureIntervals(points, begin, end, reached.data());
    });
    TimeFigures figures;
    std::size_t timed = 0, previous = 0;
    std::int64_t movingMs = 0;
    bool rising = true;
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i] == NoTime)
            continue;
        if (timed++ == 0) {
            figures.startMs = t[i];
            reached[i] = 0;
        } else {
            const double metres = reached[i];
            const std::int64_t ms = t[i] - t[previous];
            rising = rising && ms >= 0;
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
    figures.topSpeedMps = rising ? topSpeedOfRisingTimes(t, reached, threads) : topSpeed(t, reached);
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
        cut(power), cut(temperature), cut(stepMetres)};
}

RideFigures rideFigures(const RidePoints& points)
{
    // The groups are apart from one another, each on a thread of its own.
    RideFigures figures;
    eachOnItsOwnThread(6, [&](std::size_t group) {
        switch (group) {
        case 0:
            figures.time = timeFigures(points);
            break;
        case 1:
            figures.elevation = elevationFigures(points);
            break;
        case 2:
            figures.heartRate = sensorFigures(points.heartRate);
            break;
        case 3:
            figures.cadence = sensorFigures(points.cadence, 0);
            break;
        case 4:
            figures.power = sensorFigures(points.power);
            break;
        case 5:
            figures.temperature = temperatureFigures(points.temperature);
            break;
        }
    });
    return figures;
}

} // namespace vt
