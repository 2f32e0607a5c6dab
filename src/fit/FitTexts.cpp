#include "FitTexts.h"

#include <charconv>

namespace vt {

namespace {

// "-" where negative, the whole part, and `decimals` digits of the fraction
// (none when 0), from a magnitude in units of 10^-decimals.
FitText decimalText(bool negative, std::uint64_t units, int decimals)
{
    std::uint64_t scale = 1;
    for (int k = 0; k < decimals; ++k)
        scale *= 10;
    FitText t;
    char* p = t.chars;
    if (negative && units != 0)
        *p++ = '-';
    p = std::to_chars(p, t.chars + sizeof t.chars, units / scale).ptr;
    if (decimals > 0) {
        *p++ = '.';
        std::uint64_t fraction = units % scale;
        for (int k = decimals - 1; k >= 0; --k, fraction /= 10)
            p[k] = char('0' + fraction % 10);
        p += decimals;
    }
    t.length = std::uint8_t(p - t.chars);
    return t;
}

// |degrees| in units of 10⁻⁷, rounded half away from zero:
// |semicircles| × 1,800,000,000 < 2⁶² fits, so the rounding is exact.
std::uint64_t tenMillionths(std::int32_t semicircles)
{
    const std::uint64_t magnitude = semicircles < 0 ? 0ULL - std::uint64_t(std::int64_t(semicircles)) : std::uint64_t(semicircles);
    return (magnitude * 1800000000ULL + (1ULL << 30)) >> 31;
}

} // namespace

FitText fitDegreesText(std::int32_t semicircles)
{
    return decimalText(semicircles < 0, tenMillionths(semicircles), 7);
}

double fitDegreesAsText(std::int32_t semicircles)
{
    const double units = double(tenMillionths(semicircles));
    return (semicircles < 0 ? -units : units) / 1e7;
}

FitText fitAltitudeText(std::uint32_t stored)
{
    const std::int64_t tenths = 2 * std::int64_t(stored) - 5000;
    const std::uint64_t magnitude = std::uint64_t(tenths < 0 ? -tenths : tenths);
    return magnitude % 10 == 0 ? decimalText(tenths < 0, magnitude / 10, 0) : decimalText(tenths < 0, magnitude, 1);
}

} // namespace vt
