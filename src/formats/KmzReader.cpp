// KMZ: the first .kml entry at the root of a zip archive, read as KML. The
// entry is unpacked into memory, so its size and packing ratio are bounded by
// what it unpacks to, whatever its headers claim, and it is read to its end,
// where libzip tests its checksum.
#include "TrackReader.h"

#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <memory>

namespace vt {
namespace {

constexpr zip_uint64_t kLargestEntry = zip_uint64_t(1) << 30;
// Deflate packs real track files a few times, rarely twenty; beyond this an
// entry is built to fill memory.
constexpr zip_uint64_t kLargestRatio = 100;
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
    if (name.size() < 4 || name.find('/') != std::string_view::npos)
        return false;
    std::string_view ending = name.substr(name.size() - 4);
    return ending[0] == '.' && (ending[1] | 0x20) == 'k' && (ending[2] | 0x20) == 'm' && (ending[3] | 0x20) == 'l';
}

std::string megabytes(zip_uint64_t bytes) { return std::to_string(bytes >> 20) + " MB"; }

// The archive from its file, or from its bytes when they were read already.
zip_t* openArchive(const std::string& path, const std::string& bytes, zip_error_t& error)
{
    if (bytes.empty()) {
        int code = 0;
        zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &code);
        zip_error_init_with_code(&error, code);
        return archive;
    }
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    if (source && !archive)
        zip_source_free(source);
    return archive;
}

// Bytes an entry may unpack to: a limit for memory, and a ratio to what it can
// have been packed into, which is neither more than its header says nor more
// than the whole archive.
zip_uint64_t unpackLimit(const zip_stat_t& stat, zip_uint64_t archiveSize)
{
    const zip_uint64_t packed = std::min(stat.comp_size, archiveSize);
    return std::min(kLargestEntry, std::max(kRatioCheckedFrom, kLargestRatio * packed));
}

ScanProblem packedTooTightly()
{
    return unreadable("its KML file is packed more than " + std::to_string(kLargestRatio)
        + " to 1, as no track is; it is not read");
}

zip_uint64_t archiveSize(const std::string& path, const std::string& bytes)
{
    if (!bytes.empty())
        return bytes.size();
    std::error_code unknown;
    const auto size = std::filesystem::file_size(path, unknown);
    return unknown ? kLargestEntry : zip_uint64_t(size);
}

// The KML text in text, or the problem that keeps it from being read. A
// Damaged problem leaves in text what was unpacked before the damage.
ScanProblem unpackKml(const std::string& path, const std::string& bytes, std::string& text)
{
    zip_error_t error;
    zip_error_init(&error);
    const std::unique_ptr<zip_t, ArchiveCloser> archive(openArchive(path, bytes, error));
    if (!archive) {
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
        // A claim beyond the limits is refused before anything is unpacked.
        if (stat.size > kLargestEntry)
            return unreadable("its KML file would unpack to " + megabytes(stat.size) + ", more than the "
                + megabytes(kLargestEntry) + " allowed");
        if (stat.size >= kRatioCheckedFrom && stat.size / std::max<zip_uint64_t>(stat.comp_size, 1) > kLargestRatio)
            return packedTooTightly();
        const zip_uint64_t limit = unpackLimit(stat, archiveSize(path, bytes));
        const std::unique_ptr<zip_file_t, EntryCloser> entry(zip_fopen_index(archive.get(), zip_uint64_t(i), 0));
        if (!entry)
            return unreadable(std::string("its KML file cannot be unpacked (") + zip_strerror(archive.get()) + ")");
        // The claimed size is only a hint: reserving touches no memory.
        text.reserve(std::min(stat.size, limit));
        char piece[1 << 16];
        for (;;) {
            const zip_int64_t n = zip_fread(entry.get(), piece, sizeof piece);
            if (n == 0)
                return {};
            if (n < 0)
                break;
            if (text.size() + zip_uint64_t(n) > limit) {
                text = {};
                return limit == kLargestEntry ? unreadable("its KML file unpacks to more than the "
                           + megabytes(kLargestEntry) + " allowed")
                                              : packedTooTightly();
            }
            text.append(piece, std::size_t(n));
        }
        ScanProblem problem;
        problem.kind = ScanProblem::Kind::Damaged;
        zip_error_t* cause = zip_file_get_error(entry.get());
        problem.message = zip_error_code_zip(cause) == ZIP_ER_CRC
            ? "its KML file does not match its checksum"
            : std::string("its KML file cannot be unpacked to its end (") + zip_error_strerror(cause) + ")";
        return problem;
    }
    return unreadable("the archive holds no .kml file at its root");
}

} // namespace

ScanProblem readKmz(const std::string& path, const std::string& bytes, SectionCapture& capture)
{
    capture.reset();
    std::string text;
    const ScanProblem unpacked = unpackKml(path, bytes, text);
    if (unpacked.kind == ScanProblem::Kind::Unreadable)
        return unpacked;
    // A damaged entry is read as a cut file: the whole tuples before the cut.
    const ScanProblem read = readKml([&text](XmlScanner& scanner) { return scanner.scanText(text); }, capture);
    return unpacked ? unpacked : read;
}

} // namespace vt
