#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace vt {

// One value a point may have, for each point of a section in order. A
// section in which no point has it holds nothing here, not one empty entry a
// point.
template <class Value>
class PointColumn {
public:
    // The next point's value, if it has one.
    void add(std::optional<Value> value)
    {
        if (value || !values_.empty()) {
            if (values_.empty())
                values_.reserve(std::max(expected_, points_ + 1));
            // The points before the first value have none.
            values_.resize(points_);
            values_.push_back(value);
        }
        ++points_;
    }

    // Room for this many points, taken once the first value comes: a column
    // of a million points then grows once.
    void reserve(std::size_t points) { expected_ = points; }

    bool any() const { return !values_.empty(); }
    std::optional<Value> at(std::size_t point) const
    {
        return point < values_.size() ? values_[point] : std::nullopt;
    }

private:
    std::vector<std::optional<Value>> values_;
    std::size_t points_ = 0;
    std::size_t expected_ = 0;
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
