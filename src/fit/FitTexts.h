#pragma once
#include <cstdint>
#include <string_view>

namespace vt {

// A short text kept in place: a ride has millions of them.
struct FitText {
    char chars[16];
    std::uint8_t length = 0;
    std::string_view view() const { return {chars, length}; }
};

// Degrees with exactly seven decimals, rounded half away from zero, from the
// exact value semicircles × 180 / 2³¹ ("47.3690000", "-0.1757813").
FitText fitDegreesText(std::int32_t semicircles);

// The number that text reads as: the double nearest to its seven decimals,
// as both they and 10⁷ are exact doubles and the division rounds once.
double fitDegreesAsText(std::int32_t semicircles);

// The altitude stored / 5 − 500 m as its exact decimal, without trailing
// zeros ("123.4", "-17.6", "500").
FitText fitAltitudeText(std::uint32_t stored);

} // namespace vt
