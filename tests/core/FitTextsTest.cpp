#include "FitTexts.h"
#include "NumberRule.h"

#include <gtest/gtest.h>

#include <cstdint>

// Ties are exact in semicircles (odd multiples of 2²¹ end in a 5 at the
// eighth decimal), so a rounding in floating point would show here.
TEST(FitTexts, DegreesHaveSevenDecimalsRoundedHalfAwayFromZero)
{
    const struct {
        std::int32_t semicircles;
        const char* text;
    } cases[] = {
        {0, "0.0000000"},
        {1, "0.0000001"},                 // 0.0000000838
        {-1, "-0.0000001"},
        {2097152, "0.1757813"},           // 0.17578125
        {-2097152, "-0.1757813"},
        {6291456, "0.5273438"},           // 0.52734375
        {-6291456, "-0.5273438"},
        {4194304, "0.3515625"},           // exact
        {560767090, "47.0029545"},        // …5450166: down
        {-403935834, "-33.8575105"},      // …5104810: up
        {1073741824, "90.0000000"},
        {INT32_MAX, "179.9999999"},
        {INT32_MIN, "-180.0000000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(vt::fitDegreesText(c.semicircles).view(), c.text) << c.semicircles;
        // The number handed on where no text is made is the one the text reads as.
        EXPECT_EQ(vt::fitDegreesAsText(c.semicircles), vt::parseNumber(c.text)) << c.semicircles;
    }
    // Every seventh decimal across a stretch of semicircles, and far out.
    for (std::int64_t s = -3000000; s <= 3000000; s += 7) {
        for (const std::int64_t at : {s, s + 560767090, s - 1073741824 + 3000001}) {
            const auto semicircles = std::int32_t(at);
            ASSERT_EQ(vt::fitDegreesAsText(semicircles), vt::parseNumber(vt::fitDegreesText(semicircles).view())) << at;
        }
    }
}

// The stored value is (metres + 500) × 5, so every altitude has at most one decimal.
TEST(FitTexts, AltitudeIsTheExactDecimalWithoutTrailingZeros)
{
    const struct {
        std::uint32_t stored;
        const char* text;
    } cases[] = {
        {3117, "123.4"}, {2412, "-17.6"}, {5000, "500"}, {2562, "12.4"}, {2505, "1"}, {2500, "0"},
        {2499, "-0.2"}, {0, "-500"}, {0xFFFFFFFE, "858992958.8"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vt::fitAltitudeText(c.stored).view(), c.text) << c.stored;
}
