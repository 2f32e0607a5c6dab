// Arbitrary documents through every XML reader and the analysis, in memory.
// A share of them is also loaded as a file (whose KML or GPX analysis runs
// beside the scan, on a thread of its own), which must capture what one of
// the readers captured and analyse it alike, for each section the document
// has. A load reads through buffers of a megabyte, which AddressSanitizer maps
// anew each time: it costs about twice the scans from memory, so it runs on one
// input in kFileShare.
#include "Track.h"
#include "TrackAnalysis.h"
#include "TrackReader.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <string>

namespace {

constexpr std::size_t kFileShare = 128;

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
    // The same inputs every run, so a finding reproduces.
    const bool asFile = std::hash<std::string_view>{}(document) % kFileShare == 0;
    if (asFile) {
        FILE* file = std::fopen(documentPath().c_str(), "wb");
        if (!file || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0)
            std::abort();
    }

    const vt::XmlDocument inMemory = [&](vt::XmlScanner& scanner) { return scanner.scanText(document); };
    // Compared with the load's, the analysis runs as the load's does; else on
    // one thread (fuzz_analysis compares that with more).
    vt::AnalysisOptions options;
    if (!asFile)
        options.cores = 1;
    std::size_t sectionsOf[] = {1, 1, 1}; // what each reader found
    for (const int section : {1, 2, 3}) {
        const std::size_t sections = *std::max_element(std::begin(sectionsOf), std::end(sectionsOf));
        if (std::size_t(section) > sections)
            break;
        // Loaded for each section the document has, as one of the readers finds them.
        vt::Track track;
        if (asFile) {
            track.capture.FSection = section;
            track.load(documentPath(), 1.5);
        }
        bool matched = false;
        using Reader = vt::ScanProblem (*)(const vt::XmlDocument&, vt::SectionCapture&);
        const Reader readers[] = {[](const vt::XmlDocument& d, vt::SectionCapture& c) { return vt::readKml(d, c); },
            [](const vt::XmlDocument& d, vt::SectionCapture& c) { return vt::readGpx(d, c); }, &vt::readTcx};
        for (std::size_t r = 0; r < std::size(readers); ++r) {
            // Past its sections a reader captures nothing new; beside a load
            // it runs all the same, as the load may have chosen it.
            if (!asFile && std::size_t(section) > sectionsOf[r])
                continue;
            vt::SectionCapture capture;
            capture.FSection = section;
            readers[r](inMemory, capture);
            if (capture.sections.size() != capture.sectionNames.size())
                std::abort();
            sectionsOf[r] = std::max(sectionsOf[r], capture.sections.size());
            const vt::TrackAnalysis a = vt::analyseTrack(capture.FCoordText, 1.5, options);
            matched = matched || (track.capture.FCoordText == capture.FCoordText && sameAnalysis(track.analysis, a));
        }
        // A zip is read as KMZ, from the KML inside it.
        if (asFile && !matched && !document.starts_with("PK"))
            std::abort();
    }
    return 0;
}
