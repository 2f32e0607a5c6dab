#pragma once
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace vt {

inline bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A track number: optional spaces around an optional sign, digits with at most
// one decimal separator and an optional exponent. Values beyond the double
// range are no number; values too small for it read as 0.
std::optional<double> parseNumber(std::string_view text, char decimalSeparator = '.');

namespace detail {

// The value of the n digits (0 to 9 each, n from 1 to 8) in the low bytes of
// a word, the first digit in the lowest byte.
inline std::uint64_t digitsValue(std::uint64_t digits, unsigned n)
{
    // Moved to the top, the digits read as an eight-digit number with leading
    // zeros; pairs, then fours, then the eight combine by multiplication.
    std::uint64_t v = digits << (8 * (8 - n));
    v = ((v * (1 + (10 << 8))) >> 8) & 0x00FF00FF00FF00FFu;
    v = ((v * (1 + (100 << 16))) >> 16) & 0x0000FFFF0000FFFFu;
    return (v * (1 + (std::uint64_t(10000) << 32))) >> 32;
}

} // namespace detail

// Gathers the decimal digits from p on (up to end) into mantissa, which wraps
// beyond 19 of them; returns where the digits stop. Eight bytes at a time
// where eight can be read.
inline const char* gatherDigits(const char* p, const char* end, std::uint64_t& mantissa)
{
    static constexpr std::uint64_t kScale[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
    while (end - p >= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        // A byte is a digit when it lies 0 to 9 above '0'. Borrows and carries
        // only run from a byte that is no digit into the bytes after it.
        const std::uint64_t x = word - 0x3030303030303030u;
        const std::uint64_t nonDigits = (x | (x + 0x7676767676767676u)) & 0x8080808080808080u;
        const unsigned n = nonDigits ? unsigned(std::countr_zero(nonDigits)) / 8 : 8;
        if (n == 0)
            return p;
        mantissa = mantissa * kScale[n] + detail::digitsValue(x, n);
        p += n;
        if (n < 8)
            return p;
    }
    for (; p < end && *p >= '0' && *p <= '9'; ++p)
        mantissa = mantissa * 10 + std::uint64_t(*p - '0');
    return p;
}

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

// Rounded to 8 significant digits, then fixed with two decimals; more than 8
// digits before the separator switch to scientific notation.
std::string formatTwoDecimals(double value, char decimalSeparator);

// The value the two-decimal text stands for ("rounded to two decimals").
double roundTwoDecimals(double value);

} // namespace vt
