// Arbitrary documents through every XML reader and the analysis, in memory,
// and once as a file load (whose KML or GPX analysis runs beside the scan),
// which must capture what one of them captured and analyse it alike.
#include "Track.h"
#include "TrackAnalysis.h"
#include "TrackReader.h"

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

    const vt::XmlDocument inMemory = [&](vt::XmlScanner& scanner) { return scanner.scanText(document); };
    for (const int section : {1, 2, 3}) {
        vt::Track track;
        track.capture.FSection = section;
        track.load(documentPath(), 1.5);
        bool matched = false;
        using Reader = vt::ScanProblem (*)(const vt::XmlDocument&, vt::SectionCapture&);
        const Reader readers[] = {[](const vt::XmlDocument& d, vt::SectionCapture& c) { return vt::readKml(d, c); },
            [](const vt::XmlDocument& d, vt::SectionCapture& c) { return vt::readGpx(d, c); }, &vt::readTcx};
        for (const Reader read : readers) {
            vt::SectionCapture capture;
            capture.FSection = section;
            read(inMemory, capture);
            if (capture.sections.size() != capture.sectionNames.size())
                std::abort();
            const vt::TrackAnalysis a = vt::analyseTrack(capture.FCoordText, 1.5);
            matched = matched || (track.capture.FCoordText == capture.FCoordText && sameAnalysis(track.analysis, a));
        }
        // A zip is read as KMZ, from the KML inside it.
        if (!matched && !document.starts_with("PK"))
            std::abort();
    }
    return 0;
}
