// Arbitrary archives through the KMZ reader, and documents packed by libzip
// and then damaged by the input's first bytes: an intact archive reads as its
// document does, a damaged one anyhow without a fault.
//   byte 0: bit 0 set: the rest is the archive; bit 1: the document is stored, not deflated
//   bytes 1 and 2: where the damage goes; byte 3: the bits it flips (0: none)
#include "TrackReader.h"
#include "ZipBytes.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

bool sameCapture(const vt::SectionCapture& a, const vt::SectionCapture& b)
{
    return a.sections == b.sections && a.sectionNames == b.sectionNames && a.FPlaceName == b.FPlaceName
        && a.FCoordText == b.FCoordText;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 5)
        return 0;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    vt::SectionCapture capture;
    capture.FSection = 1;
    if (data[0] & 1) {
        vt::readKmz({}, std::string(input.substr(1)), capture);
        if (capture.sections.size() != capture.sectionNames.size())
            std::abort();
        return 0;
    }
    const std::string document(input.substr(4));
    std::string archive = vt::test::zipBytes({{"doc.kml", document, (data[0] & 2) != 0}});
    if (archive.empty())
        std::abort();
    const std::uint8_t flip = data[3];
    if (flip != 0)
        archive[(data[1] | std::size_t(data[2]) << 8) % archive.size()] ^= char(flip);
    const vt::ScanProblem problem = vt::readKmz({}, archive, capture);
    if (capture.sections.size() != capture.sectionNames.size())
        std::abort();
    if (flip != 0)
        return 0;
    vt::SectionCapture expected;
    expected.FSection = 1;
    const vt::ScanProblem expectedProblem
        = vt::readKml([&](vt::XmlScanner& scanner) { return scanner.scanText(document); }, expected);
    if (problem.kind != expectedProblem.kind || !sameCapture(capture, expected))
        std::abort();
    return 0;
}
