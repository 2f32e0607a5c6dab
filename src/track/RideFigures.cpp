#include "RideFigures.h"

#include "VincentyBatch.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vt {
namespace {

constexpr double JumpSpeedMps = 100;
constexpr double MovingSpeedMps = 0.5;
constexpr std::int64_t TopSpeedWindowMs = 10'000;
constexpr double AltitudeStepM = 5;

// The timed points in file order, with the distance counted up to each.
struct TimedPoints {
    std::vector<std::int64_t> timeMs;
    std::vector<double> reachedM;
};

// The intervals' distances, worked out a block of points at a time so the
// vector unit takes them without a copy of every point.
class IntervalBlocks {
public:
    IntervalBlocks(TimedPoints& timed, TimeFigures& figures) : timed_(timed), figures_(figures) {}

    void add(double lat, double lon, std::int64_t ms)
    {
        lat_[count_] = lat;
        lon_[count_] = lon;
        ms_[count_] = ms;
        timed_.timeMs.push_back(ms);
        if (++count_ == Points)
            flush();
    }

    void flush()
    {
        if (count_ < 2)
            return;
        reducedLatitudes(lat_, count_, reduced_);
        const std::size_t intervals = count_ - 1;
        for (std::size_t k = 0; k < intervals; ++k)
            segments_[k] = {reduced_[k], lon_[k], reduced_[k + 1], lon_[k + 1]};
        vincentyDistances(segments_, intervals, distances_);
        for (std::size_t k = 0; k < intervals; ++k)
            countInterval(distances_[k], double(ms_[k + 1] - ms_[k]) / 1000);
        lat_[0] = lat_[intervals];
        lon_[0] = lon_[intervals];
        ms_[0] = ms_[intervals];
        count_ = 1;
    }

private:
    static constexpr std::size_t Points = 257;

    void countInterval(double metres, double seconds)
    {
        const double speed = metres / seconds;
        // A NaN distance fails the test and counts as a jump.
        const bool counts = seconds > 0 && speed <= JumpSpeedMps;
        timed_.reachedM.push_back(timed_.reachedM.back() + (counts ? metres : 0));
        if (counts && speed >= MovingSpeedMps) {
            figures_.movingS += seconds;
            figures_.movingM += metres;
        }
    }

    TimedPoints& timed_;
    TimeFigures& figures_;
    std::size_t count_ = 0;
    double lat_[Points], lon_[Points];
    std::int64_t ms_[Points];
    ReducedLatitude reduced_[Points];
    SegmentEnds segments_[Points - 1];
    double distances_[Points - 1];
};

std::optional<double> topSpeed(const TimedPoints& timed)
{
    const std::vector<std::int64_t>& t = timed.timeMs;
    // Walking back from the end, `later` holds the points after i at which
    // the latest time seen from i + 1 on grows, the nearest at the back: the
    // first point at least the window after i is one of them. Found by a
    // gallop from the nearest, it is a few steps away on an ordinary ride,
    // and the walk stays exact when times go back.
    std::vector<std::size_t> later;
    const auto before = [&t](std::int64_t due) { return [&t, due](std::size_t k) { return t[k] < due; }; };
    std::optional<double> top;
    for (std::size_t i = t.size() - 1; i-- > 0;) {
        while (!later.empty() && t[later.back()] <= t[i + 1])
            later.pop_back();
        later.push_back(i + 1);
        const std::int64_t due = t[i] + TopSpeedWindowMs;
        auto low = later.rbegin();
        std::ptrdiff_t stride = 1;
        while (later.rend() - low > stride && t[low[stride - 1]] < due) {
            low += stride;
            stride *= 2;
        }
        const auto high = later.rend() - low > stride ? low + stride : later.rend();
        const auto found = std::partition_point(low, high, before(due));
        if (found == later.rend())
            continue;
        const std::size_t j = *found;
        const double speed = (timed.reachedM[j] - timed.reachedM[i]) / (double(t[j] - t[i]) / 1000);
        top = std::max(top.value_or(speed), speed);
    }
    return top;
}

std::optional<TimeFigures> timeFigures(const RidePoints& points)
{
    if (points.timeMs.empty())
        return std::nullopt;
    TimeFigures figures;
    TimedPoints timed;
    timed.reachedM.push_back(0);
    IntervalBlocks blocks(timed, figures);
    for (std::size_t i = 0; i < points.size(); ++i)
        if (points.timeMs[i] != NoTime)
            blocks.add(points.latitude[i], points.longitude[i], points.timeMs[i]);
    blocks.flush();
    if (timed.timeMs.size() < 2)
        return std::nullopt;
    figures.startMs = timed.timeMs.front();
    figures.endMs = timed.timeMs.back();
    figures.durationS = double(figures.endMs - figures.startMs) / 1000;
    if (figures.movingS > 0)
        figures.averageSpeedMps = figures.movingM / figures.movingS;
    figures.topSpeedMps = topSpeed(timed);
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
    return {
        elevationFigures(points),
        timeFigures(points),
        sensorFigures(points.heartRate),
        sensorFigures(points.cadence, 0),
        sensorFigures(points.power),
        temperatureFigures(points.temperature),
    };
}

} // namespace vt
