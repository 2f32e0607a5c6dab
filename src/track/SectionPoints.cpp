/*
 * Unpacks a captured section's coordinate text into columns with one entry per tuple and lends
 * them out as spans for the ride figures. Numbers the splitter has already read are used directly;
 * other tuples go through parseNumber. The sensor columns stay in the capture, so both it and this
 * object must outlive the spans.
 */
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

// A column the reader filled for other points than these is none.
template <class T>
std::span<const T> column(const std::vector<T>& values, std::size_t points)
{
    return values.size() == points ? std::span<const T>(values) : std::span<const T>();
}

} // namespace

SectionPoints::SectionPoints(const SectionCapture& capture)
    : sensors_(&capture.sensors)
{
    TupleSplitter splitter(capture.FCoordText);
    TupleTexts tuple;
    while (splitter.next(tuple)) {
        const ReadNumbers& read = tuple.numbers;
        // An unreadable position becomes NaN instead of being dropped, so later points keep the
        // indexes of their times and sensor values.
        longitude_.push_back(read.valid ? read.value(0) : numberOr(tuple.lon, NAN));
        latitude_.push_back(read.valid ? read.value(1) : numberOr(tuple.lat, NAN));
        const double h = read.valid ? read.value(2) : numberOr(tuple.alt, 0);
        altitude_.push_back(h);
        // An altitude that is zero, negative or unreadable gives no row, and the elevation figures
        // pass over such points.
        hasRow_.push_back(h > 0);
    }
    // Left empty when any() is false, which timeFigures takes as a ride without time figures.
    if (capture.times.any())
        for (std::size_t i = 0; i < size(); ++i)
            times_.push_back(capture.times.at(i));
}

RidePoints SectionPoints::ride() const
{
    const std::size_t n = size();
    RidePoints r;
    r.latitude = latitude_;
    r.longitude = longitude_;
    r.altitude = altitude_;
    r.hasRow = hasRow_;
    r.timeMs = times_;
    r.heartRate = column((*sensors_)[Sensor::HeartRate], n);
    r.cadence = column((*sensors_)[Sensor::Cadence], n);
    r.power = column((*sensors_)[Sensor::Power], n);
    r.temperature = column((*sensors_)[Sensor::Temperature], n);
    return r;
}

std::span<const double> SectionPoints::recordedSpeed() const
{
    return column((*sensors_)[Sensor::Speed], size());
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
