#include "NumberRule.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>

namespace vt {
namespace {

// strtod in the C locale tells an overflow (HUGE_VAL) from an underflow (0).
std::optional<double> parseOutOfRange(const std::string& text)
{
    static locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
    errno = 0;
    const double value = strtod_l(text.c_str(), nullptr, cLocale);
    if (std::isinf(value))
        return std::nullopt;
    return value;
}

// The value as 8 significant digits: digits "d.ddddddd" and a decimal exponent.
struct EightDigits {
    bool negative = false;
    char digits[8] = {};
    int exponent = 0;
};

EightDigits eightDigits(double value)
{
    char buffer[40];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 7);
    const char* p = buffer;
    EightDigits out;
    if (*p == '-') {
        out.negative = true;
        ++p;
    }
    int n = 0;
    for (; p < result.ptr && *p != 'e'; ++p)
        if (isDigit(*p))
            out.digits[n++] = *p;
    ++p; // 'e'
    std::from_chars(*p == '+' ? p + 1 : p, result.ptr, out.exponent);
    return out;
}

// Fixed two-decimal rounding of the 8 digits: half away from zero, as a count
// of hundredths. Only for exponents below 8 (at most 8 integer digits).
std::uint64_t hundredths(const EightDigits& d)
{
    // value = 0.d0d1...d7 * 10^(exponent+1); keep digits up to the second decimal.
    const int kept = d.exponent + 1 + 2; // digits of the 8 that lie left of the third decimal
    std::uint64_t whole = 0;
    for (int i = 0; i < kept && i < 8; ++i)
        whole = whole * 10 + std::uint64_t(d.digits[i] - '0');
    for (int i = 8; i < kept; ++i)
        whole *= 10;
    if (kept >= 0 && kept < 8 && d.digits[kept] >= '5')
        ++whole;
    return whole;
}

bool exactDecimal(std::uint64_t mantissa, std::size_t digitCount, int power, bool negative, double& value)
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

} // namespace

std::optional<double> parseNumber(std::string_view text, char decimalSeparator)
{
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end && *p == ' ')
        ++p;
    while (end > p && end[-1] == ' ')
        --end;

    bool negative = false;
    if (p < end && (*p == '+' || *p == '-'))
        negative = *p++ == '-';
    const char* const mantissaBegin = p;
    // The digits are gathered while they are found; past 19 of them the
    // gathered value wraps and is not used.
    std::uint64_t mantissa = 0;
    const char* const integerBegin = p;
    p = gatherDigits(p, end, mantissa);
    const char* const integerEnd = p;
    const char* fractionBegin = p;
    if (p < end && *p == decimalSeparator)
        fractionBegin = ++p;
    p = gatherDigits(p, end, mantissa);
    const char* const fractionEnd = p;
    if (integerEnd == integerBegin && fractionEnd == fractionBegin)
        return std::nullopt;
    int exponent = 0;
    if (p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        bool negativeExponent = false;
        if (p < end && (*p == '+' || *p == '-'))
            negativeExponent = *p++ == '-';
        const char* const exponentDigits = p;
        for (; p < end && isDigit(*p); ++p)
            exponent = std::min(exponent * 10 + (*p - '0'), 100000);
        if (p == exponentDigits)
            return std::nullopt;
        if (negativeExponent)
            exponent = -exponent;
    }
    if (p != end)
        return std::nullopt;

    const auto fractionDigits = int(fractionEnd - fractionBegin);
    double exact = 0;
    if (exactDecimal(mantissa, std::size_t(integerEnd - integerBegin) + std::size_t(fractionDigits),
                     exponent - fractionDigits, negative, exact))
        return exact;

    std::string plain(mantissaBegin, end);
    if (decimalSeparator != '.')
        for (char& c : plain)
            if (c == decimalSeparator)
                c = '.';
    double value = 0;
    const auto result = std::from_chars(plain.data(), plain.data() + plain.size(), value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        const auto ranged = parseOutOfRange(plain);
        if (!ranged)
            return std::nullopt;
        value = *ranged;
    } else if (result.ec != std::errc() || result.ptr != plain.data() + plain.size()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

std::string formatTwoDecimals(double value, char decimalSeparator)
{
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    const EightDigits d = eightDigits(value);
    std::string out;
    if (d.exponent >= 8) {
        // More integer digits than the precision holds: d.ddddddd without trailing zeros, then E and the exponent.
        if (d.negative)
            out += '-';
        out += d.digits[0];
        int last = 7;
        while (last > 0 && d.digits[last] == '0')
            --last;
        if (last > 0) {
            out += decimalSeparator;
            out.append(d.digits + 1, std::size_t(last));
        }
        out += 'E';
        out += std::to_string(d.exponent);
        return out;
    }
    const std::uint64_t cents = hundredths(d);
    if (d.negative && cents != 0)
        out += '-';
    out += std::to_string(cents / 100);
    out += decimalSeparator;
    const unsigned fraction = unsigned(cents % 100);
    out += char('0' + fraction / 10);
    out += char('0' + fraction % 10);
    return out;
}

double roundTwoDecimals(double value)
{
    if (!std::isfinite(value))
        return value;
    const EightDigits d = eightDigits(value);
    if (d.exponent >= 8) {
        std::string text(d.digits, 8);
        text += 'e';
        text += std::to_string(d.exponent - 7);
        double rounded = 0;
        std::from_chars(text.data(), text.data() + text.size(), rounded);
        return d.negative ? -rounded : rounded;
    }
    // Both operands are exact, so the quotient is the double nearest the decimal text.
    const double rounded = double(hundredths(d)) / 100.0;
    return d.negative ? -rounded : rounded;
}

} // namespace vt
