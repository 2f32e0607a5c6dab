#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace vt::test {

struct ZipEntry {
    std::string name;
    std::string body;
    bool stored = false; // kept as it is, else deflated
};

// A zip archive of the entries, written by libzip in memory; empty when
// libzip fails.
std::string zipBytes(const std::vector<ZipEntry>& entries);

// Puts false sizes into the headers of the archive's first entry, the local
// header and the central directory's alike, as a hand-made archive can.
void claimSizes(std::string& zip, std::uint32_t packed, std::uint32_t unpacked);

} // namespace vt::test
