/*
 * Packs the route and its levels from routeLevels into one byte string, sized beforehand and then
 * appended in a fixed order. The reader finds each part from the counts before it, so the order of
 * the put calls and the width of each type are the format.
 */
#include "RouteData.h"

#include <bit>

namespace vt {
namespace {

static_assert(std::endian::native == std::endian::little, "the page reads the numbers in its own byte order");

class DataWriter {
public:
    explicit DataWriter(std::string& out)
        : m_out(out)
    {
    }
    template <typename T>
    void put(const T& value)
    {
        const auto* bytes = reinterpret_cast<const char*>(&value);
        m_out.append(bytes, sizeof value);
    }
    void alignTo8() { m_out.resize((m_out.size() + 7) / 8 * 8, '\0'); }

private:
    std::string& m_out;
};

} // namespace

std::string routeData(std::span<const RoutePoint> route)
{
    const std::vector<RouteLevel> levels = routeLevels(route);
    // An upper bound: a chunk takes 32 bytes of box and 4 of first, and as everything is a
    // multiple of 4, padding adds at most 4 per level.
    std::size_t size = 8 + route.size() * 16;
    for (const RouteLevel& level : levels)
        size += 8 + level.chunks.size() * 36 + level.points.size() * 4 + 4;
    std::string out;
    out.reserve(size);
    DataWriter data(out);
    data.put(std::uint32_t(route.size()));
    data.put(std::uint32_t(levels.size()));
    for (const RoutePoint& point : route) {
        data.put(point.lat);
        data.put(point.lng);
    }
    for (const RouteLevel& level : levels) {
        data.put(std::uint32_t(level.points.size()));
        data.put(std::uint32_t(level.chunks.size()));
        // The boxes precede the 4-byte numbers so that their doubles stay at multiples of 8.
        for (const RouteChunk& chunk : level.chunks) {
            data.put(chunk.south);
            data.put(chunk.west);
            data.put(chunk.north);
            data.put(chunk.east);
        }
        for (const RouteChunk& chunk : level.chunks)
            data.put(chunk.first);
        for (const std::uint32_t index : level.points)
            data.put(index);
        data.alignTo8();
    }
    return out;
}

} // namespace vt
