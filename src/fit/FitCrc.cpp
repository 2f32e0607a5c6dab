#include "FitCrc.h"

#include <array>

namespace vt {

namespace {

// Eight tables, so eight bytes go in with one step: the check runs over every
// byte of a file that may hold millions of records.
using Tables = std::array<std::array<std::uint16_t, 256>, 8>;

constexpr Tables makeTables()
{
    Tables t{};
    for (unsigned byte = 0; byte < 256; ++byte) {
        unsigned crc = byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
        t[0][byte] = std::uint16_t(crc);
    }
    for (int k = 1; k < 8; ++k)
        for (unsigned byte = 0; byte < 256; ++byte)
            t[k][byte] = std::uint16_t((t[k - 1][byte] >> 8) ^ t[0][t[k - 1][byte] & 0xFF]);
    return t;
}

constexpr Tables kTables = makeTables();

} // namespace

std::uint16_t fitCrc(std::string_view bytes, std::uint16_t crc)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = p + bytes.size();
    for (; end - p >= 8; p += 8) {
        crc = std::uint16_t(kTables[7][(p[0] ^ crc) & 0xFF] ^ kTables[6][(p[1] ^ (crc >> 8)) & 0xFF]
            ^ kTables[5][p[2]] ^ kTables[4][p[3]] ^ kTables[3][p[4]] ^ kTables[2][p[5]] ^ kTables[1][p[6]]
            ^ kTables[0][p[7]]);
    }
    for (; p < end; ++p)
        crc = std::uint16_t((crc >> 8) ^ kTables[0][(crc ^ *p) & 0xFF]);
    return crc;
}

} // namespace vt
