#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace vt {

// An ISO 8601 date and time as track files write it
// (2026-05-01T07:00:05.250+02:00): milliseconds since 1970 UTC. A fraction
// is cut to milliseconds; a time without a zone is UTC.
std::optional<std::int64_t> parseIsoTimeMs(std::string_view text);

} // namespace vt
