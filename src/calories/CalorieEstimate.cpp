#include "CalorieEstimate.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace vt {
namespace {

// Fixed-point values count ten-thousandths. 128 bits hold the exact product
// of a four-decimal coefficient and any double mantissa.
using Fixed = __int128;

// Inputs beyond any human value are clamped so the sums stay in range.
constexpr double MaxInput = 1e15;

Fixed divideHalfEven(Fixed numerator, Fixed denominator)
{
    Fixed quotient = numerator / denominator;
    const Fixed remainder = numerator % denominator;
    const Fixed twice = 2 * (remainder < 0 ? -remainder : remainder);
    if (twice > denominator || (twice == denominator && quotient % 2 != 0))
        quotient += numerator < 0 ? -1 : 1;
    return quotient;
}

// coefficient × input, both in ten-thousandths, rounded exactly to four decimals.
Fixed product(Fixed coefficient, double input)
{
    if (std::isnan(input))
        return 0;
    input = std::clamp(input, -MaxInput, MaxInput);
    int exponent = 0;
    const Fixed mantissa = Fixed(std::ldexp(std::frexp(input, &exponent), 53));
    exponent -= 53; // input = mantissa × 2^exponent, with exponent < 0 after the clamp
    if (exponent < -100)
        return 0; // below half a ten-thousandth
    return divideHalfEven(coefficient * mantissa, Fixed(1) << -exponent);
}

Fixed energyRate(const CalorieInputs& in)
{
    const double A = in.age, W = in.weight, V = in.vo2Max, H = in.heartRate;
    if (in.men && in.withVo2Max)
        return -593954 + (-363781 + product(2710, A) + product(3940, W) + product(4040, V) + product(6340, H));
    if (in.men)
        return -550969 + product(6309, H) + product(1988, W) + product(2017, A);
    if (in.withVo2Max)
        return -593954 + (product(2740, A) + product(1030, W) + product(3800, V) + product(4500, H));
    return -204022 + product(4472, H) - product(1263, W) + product(740, A);
}

} // namespace

double calorieEstimate(const CalorieInputs& inputs)
{
    // E / 4.184 in ten-thousandths: E × 1000 / 4184, rounded half to even.
    const Fixed perMinute = divideHalfEven(energyRate(inputs) * 1000, 4184);
    const std::int64_t minutes = std::int64_t(inputs.hours) * 60 + inputs.minutes;
    return double(perMinute) / 10000.0 * double(minutes);
}

} // namespace vt
