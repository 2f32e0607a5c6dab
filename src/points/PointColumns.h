#pragma once
#include "HugePages.h"
#include "UninitialisedVector.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <type_traits>
#include <vector>

namespace vt {

// One value a point may have, for each point of a section in order. A
// section in which no point has it holds nothing here, not one empty entry a
// point. A point without a value holds a mark that no reader gives (NaN, the
// lowest integer), so that a value costs its own bytes and no flag beside.
template <class Value>
class PointColumn {
public:
    // The next point's value, if it has one.
    void add(std::optional<Value> value)
    {
        if ((value && !isMissing(*value)) || !values_.empty()) {
            makeRoom(1);
            values_.push_back(value && !isMissing(*value) ? *value : missing());
        }
        ++points_;
    }

    // The next points, each with its value (none of them the mark).
    void append(std::span<const Value> values)
    {
        if (values.empty())
            return;
        makeRoom(values.size());
        values_.insert(values_.end(), values.begin(), values.end());
        points_ += values.size();
    }

    // The next points, none with a value.
    void skip(std::size_t points)
    {
        if (!values_.empty())
            values_.resize(points_ + points, missing());
        points_ += points;
    }

    // Room for this many points, taken once the first value comes: a column
    // of a million points then grows once, and costs a few page faults.
    void reserve(std::size_t points) { expected_ = points; }

    bool any() const { return !values_.empty(); }
    std::optional<Value> at(std::size_t point) const
    {
        if (point >= values_.size() || isMissing(values_[point]))
            return std::nullopt;
        return values_[point];
    }
    // The values as held, up to the last point with one; missing() where a
    // point has none.
    std::span<const Value> held() const { return values_; }
    // The same, taken out of the column, which is empty after.
    std::vector<Value> take() &&
    {
        points_ = 0;
        return std::move(values_);
    }

    static constexpr Value missing()
    {
        if constexpr (std::is_floating_point_v<Value>)
            return std::numeric_limits<Value>::quiet_NaN();
        else
            return std::numeric_limits<Value>::min();
    }

private:
    // Before values for the next `more` points: the room, taken with the
    // first value, and the points before that value marked as having none.
    void makeRoom(std::size_t more)
    {
        if (values_.empty())
            reserveOnHugePages(values_, std::max(expected_, points_ + more));
        values_.resize(points_, missing());
    }

    static bool isMissing(Value v)
    {
        if constexpr (std::is_floating_point_v<Value>)
            return std::isnan(v);
        else
            return v == missing();
    }

    std::vector<Value> values_;
    std::size_t points_ = 0;
    std::size_t expected_ = 0;
};

// Each point's position as numbers, in file order.
struct PointNumberColumns {
    UninitialisedVector<double> longitude, latitude, altitude; // degrees, degrees, metres (none: 0)
    std::size_t size() const { return longitude.size(); }
};

// What a file may record beside each point's position.
struct PointColumns {
    PointColumn<std::int64_t> timeMs; // milliseconds since 1970 UTC
    PointColumn<double> heartRate;    // beats a minute
    PointColumn<double> cadence;      // turns a minute
    PointColumn<double> power;        // watts
    PointColumn<double> temperature;  // degrees Celsius
    PointColumn<double> speed;        // metres a second
};

} // namespace vt
