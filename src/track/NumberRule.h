#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vt {

// A track number: optional spaces around an optional sign, digits with at most
// one decimal separator and an optional exponent. Values beyond the double
// range are no number; values too small for it read as 0.
std::optional<double> parseNumber(std::string_view text, char decimalSeparator = '.');

inline constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// A decimal fraction mantissa / 10^fractionDigits with a mantissa a double
// holds exactly: one correctly rounded division gives it.
inline double exactFraction(std::uint64_t mantissa, unsigned fractionDigits, bool negative)
{
    const double magnitude = double(mantissa) / kPowersOfTen[fractionDigits];
    return negative ? -magnitude : magnitude;
}

// The step that reads most numbers: digitCount digits gathered into mantissa
// (which has wrapped beyond 19 of them), times ten to the power, exactly
// rounded. False when one correctly rounded operation cannot give it.
inline bool isExactDecimal(std::uint64_t mantissa, std::size_t digitCount, int power)
{
    return digitCount <= 19 && mantissa <= (std::uint64_t(1) << 53) && power >= -22 && power <= 22;
}

inline bool exactDecimal(std::uint64_t mantissa, std::size_t digitCount, int power, bool negative, double& value)
{
    if (!isExactDecimal(mantissa, digitCount, power))
        return false;
    if (power <= 0) {
        value = exactFraction(mantissa, unsigned(-power), negative);
    } else {
        const double magnitude = double(mantissa) * kPowersOfTen[power];
        value = negative ? -magnitude : magnitude;
    }
    return true;
}

// Rounded to 8 significant digits, then fixed with two decimals; more than 8
// digits before the separator switch to scientific notation.
std::string formatTwoDecimals(double value, char decimalSeparator);

// The value the two-decimal text stands for ("rounded to two decimals").
double roundTwoDecimals(double value);

} // namespace vt
