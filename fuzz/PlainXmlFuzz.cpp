// Arbitrary documents through the plain reader and through expat: whenever the
// plain reader does not give up, both must report the same events, and expat
// no error.
#include "ScanEvents.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view document(reinterpret_cast<const char*>(data), size);
    const auto plain = vt::test::scanEvents(document, true);
    if (plain.gaveUp)
        return 0;
    const auto expat = vt::test::scanEvents(document, false);
    if (expat.problem || plain.problem || expat.events != plain.events)
        std::abort();
    return 0;
}
