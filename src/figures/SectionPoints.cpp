#include "SectionPoints.h"

#include "NumberRule.h"
#include "Parallel.h"
#include "SensorValue.h"
#include "TupleSplitter.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vt {
namespace {

static_assert(PointColumn<std::int64_t>::missing() == NoTime);

// One entry a point, where the section has the column at all: the column's
// mark of a point without a value is the figures' (NaN, NoTime), so its
// values are taken as they are held.
template <class T>
std::vector<T> dense(PointColumn<T>&& column, std::size_t points)
{
    std::vector<T> values = std::move(column).take();
    if (!values.empty())
        values.resize(points, PointColumn<T>::missing());
    return values;
}

// A tuple's numbers by the analysis' rules.
double lonOf(const TupleTexts& t) { return t.numbers.valid ? t.numbers.value(0) : parseNumber(t.lon).value_or(NAN); }
double latOf(const TupleTexts& t) { return t.numbers.valid ? t.numbers.value(1) : parseNumber(t.lat).value_or(NAN); }
double altOf(const TupleTexts& t) { return t.numbers.valid ? t.numbers.value(2) : parseNumber(t.alt).value_or(0); }

// The usual tuples from the start of the text read on all cores, one run of
// them each, as the analysis does; the splitter goes on where they end. Each
// run writes into its own place of the numbers, found by counting its blanks
// (one a usual tuple), so they are held once.
PointNumberColumns plainTuplesAhead(TupleSplitter& splitter)
{
    constexpr std::size_t kParallelMinimum = 1 << 16;
    const std::string_view text = splitter.text();
    const unsigned cores = coreCount();
    PointNumberColumns numbers;
    if (text.size() < kParallelMinimum || cores == 1)
        return numbers;
    // Each run begins after a blank and reads the tuples that begin in it.
    std::vector<std::size_t> starts{splitter.position()};
    for (unsigned c = 1; c < cores; ++c) {
        const std::size_t blank = text.find(' ', std::max(starts.back(), text.size() / cores * c));
        if (blank == std::string_view::npos)
            break;
        starts.push_back(blank + 1);
    }
    const std::size_t runs = starts.size();
    const auto endOf = [&](std::size_t r) { return r + 1 < runs ? starts[r + 1] : text.size(); };
    std::vector<std::size_t> first(runs + 1), read(runs), stops(runs);
    for (std::size_t r = 0; r < runs; ++r)
        first[r + 1] = first[r] + std::size_t(std::count(text.begin() + std::ptrdiff_t(starts[r]), text.begin() + std::ptrdiff_t(endOf(r)), ' '));
    // The last tuple has no blank after it: room for it too, or its numbers
    // would move the others.
    for (UninitialisedVector<double>* column : {&numbers.longitude, &numbers.latitude, &numbers.altitude}) {
        column->reserve(first[runs] + 1);
        column->resize(first[runs]);
    }
    eachOnItsOwnThread(runs, [&](std::size_t r) {
        std::size_t pos = starts[r], n = first[r];
        TupleTexts tuple;
        while (pos < endOf(r) && n < first[r + 1] && readPlainTuple(text, pos, tuple)) {
            numbers.longitude[n] = lonOf(tuple);
            numbers.latitude[n] = latOf(tuple);
            numbers.altitude[n] = altOf(tuple);
            ++n;
        }
        read[r] = n - first[r];
        stops[r] = pos;
    });
    std::size_t stop = splitter.position(), taken = 0;
    for (std::size_t r = 0; r < runs && stop == starts[r] && taken == first[r]; ++r) {
        taken += read[r];
        stop = stops[r];
    }
    numbers.longitude.resize(taken);
    numbers.latitude.resize(taken);
    numbers.altitude.resize(taken);
    splitter.resumeAt(stop);
    return numbers;
}

} // namespace

SectionPoints::SectionPoints(std::string_view coordText, PointColumns columns, TrackAnalysis& analysis)
{
    if (!analysis.error && analysis.points.size() == analysis.tupleCount) {
        points_ = std::exchange(analysis.points, {});
        steps_ = std::exchange(analysis.stepMetres, {});
    } else {
        TupleSplitter splitter(coordText);
        points_ = plainTuplesAhead(splitter);
        TupleTexts tuple;
        while (splitter.next(tuple)) {
            points_.longitude.push_back(lonOf(tuple));
            points_.latitude.push_back(latOf(tuple));
            points_.altitude.push_back(altOf(tuple));
        }
    }
    hasRow_.resize(points_.size());
    std::transform(points_.altitude.begin(), points_.altitude.end(), hasRow_.begin(), [](double h) { return h > 0; });
    const std::size_t n = size();
    times_ = dense(std::move(columns.timeMs), n);
    for (std::size_t sensor = 0; sensor < kSensorCount; ++sensor)
        sensorValues(Sensor(sensor)) = dense(std::move(sensorColumn(columns, Sensor(sensor))), n);
}

std::vector<double>& SectionPoints::sensorValues(Sensor sensor)
{
    switch (sensor) {
    case Sensor::HeartRate:
        return heartRate_;
    case Sensor::Cadence:
        return cadence_;
    case Sensor::Power:
        return power_;
    case Sensor::Temperature:
        return temperature_;
    case Sensor::Speed:
        break;
    }
    return speed_;
}

RidePoints SectionPoints::ride() const
{
    RidePoints r;
    r.latitude = points_.latitude;
    r.longitude = points_.longitude;
    r.altitude = points_.altitude;
    r.stepMetres = steps_;
    r.hasRow = hasRow_;
    r.timeMs = times_;
    r.heartRate = heartRate_;
    r.cadence = cadence_;
    r.power = power_;
    r.temperature = temperature_;
    return r;
}

std::size_t SectionPoints::rows() const
{
    return std::size_t(std::count(hasRow_.begin(), hasRow_.end(), std::uint8_t(1)));
}

std::size_t countTuples(std::string_view coordText)
{
    TupleSplitter splitter(coordText);
    TupleTexts tuple;
    std::size_t n = 0;
    while (splitter.next(tuple))
        ++n;
    return n;
}

} // namespace vt
