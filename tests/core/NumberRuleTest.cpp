/*
 * Tests how decimal numbers are read from text and written with two decimals. Fixed tables pin the
 * accepted forms and the refusals, random texts from a fixed seed are compared with strtod, and
 * the last test ties roundTwoDecimals to the text that formatTwoDecimals gives. A refused text
 * shows as an empty optional.
 */
#include "NumberRule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

namespace {

TEST(NumberRule, ReadsNumbersByTheFileRule)
{
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    const Case cases[] = {
        {"35", 35.0},
        {" 412.5 ", 412.5},
        {"-5", -5.0},
        {"+8.54", 8.54},
        {".5", 0.5},
        {"404.", 404.0},
        {"4.73701E1", 47.3701},
        {"1e-3", 0.001},
        {"047.3710", 47.371},
        {"-0", -0.0},
        {"1e-999", 0.0},           // too small for a double: reads as 0
        {"1e999", std::nullopt},   // beyond the double range: no number
        {"nan", std::nullopt},
        {"inf", std::nullopt},
        {"", std::nullopt},
        {" ", std::nullopt},
        {".", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1,5", std::nullopt},
        {"0x10", std::nullopt},
        {"1e", std::nullopt},
        {"abc", std::nullopt},
        {"\t5", std::nullopt},
        {"32.081 34.782,32.082", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto got = vt::parseNumber(c.text);
        ASSERT_EQ(got.has_value(), c.value.has_value()) << '"' << c.text << '"';
        // EXPECT_DOUBLE_EQ counts -0.0 and 0.0 as equal, so the row for -0 does not check the sign
        // of the result.
        if (got)
            EXPECT_DOUBLE_EQ(*got, *c.value) << '"' << c.text << '"';
    }
}

// Long digit runs are gathered eight bytes at a time: every length, every
// position of the first other byte (including the neighbours of '0' and '9'),
// and the exactly rounded step must read as the C library reads.
TEST(NumberRule, LongNumbersReadAsTheCLibraryReadsThem)
{
    std::mt19937 random(7);
    const char digits[] = "0123456789";
    for (int i = 0; i < 20000; ++i) {
        std::string text;
        if (random() % 4 == 0)
            text += '-';
        for (int n = int(random() % 22); n > 0; --n)
            text += digits[random() % 10];
        if (random() % 2) {
            text += '.';
            for (int n = int(random() % 22); n > 0; --n)
                text += digits[random() % 10];
        }
        // Without a digit the text is empty, a sign, a point or both, which is no number, so there
        // is nothing to compare.
        if (text.find_first_of(digits) == std::string::npos)
            continue;
        const double expected = std::strtod(text.c_str(), nullptr);
        const auto got = vt::parseNumber(text);
        ASSERT_TRUE(got) << text;
        ASSERT_EQ(*got, expected) << text;
        // The eight digits behind the tail give the reader a full group of eight bytes after the
        // wrong character; the text must be refused although digits follow.
        for (const char* tail : {"/", ":", "\xc3\xa9", "a"})
            ASSERT_FALSE(vt::parseNumber(text + tail + "12345678")) << text << tail;
    }
}

TEST(NumberRule, ReadsWithAnotherSeparator)
{
    EXPECT_DOUBLE_EQ(*vt::parseNumber("2,5", ','), 2.5);
    EXPECT_FALSE(vt::parseNumber("2.5", ','));
}

TEST(NumberRule, FormatsWithTwoDecimalsAfterEightSignificantDigits)
{
    struct Case {
        double value;
        const char* text;
    };
    // The value is rounded to eight significant digits first and to two decimals after that:
    // 1234567.891 becomes 1234567.9 and prints as 1234567.90. With nine digits before the point
    // the text switches to the exponent form.
    const Case cases[] = {
        {1234.5, "1234.50"},
        {99999.0, "99999.00"},
        {0.14563, "0.15"},
        {0.125, "0.13"},          // half away from zero
        {-790.10999999999, "-790.11"},
        {0.004, "0.00"},
        {-0.004, "0.00"},         // no minus on zero
        {1234567.891, "1234567.90"},
        {12345678.9, "12345679.00"},
        {123456789.0, "1.2345679E8"},
        {0, "0.00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vt::formatTwoDecimals(c.value, '.'), c.text) << c.value;
    EXPECT_EQ(vt::formatTwoDecimals(1234.5, ','), "1234,50");
}

TEST(NumberRule, RoundedValueIsTheTwoDecimalTextReadBack)
{
    for (const double v : {35.0, 41.004, 412.555, 0.125, 1234.5678, 99999.999, -3.14159, 1e7 + 0.126}) {
        // For 1e7 + 0.126 the whole part uses up the eight digits, so both sides must give
        // 10000000.
        const std::string text = vt::formatTwoDecimals(v, '.');
        EXPECT_EQ(vt::roundTwoDecimals(v), std::stod(text)) << v;
    }
}

} // namespace
