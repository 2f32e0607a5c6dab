// Arbitrary documents through the scanner, the section capture and the
// analysis, once in memory and once as a file load, whose analysis runs beside
// the scan: both must capture the same text and analyse it alike.
#include "SectionCapture.h"
#include "Track.h"
#include "TrackAnalysis.h"
#include "XmlScanner.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The file a load reads, in TMPDIR (memory when scripts/fuzz runs it).
const std::string& documentPath()
{
    static const std::string path = [] {
        const char* folder = std::getenv("TMPDIR");
        return std::string(folder ? folder : "/tmp") + "/fuzz-scanner-" + std::to_string(getpid()) + ".kml";
    }();
    return path;
}

bool sameAnalysis(const vt::TrackAnalysis& a, const vt::TrackAnalysis& b)
{
    const auto sameRow = [](const vt::PointRow& x, const vt::PointRow& y) {
        return x.height == y.height && x.showsClimb == y.showsClimb && x.lat.offset == y.lat.offset;
    };
    return a.tupleCount == b.tupleCount && std::equal(a.rows.begin(), a.rows.end(), b.rows.begin(), b.rows.end(), sameRow)
        && a.pairs.size() == b.pairs.size() && a.error == b.error && a.FMinHeight == b.FMinHeight
        && a.FMaxHeight == b.FMaxHeight && a.FTotalDistance == b.FTotalDistance && a.FClimb == b.FClimb;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view document(reinterpret_cast<const char*>(data), size);
    FILE* file = std::fopen(documentPath().c_str(), "wb");
    if (!file || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0)
        std::abort();

    for (const int section : {1, 2}) {
        vt::SectionCapture capture;
        capture.FSection = section;
        capture.reset();
        vt::XmlScanner scanner;
        scanner.onStartTag = [&](std::string_view name) { capture.XmlScannerStartTag(name); };
        scanner.onContent = [&](std::string&& text) { capture.XmlScannerContent(std::move(text)); };
        scanner.scanText(document);
        const vt::TrackAnalysis a = vt::analyseTrack(capture.FCoordText, 1.5);

        vt::Track track;
        track.capture.FSection = section;
        track.load(documentPath(), 1.5);
        if (track.capture.FCoordText != capture.FCoordText || !sameAnalysis(track.analysis, a))
            std::abort();
    }
    return 0;
}
