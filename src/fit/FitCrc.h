#pragma once
#include <cstdint>
#include <string_view>

namespace vt {

// The FIT header and file check: CRC-16 with the polynomial 0x8005, bits
// reflected, starting from `crc` (0 for a whole check).
std::uint16_t fitCrc(std::string_view bytes, std::uint16_t crc = 0);

} // namespace vt
