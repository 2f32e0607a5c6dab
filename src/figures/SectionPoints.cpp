#include "SectionPoints.h"

#include "NumberRule.h"
#include "TupleSplitter.h"

#include <algorithm>
#include <cmath>

namespace vt {
namespace {

double numberOr(std::string_view text, double otherwise)
{
    const auto value = parseNumber(text);
    return value ? *value : otherwise;
}

// One entry a point, where the section has the column at all.
template <class T>
std::vector<T> dense(const PointColumn<T>& column, std::size_t points, T none)
{
    std::vector<T> values;
    if (!column.any())
        return values;
    values.reserve(points);
    for (std::size_t i = 0; i < points; ++i)
        values.push_back(column.at(i).value_or(none));
    return values;
}

} // namespace

SectionPoints::SectionPoints(const SectionCapture& capture, TrackAnalysis& analysis)
{
    if (!analysis.error && analysis.points.size() == analysis.tupleCount) {
        points_ = std::move(analysis.points);
        analysis.points = {};
        hasRow_.reserve(points_.size());
        for (const double h : points_.altitude)
            hasRow_.push_back(h > 0);
    } else {
        TupleSplitter splitter(capture.FCoordText);
        TupleTexts tuple;
        while (splitter.next(tuple)) {
            const ReadNumbers& read = tuple.numbers;
            points_.longitude.push_back(read.valid ? read.value(0) : numberOr(tuple.lon, NAN));
            points_.latitude.push_back(read.valid ? read.value(1) : numberOr(tuple.lat, NAN));
            const double h = read.valid ? read.value(2) : numberOr(tuple.alt, 0);
            points_.altitude.push_back(h);
            hasRow_.push_back(h > 0);
        }
    }
    const PointColumns& c = capture.columns;
    const std::size_t n = size();
    times_ = dense(c.timeMs, n, NoTime);
    heartRate_ = dense(c.heartRate, n, double(NAN));
    cadence_ = dense(c.cadence, n, double(NAN));
    power_ = dense(c.power, n, double(NAN));
    temperature_ = dense(c.temperature, n, double(NAN));
    speed_ = dense(c.speed, n, double(NAN));
}

RidePoints SectionPoints::ride() const
{
    RidePoints r;
    r.latitude = points_.latitude;
    r.longitude = points_.longitude;
    r.altitude = points_.altitude;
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
