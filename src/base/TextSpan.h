#pragma once
#include <cstdint>
#include <string_view>

namespace vt {

// A piece of the coordinate text, kept as offsets so a million tuples do not
// become millions of strings.
struct TextSpan {
    std::uint32_t offset = 0;
    std::uint32_t length = 0;

    std::string_view in(std::string_view text) const { return text.substr(offset, length); }
};

// Latitude and longitude texts of one tuple, exactly as the file spells them.
struct CoordinatePair {
    TextSpan lat;
    TextSpan lng;
};

} // namespace vt
