#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vt {

// An ISO 8601 date and time ("2026-05-01T08:00:00Z", "2026-05-01T10:00:00.25+02:00",
// "...+0200", "...+02"; none: UTC) as milliseconds since 1970 UTC. Digits
// past the millisecond are dropped; blanks around the text are allowed.
// Anything else, or a field out of range, gives nothing.
std::optional<std::int64_t> parseIsoTimeMs(std::string_view text);

// The calendar fields of a time given as milliseconds since 1970 (the
// proleptic Gregorian calendar, no zone applied).
struct CivilTime {
    int year, month, day, hour, minute, second, millisecond;
};
CivilTime civilTime(std::int64_t ms);

// "2026-05-01T08:00:00.000Z".
std::string formatIsoTimeMs(std::int64_t ms);

} // namespace vt
