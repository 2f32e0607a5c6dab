#pragma once
#include "PointColumns.h"
#include "SensorValue.h"
#include "XmlEvents.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vt {

// Points of a trkseg read straight from the file's bytes, a piece of the run
// at a time, as the GPX reader would have taken them from the scanner.
class RunPoints {
public:
    std::string tuples; // "lon,lat,alt " each, as appendTuple writes them
    PointNumberColumns numbers; // in their place for a run read as numbers
    std::size_t bytes = 0; // of the file, that they were read from

    // The next point's time and sensor values.
    void add(std::optional<std::int64_t> timeMs, const PointSensors& sensors);
    // Every point's, as the next points of the columns.
    void addTo(PointColumns& columns) const;
    void reserve(std::size_t points, bool asNumbers);
    void clear();
    std::size_t size() const { return has_.size(); }

private:
    template <class Value>
    void addTo(PointColumn<Value>& column, std::uint8_t bit, const std::vector<Value>& values) const;

    // Kept lean, as pieces wait to be merged: what each point has (a bit a
    // sensor, kHasTime), and the values there are, in order.
    static constexpr std::uint8_t kHasTime = 1 << kSensorCount;
    std::vector<std::uint8_t> has_;
    std::vector<std::int64_t> times_;
    std::vector<double> values_[kSensorCount];
};

// Reads the trkpt elements that follow (blanks between them) while each is
// in the plain form: lat and lon plain decimals, at most one ele (a plain
// decimal or nothing) and one time, extensions and other children of
// printable ASCII text without references or "]" (CR only among the blanks
// around a value), no comment, CDATA or instruction, attribute values as
// plain; and whose point the reader would keep. It stops before the first point that is not,
// so the scanner reads that one itself with every rule and message; asNumbers
// also before a point whose longitude or latitude is no number. Pieces are
// read on all cores, their positions as tuples or, asNumbers, as numbers,
// and handed on in file order: to takePositions on this thread, to
// takeValues (their times and sensor values) on one of its own, the two side
// by side; both are done when it returns. Nothing when no point follows at
// all.
std::optional<RunRead> readPointRun(const FollowingBytes& bytes, bool asNumbers,
                                    const std::function<void(const RunPoints&)>& takePositions,
                                    const std::function<void(const RunPoints&)>& takeValues);

} // namespace vt
