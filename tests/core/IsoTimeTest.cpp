#include "IsoTime.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>

namespace {

constexpr std::int64_t May1st8h = 1'777'622'400'000; // 2026-05-01T08:00:00Z, from date(1)

TEST(IsoTime, ReadsZonesFractionsAndCalendarEdges)
{
    const struct {
        const char* text;
        std::optional<std::int64_t> ms;
    } cases[] = {
        {"2026-05-01T08:00:00Z", May1st8h},
        {"2026-05-01T08:00:00", May1st8h},
        {"2026-05-01t08:00:00z", May1st8h},
        {"2026-05-01T10:00:00+02:00", May1st8h},
        {"2026-05-01T10:30:00+0230", May1st8h},
        {"2026-05-01T10:00:00+02", May1st8h},
        {"2026-05-01T03:00:00-05:00", May1st8h},
        {"2026-05-01T08:00:00-00:00", May1st8h},
        {"2026-05-01T08:00:00.5Z", May1st8h + 500},
        {"2026-05-01T08:00:00,25Z", May1st8h + 250},
        {"2026-05-01T08:00:00.123Z", May1st8h + 123},
        {"2026-05-01T08:00:00.1239999Z", May1st8h + 123},
        {"2026-05-01T10:00:00.007+02:00", May1st8h + 7},
        {"\n  2026-05-01T08:00:00Z\t\r\n", May1st8h},
        {"1970-01-01T00:00:00Z", 0},
        {"1969-12-31T23:59:59.999Z", -1},
        {"1970-01-01T00:30:00+01:00", -1'800'000},
        {"2024-02-29T12:00:00Z", 1'709'208'000'000},
        {"2000-03-01T00:00:00Z", 951'868'800'000},
        {"0001-01-01T00:00:00Z", -62'135'596'800'000},
        {"9999-12-31T23:59:59Z", 253'402'300'799'000},
        {"2016-12-31T23:59:60Z", 1'483'228'800'000},
        // Malformed or out of range.
        {"", std::nullopt},
        {"2026-05-01", std::nullopt},
        {"2026-05-01T08:00Z", std::nullopt},
        {"2026-05-01 08:00:00Z", std::nullopt},
        {"2026-5-01T08:00:00Z", std::nullopt},
        {"26-05-01T08:00:00Z", std::nullopt},
        {"+2026-05-01T08:00:00Z", std::nullopt},
        {"2026-13-01T08:00:00Z", std::nullopt},
        {"2026-00-01T08:00:00Z", std::nullopt},
        {"2026-02-29T08:00:00Z", std::nullopt},
        {"2100-02-29T08:00:00Z", std::nullopt},
        {"2026-04-31T08:00:00Z", std::nullopt},
        {"2026-05-01T24:00:00Z", std::nullopt},
        {"2026-05-01T08:60:00Z", std::nullopt},
        {"2026-05-01T08:00:61Z", std::nullopt},
        {"2026-05-01T08:00:00.Z", std::nullopt},
        {"2026-05-01T08:00:00ZZ", std::nullopt},
        {"2026-05-01T08:00:00Z junk", std::nullopt},
        {"2026-05-01T08:00:00+2:00", std::nullopt},
        {"2026-05-01T08:00:00+02:0", std::nullopt},
        {"2026-05-01T08:00:00+02:60", std::nullopt},
        {"2026-05-01T08:00:00+24:00", std::nullopt},
        {"2026-05-01T08:00:00+02:00:00", std::nullopt},
        {"2026-05-01T08:00:00 +02:00", std::nullopt},
        {"2026-05-01T08:00:00UTC", std::nullopt},
        {"2026-05-01T08:0a:00Z", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vt::parseIsoTimeMs(c.text), c.ms) << '"' << c.text << '"';
}

TEST(IsoTime, WritesUtcWithMillisecondsAndReadsItBack)
{
    const struct {
        std::int64_t ms;
        const char* text;
    } cases[] = {
        {May1st8h, "2026-05-01T08:00:00.000Z"},
        {May1st8h + 7, "2026-05-01T08:00:00.007Z"},
        {0, "1970-01-01T00:00:00.000Z"},
        {-1, "1969-12-31T23:59:59.999Z"},
        {1'709'208'000'000 + 43'199'999, "2024-02-29T23:59:59.999Z"},
        {-62'135'596'800'000, "0001-01-01T00:00:00.000Z"},
        {253'402'300'799'999, "9999-12-31T23:59:59.999Z"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(vt::formatIsoTimeMs(c.ms), c.text);
        EXPECT_EQ(vt::parseIsoTimeMs(c.text), c.ms) << c.text;
    }
}

// Every millisecond of the years 0000 to 9999 reads back from its text.
TEST(IsoTime, AnyTimeOfTheCalendarReadsBack)
{
    std::mt19937_64 random(24);
    std::uniform_int_distribution<std::int64_t> anyMs(-62'167'219'200'000, 253'402'300'799'999);
    for (int i = 0; i < 100'000; ++i) {
        const std::int64_t ms = anyMs(random);
        ASSERT_EQ(vt::parseIsoTimeMs(vt::formatIsoTimeMs(ms)), ms) << vt::formatIsoTimeMs(ms);
    }
}

} // namespace
