#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace vt {

// The time of each point of a section, in milliseconds since 1970 UTC. A
// section without any time holds nothing here, not one empty entry a point.
class PointTimes {
public:
    static constexpr std::int64_t kNone = std::numeric_limits<std::int64_t>::min();

    // The next point's time, if it has one.
    void add(std::optional<std::int64_t> time)
    {
        if (time || !times_.empty()) {
            if (times_.empty())
                times_.reserve(std::max(expected_, points_ + 1));
            times_.resize(points_, kNone); // the points before the first time
            times_.push_back(time.value_or(kNone));
        }
        ++points_;
    }

    // Room for this many points' times, once the first time comes.
    void reserve(std::size_t points) { expected_ = points; }

    bool any() const { return !times_.empty(); }
    // kNone for a point without a time.
    std::int64_t at(std::size_t point) const { return point < times_.size() ? times_[point] : kNone; }

private:
    std::vector<std::int64_t> times_;
    std::size_t points_ = 0;
    std::size_t expected_ = 0;
};

} // namespace vt
