#pragma once
#include <array>
#include <cstddef>

namespace vt {

// Which bytes may make an XML name in the documents our own readers take
// (ASCII only): 1 may start a name, 2 may stand inside one.
inline constexpr auto kXmlNameChars = [] {
    std::array<unsigned char, 256> kinds{};
    for (int c = 'a'; c <= 'z'; ++c)
        kinds[std::size_t(c)] = kinds[std::size_t(c - 'a' + 'A')] = 3;
    kinds['_'] = kinds[':'] = 3;
    for (int c = '0'; c <= '9'; ++c)
        kinds[std::size_t(c)] = 2;
    kinds['.'] = kinds['-'] = 2;
    return kinds;
}();

} // namespace vt
