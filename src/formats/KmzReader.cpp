// KMZ: the first .kml entry at the root of a zip archive, read as KML. The
// entry is unpacked into memory, so its size and packing ratio are bounded.
#include "TrackReader.h"

#include <zip.h>

#include <memory>

namespace vt {
namespace {

constexpr zip_uint64_t kLargestEntry = zip_uint64_t(1) << 30;
// Deflate packs real track files a few times, rarely twenty; beyond this an
// entry is built to fill memory.
constexpr zip_uint64_t kLargestRatio = 100;
// Entries that unpack to less than 1 MB skip the ratio check: short repetitive text may pack
// tightly, and so little memory is no burden.
constexpr zip_uint64_t kRatioCheckedFrom = zip_uint64_t(1) << 20;

struct ArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct EntryCloser {
    void operator()(zip_file_t* entry) const { zip_fclose(entry); }
};

ScanProblem unreadable(std::string message)
{
    ScanProblem problem;
    problem.kind = ScanProblem::Kind::Unreadable;
    problem.message = std::move(message);
    return problem;
}

bool isRootKml(std::string_view name)
{
    // A '/' means the entry lies in a folder. Setting bit 0x20 lowers an ASCII letter, so
    // "doc.KML" passes as "doc.kml" does, while "files/doc.kml" is refused.
    if (name.size() < 4 || name.find('/') != std::string_view::npos)
        return false;
    std::string_view ending = name.substr(name.size() - 4);
    return ending[0] == '.' && (ending[1] | 0x20) == 'k' && (ending[2] | 0x20) == 'm' && (ending[3] | 0x20) == 'l';
}

std::string megabytes(zip_uint64_t bytes) { return std::to_string(bytes >> 20) + " MB"; }

// The KML text, or the problem that keeps it from being read.
zip_t* openArchive(const std::string& path, const std::string& bytes, zip_error_t& error)
{
    // Without bytes the archive is opened by its path; bytes that were already read are opened in
    // place.
    if (bytes.empty()) {
        int code = 0;
        zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &code);
        // zip_open reports a bare code, so it is turned into the zip_error_t that the other branch
        // fills, and the caller has one form to print.
        zip_error_init_with_code(&error, code);
        return archive;
    }
    // The 0 leaves the bytes with the caller: libzip neither copies nor frees them, so they must
    // outlive the archive.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    // An opened archive owns its source; after a failed open the source is still ours to free.
    if (source && !archive)
        zip_source_free(source);
    return archive;
}

ScanProblem unpackKml(const std::string& path, const std::string& bytes, std::string& text)
{
    zip_error_t error;
    zip_error_init(&error);
    const std::unique_ptr<zip_t, ArchiveCloser> archive(openArchive(path, bytes, error));
    if (!archive) {
        // The message is copied before zip_error_fini, which frees the text that
        // zip_error_strerror may have built.
        ScanProblem problem = unreadable(std::string("not a readable zip archive (") + zip_error_strerror(&error) + ")");
        zip_error_fini(&error);
        return problem;
    }
    zip_error_fini(&error);
    const zip_int64_t entries = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < entries; ++i) {
        zip_stat_t stat;
        if (zip_stat_index(archive.get(), zip_uint64_t(i), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME)
            || !isRootKml(stat.name))
            continue;
        if (!(stat.valid & ZIP_STAT_SIZE) || !(stat.valid & ZIP_STAT_COMP_SIZE))
            return unreadable("the archive does not say how large its KML file is");
        if (stat.size > kLargestEntry)
            return unreadable("its KML file would unpack to " + megabytes(stat.size) + ", more than the "
                + megabytes(kLargestEntry) + " allowed");
        // Whole-number division, with a packed size of 0 counted as 1 so that it cannot divide by
        // zero: 300 MB from 2 MB gives 150 and is refused, 100 MB from 1 MB gives 100 and passes.
        if (stat.size >= kRatioCheckedFrom && stat.size / std::max<zip_uint64_t>(stat.comp_size, 1) > kLargestRatio)
            return unreadable("its KML file is packed more than " + std::to_string(kLargestRatio)
                + " to 1, as no track is; it is not unpacked");
        const std::unique_ptr<zip_file_t, EntryCloser> entry(zip_fopen_index(archive.get(), zip_uint64_t(i), 0));
        if (!entry)
            return unreadable(std::string("its KML file cannot be unpacked (") + zip_strerror(archive.get()) + ")");
        // Allocated only after the limits above have held, since the size is the archive's own
        // claim.
        text.resize(stat.size);
        // Reads at most the size the archive claims; the checksum is tested at the end.
        zip_uint64_t got = 0;
        while (got < stat.size) {
            const zip_int64_t n = zip_fread(entry.get(), text.data() + got, stat.size - got);
            if (n < 0)
                return unreadable(std::string("its KML file cannot be unpacked (") + zip_file_strerror(entry.get()) + ")");
            if (n == 0)
                break;
            got += zip_uint64_t(n);
        }
        text.resize(got);
        return {};
    }
    return unreadable("the archive holds no .kml file at its root");
}

} // namespace

ScanProblem readKmz(const std::string& path, const std::string& bytes, SectionCapture& capture)
{
    // Reset first, so that an archive that fails to unpack does not leave the sections of an
    // earlier file behind.
    capture.reset();
    std::string text;
    if (ScanProblem problem = unpackKml(path, bytes, text))
        return problem;
    return readKml([&text](XmlScanner& scanner) { return scanner.scanText(text); }, capture);
}

} // namespace vt
