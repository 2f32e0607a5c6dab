// GPX, KMZ, gx:Track and TCX through the real readers, as the files come.
#include "HeadlessCommand.h"
#include "Summary.h"
#include "Track.h"
#include "ZipBytes.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

// The slash is joined to the macro as adjacent literals, so VT_TEST_DATA must be a string literal.
std::string data(const std::string& name) { return std::string(VT_TEST_DATA "/") + name; }

// Loads one section of a file with the resolution of 1.5 used throughout. FSection is set before
// load, which captures the coordinates of that section while reading.
vt::Track load(const std::string& path, int section = 1)
{
    vt::Track track;
    track.capture.FSection = section;
    track.load(path, 1.5);
    return track;
}

// Binary mode keeps archives and line ends byte for byte. A file that cannot be opened yields an
// empty string, not an error.
std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

// A file in the test's temporary folder, removed afterwards.
class TempFile {
public:
    // Reserves a path without creating anything, for files that the tested code writes itself and
    // for the named pipe. Two objects alive at the same time need different names, or they share
    // one file.
    explicit TempFile(const std::string& name)
        : path_(testing::TempDir() + "velotrace-formats-" + name)
    {
    }
    TempFile(const std::string& name, const std::string& body)
        : TempFile(name)
    {
        // The temporary stream is closed at the end of this statement, so the whole body is on
        // disk before a test loads the path.
        std::ofstream(path_, std::ios::binary) << body;
    }
    // The result is ignored: nothing may have been created at the path.
    ~TempFile() { std::remove(path_.c_str()); }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Low byte first, as zip headers store numbers. put32 and put64 build on this, so 0x04034b50 comes
// out as the bytes 50 4b 03 04, which begin with PK.
void put16(std::string& out, std::uint16_t v) { out.append({char(v), char(v >> 8)}); }
void put32(std::string& out, std::uint32_t v) { put16(out, std::uint16_t(v)), put16(out, std::uint16_t(v >> 16)); }
void put64(std::string& out, std::uint64_t v) { put32(out, std::uint32_t(v)), put32(out, std::uint32_t(v >> 32)); }

// A one-entry zip whose headers claim `claimed` unpacked bytes for a few
// packed ones, as a zip bomb does; beyond 4 GB the claim goes into the Zip64 field.
std::string claimingZip(const std::string& name, std::uint64_t claimed)
{
    // Just 64 bytes lie behind any claim; a claim of 500 MB thus stands for more than eight
    // million to one.
    const std::string packed(64, '\0');
    // The largest 32-bit value is itself the mark for "see the Zip64 field", so a claim of exactly
    // that size already needs the field.
    const bool zip64 = claimed >= 0xFFFFFFFFu;
    std::string extra;
    if (zip64) {
        // Field id 1, then a length of 16 for the two 64-bit sizes, unpacked before packed. The
        // 32-bit fields of the headers have the opposite order.
        put16(extra, 1);
        put16(extra, 16);
        put64(extra, claimed);
        put64(extra, packed.size());
    }
    // The local header and the directory entry share this run of fields. Writing both through one
    // lambda keeps them in agreement, so a refusal comes from the claimed size and not from
    // headers that contradict each other.
    const auto sizes = [&](std::string& out) {
        put32(out, 0x12345678); // crc
        put32(out, zip64 ? 0xFFFFFFFFu : std::uint32_t(packed.size()));
        put32(out, zip64 ? 0xFFFFFFFFu : std::uint32_t(claimed));
        put16(out, std::uint16_t(name.size()));
        put16(out, std::uint16_t(extra.size()));
    };
    std::string zip;
    // Local header: version 4.5, which Zip64 needs, no flags, method 8 for deflate, and an empty
    // time and date.
    put32(zip, 0x04034b50);
    put16(zip, 45), put16(zip, 0), put16(zip, 8), put32(zip, 0);
    sizes(zip);
    zip += name + extra + packed;
    // Taken before the directory is written, as the end record must give the offset where it
    // starts.
    const std::size_t directory = zip.size();
    put32(zip, 0x02014b50);
    put16(zip, 45), put16(zip, 45), put16(zip, 0), put16(zip, 8), put32(zip, 0);
    sizes(zip);
    // No comment, first disk, no attributes, and offset 0 because the single entry opens the
    // archive.
    put16(zip, 0), put16(zip, 0), put16(zip, 0), put32(zip, 0), put32(zip, 0);
    zip += name + extra;
    const std::size_t directorySize = zip.size() - directory;
    put32(zip, 0x06054b50);
    // Disk numbers 0, then the entry count twice, for this disk and for the whole archive; both
    // are 1.
    put16(zip, 0), put16(zip, 0), put16(zip, 1), put16(zip, 1);
    put32(zip, std::uint32_t(directorySize)), put32(zip, std::uint32_t(directory)), put16(zip, 0);
    return zip;
}

struct Expected {
    std::vector<std::string> names; // one per section
    std::string place;
    // Tuples of the section asked for, not of the whole file.
    std::string coords;
};

// Checks a load that must succeed. The label goes into each message, since many files pass through
// here.
void expectRead(const vt::Track& track, const Expected& expected, const std::string& label)
{
    EXPECT_FALSE(track.problem) << label << ": " << track.problem.message;
    // Sections are numbered from 1 without gaps, so five expected names stand for the numbers 1 to
    // 5.
    std::vector<int> numbers;
    for (std::size_t n = 1; n <= expected.names.size(); ++n)
        numbers.push_back(int(n));
    EXPECT_EQ(track.capture.sections, numbers) << label;
    EXPECT_EQ(track.capture.sectionNames, expected.names) << label;
    EXPECT_EQ(track.capture.FPlaceName, expected.place) << label;
    EXPECT_EQ(track.capture.FCoordText, expected.coords) << label;
    EXPECT_FALSE(track.analysis.error) << label;
}

TEST(TrackFormats, SectionsNamesAndTuplesOfEachFormat)
{
    // Sections without a name of their own keep an empty entry here, while the place falls back to
    // "Alps week", as for section 4. Asking for section 6, which the five names do not cover,
    // gives that place too, with no coordinates and no problem.
    const std::vector<std::string> gpxNames{"Day 1", "Day 1", "", "", "Planned pass"};
    const std::vector<std::string> mixedNames{"Drawn A", "Drawn B", "Recorded", "Recorded"};
    const struct {
        const char* file;
        int section;
        Expected expected;
    } cases[] = {
        // Tracks first, then routes, though GPX 1.1 writes its routes first.
        {"formats-gpx-sections.gpx", 1, {gpxNames, "Day 1", "8.10,46.10,500 8.11,46.11,510"}},
        {"formats-gpx-sections.gpx", 2, {gpxNames, "Day 1", "8.20,46.20,600"}},
        {"formats-gpx-sections.gpx", 4, {gpxNames, "Alps week", "8.40,46.40,800"}},
        {"formats-gpx-sections.gpx", 5, {gpxNames, "Planned pass", "8.50,46.50,1200 8.51,46.51,1250"}},
        {"formats-gpx-sections.gpx", 6, {gpxNames, "Alps week", ""}},
        {"formats-gpx-no-ele.gpx", 1, {{""}, "No Name", "8.0,47.0,0 8.1,47.1,0"}},
        {"formats-gpx-garmin.gpx", 1, {{""}, "Commute", "8.1,47.1,400.4 8.2,47.2,420.6"}},
        {"formats-gpx-1.0.gpx", 1, {{""}, "Old logger", "7.5,45.5,300 7.6,45.6,310"}},
        {"formats-tcx-laps.tcx", 1, {{"Biking 2026-05-01T07:00:00Z", "Biking 2026-05-01T07:00:00Z"},
            "Biking 2026-05-01T07:00:00Z", "8.0,47.0,400 8.001,47.001,404"}},
        {"formats-tcx-laps.tcx", 2, {{"Biking 2026-05-01T07:00:00Z", "Biking 2026-05-01T07:00:00Z"},
            "Biking 2026-05-01T07:00:00Z", "8.002,47.002,410"}},
        {"formats-gx-track.kml", 1, {{"Evening walk"}, "Evening walk", "8.54,47.37,410 8.5401,47.3701,412.5"}},
        // gx:Track sections come after every LineString section, also those written after them.
        {"formats-gx-mixed.kml", 1, {mixedNames, "Drawn A", "8.0,45.0,100 8.1,45.1,110"}},
        {"formats-gx-mixed.kml", 2, {mixedNames, "Drawn B", "8.2,45.2,120"}},
        {"formats-gx-mixed.kml", 3, {mixedNames, "Recorded", "9.0,46.0,600 9.001,46.001,605"}},
        {"formats-gx-mixed.kml", 4, {mixedNames, "Recorded", "9.01,46.01,610"}},
        // The content decides, not the name.
        {"formats-kml-named.gpx", 1, {{"Lake loop"}, "Lake loop", ""}},
        {"formats-gpx-named.kml", 1, {{"Lake loop"}, "Lake loop", ""}},
        // Section names of plain KML: the Placemark's, also for a Point after a LineString.
        {"track-three-sections.kml", 4, {{"Day 1", "Day 2", "Hut", "Day 3"}, "Day 3", "7.0,45.0,200"}},
    };
    for (const auto& c : cases) {
        Expected expected = c.expected;
        const vt::Track track = load(data(c.file), c.section);
        // The two files whose extension contradicts their content hold the same ride as
        // formats-ride.kml, so their tuples are taken from there. The test for "named" keeps
        // section 6 of the GPX file out, where empty coordinates are the real expectation.
        if (expected.coords.empty() && std::string(c.file).find("named") != std::string::npos)
            expected.coords = load(data("formats-ride.kml")).capture.FCoordText;
        expectRead(track, expected, std::string(c.file) + " section " + std::to_string(c.section));
    }
}

// Runs the command line in-process and returns its standard output. A failing run is reported
// together with its error text but still returns, so the comparisons that follow run as well.
std::string headless(const std::vector<std::string>& args)
{
    std::ostringstream out, err;
    const int code = vt::runHeadless(args, out, err);
    EXPECT_EQ(code, 0) << err.str();
    EXPECT_EQ(err.str(), "");
    return out.str();
}

// Everything but the line that names the file.
std::string withoutFileLine(const std::string& output) { return output.substr(output.find('\n') + 1); }

TEST(TrackFormats, TheSameRideInEveryFormatGivesTheSameFigures)
{
    // The archive wraps the very bytes of the KML file, plus an entry that is no KML and must not
    // disturb the choice.
    const TempFile kmz("ride.kmz", vt::test::zipBytes({{"doc.kml", readAll(data("formats-ride.kml"))}, {"files/photo.png", "\x89PNG\r\n"}}));
    const std::string kml = data("formats-ride.kml");
    const TempFile kmlExport("ride-kml.csv");
    // The KML run is the reference for the other formats.
    const std::string expected = headless({"--summary", "--table", "--export-csv", kmlExport.path(), kml});
    // Without these two checks, outputs that are equally empty would count as equal.
    EXPECT_NE(expected.find("Place: Lake loop"), std::string::npos);
    // Rows count from 0: the heights 408.5, 411.0, 409.2 and 415.75 take 0 to 3, the fifth point
    // at 0 is skipped, and 421.0 gets number 4 although it is the sixth point.
    EXPECT_NE(expected.find("\n4\t421.00\t"), std::string::npos); // the point without altitude has no row

    for (const std::string& other : {data("formats-ride.gpx"), data("formats-ride.tcx"), kmz.path()}) {
        // Destroyed after each round, so an export left by one format cannot pass for that of the
        // next.
        const TempFile otherExport("ride-other.csv");
        EXPECT_EQ(withoutFileLine(headless({"--summary", "--table", "--export-csv", otherExport.path(), other})),
            withoutFileLine(expected))
            << other;
        EXPECT_EQ(readAll(otherExport.path()), readAll(kmlExport.path())) << other;
    }
}

TEST(TrackFormats, ArchivesThatAreNoTrackOrTooBig)
{
    // The one KML entry lies in a folder, which does not count as the root.
    const TempFile noKml("no-kml.kmz", vt::test::zipBytes({{"readme.txt", "hello"}, {"maps/doc.kml", "<kml/>"}}));
    // 10 times 2^30 bytes are 10240 MB, past the 4 GB mark and so written through the Zip64 field.
    // The ratio is exceeded as well, but the message names the size.
    const TempFile huge("huge.kmz", claimingZip("doc.kml", std::uint64_t(10) << 30));
    // 500 MB stays under the limit of 1024 MB, so the ratio alone has to stop it.
    const TempFile packed("packed.kmz", claimingZip("doc.kml", std::uint64_t(500) << 20));
    // Starts with the signature of a zip but goes on as plain KML, without a directory. It is
    // treated as a bad archive, not read as XML.
    const TempFile cut("cut.kmz", readAll(data("formats-ride.kml")).insert(0, "PK\x03\x04"));
    const struct {
        std::string path;
        const char* message;
    } cases[] = {
        {noKml.path(), "no .kml file at its root"},
        {huge.path(), "would unpack to 10240 MB, more than the 1024 MB allowed"},
        {packed.path(), "packed more than 100 to 1"},
        {cut.path(), "not a readable zip archive"},
    };
    for (const auto& c : cases) {
        const vt::Track track = load(c.path);
        EXPECT_EQ(track.problem.kind, vt::ScanProblem::Kind::Unreadable) << c.path;
        EXPECT_NE(vt::describeProblem(track.problem, c.path, 0).find(c.message), std::string::npos)
            << vt::describeProblem(track.problem, c.path, 0);
        // A refused archive leaves nothing behind from the attempt.
        EXPECT_TRUE(track.capture.sections.empty());
        EXPECT_EQ(track.capture.FCoordText, "");
    }
}

// A KMZ entry is read to its end, where libzip tests its checksum, and its
// limits hold for the bytes it unpacks to, whatever its headers claim.
TEST(TrackFormats, ArchivesAreCheckedByWhatTheyHold)
{
    const std::string ride = readAll(data("formats-ride.kml"));
    std::string longRide = "<kml><LineString><coordinates>";
    // The offsets 100'000 and 300'000 keep each fraction at six digits: the last latitude is
    // 47.439993, and none would lose a leading zero.
    for (int i = 0; i < 20'000; ++i)
        longRide += "8." + std::to_string(100'000 + i) + ",47." + std::to_string(300'000 + 7 * i) + "," + std::to_string(400 + i % 97) + " ";
    longRide += "</coordinates></LineString></kml>";
    const std::string longCoords = longRide.substr(30, longRide.size() - 30 - 35);
    // 8 MiB of blanks pack into about 8 KB.
    const std::string bomb = "<kml>" + std::string(std::size_t(8) << 20, ' ') + "</kml>";

    // The entry must lie unpacked in the archive, or the search for the digits below would not
    // find them.
    std::string flippedDigit = vt::test::zipBytes({{"doc.kml", ride, true}});
    // Two places on is the 5, so 8.5421 becomes 8.9421. The XML stays well formed and the six
    // points are read; the checksum is what no longer fits.
    flippedDigit[flippedDigit.find("8.5421") + 2] = '9';
    const std::string longZip = vt::test::zipBytes({{"doc.kml", longRide}});
    std::string badBlockType = longZip;
    // 30 bytes of fixed header and the 7 letters of doc.kml lead to the first packed byte. Its bit
    // 0 marks the last block and bits 1 and 2 hold the type, so 0x06 sets both type bits.
    badBlockType[30 + 7] |= 0x06; // the first block's type: 3 is none
    std::string smallPackedClaim = longZip;
    // With half the archive as packed size the data end early, after some points have been
    // unpacked.
    vt::test::claimSizes(smallPackedClaim, std::uint32_t(longZip.size() / 2), std::uint32_t(longRide.size()));
    std::string smallClaim = vt::test::zipBytes({{"doc.kml", ride}});
    // Claims 100 unpacked bytes for a longer file whose content is intact; the load must still
    // give all six points without a problem.
    vt::test::claimSizes(smallClaim, std::uint32_t(smallClaim.size()), 100);
    std::string bombClaimingLittlePacking = vt::test::zipBytes({{"doc.kml", bomb}});
    // Equal sizes claim a ratio of 1 to 1, while the real one is about 1000 to 1. The next archive
    // claims a harmless 4096 bytes for both. Either way the bytes that come out must trigger the
    // limit.
    vt::test::claimSizes(bombClaimingLittlePacking, std::uint32_t(bomb.size()), std::uint32_t(bomb.size()));
    std::string bombClaimingLittle = vt::test::zipBytes({{"doc.kml", bomb}});
    vt::test::claimSizes(bombClaimingLittle, 4096, 4096);

    const struct {
        const char* name;
        std::string archive;
        vt::ScanProblem::Kind kind;
        const char* message; // a part of the sentence for the user
        std::size_t points;  // 0 with a cut: some, the whole tuples before the damage
        bool cut = false;
    } cases[] = {
        {"a flipped digit", flippedDigit, vt::ScanProblem::Kind::Damaged,
            "is damaged: its KML file does not match its checksum. The 6 points read are shown.", 6},
        {"a flipped bit in packed data", badBlockType, vt::ScanProblem::Kind::Damaged,
            "is damaged: its KML file cannot be unpacked to its end (Zlib error: data error). Nothing of it can be shown.", 0},
        {"a false packed size, too small", smallPackedClaim, vt::ScanProblem::Kind::Damaged,
            "is damaged: its KML file does not match its checksum. The ", 0, true},
        {"a false unpacked size", smallClaim, vt::ScanProblem::Kind::None, "", 6},
        {"a bomb that claims little packing", bombClaimingLittlePacking, vt::ScanProblem::Kind::Unreadable,
            "packed more than 100 to 1", 0},
        {"a bomb that claims to be small", bombClaimingLittle, vt::ScanProblem::Kind::Unreadable,
            "packed more than 100 to 1", 0},
    };
    for (const auto& c : cases) {
        ASSERT_FALSE(c.archive.empty()) << c.name;
        const TempFile kmz("checked.kmz", c.archive);
        const vt::Track track = load(kmz.path());
        // The count of points goes into the sentence, as in "The 6 points read are shown."
        const std::string sentence = vt::describeProblem(track.problem, kmz.path(), track.analysis.tupleCount);
        EXPECT_EQ(track.problem.kind, c.kind) << c.name << ": " << sentence;
        EXPECT_NE(sentence.find(c.message), std::string::npos) << c.name << ": " << sentence;
        if (c.cut) {
            // Where the cut falls depends on the packing, so the test asks for some of the 20,000
            // points but not for an exact number.
            EXPECT_GT(track.analysis.tupleCount, 0u) << c.name;
            EXPECT_LT(track.analysis.tupleCount, 20'000u) << c.name;
            // The added blank proves that the last tuple is whole: a capture ending in 40 where
            // the ride has 400 would match as a bare prefix, but not with a blank behind it.
            EXPECT_TRUE(longCoords.starts_with(track.capture.FCoordText + " ")) << c.name;
        } else {
            EXPECT_EQ(track.analysis.tupleCount, c.points) << c.name;
        }
    }
    // The damaged digit is read as it came: the checksum is what tells.
    const TempFile kmz("checked.kmz", flippedDigit);
    EXPECT_NE(load(kmz.path()).capture.FCoordText.find("8.9421,47.3702"), std::string::npos);
}

TEST(TrackFormats, BrokenFilesKeepThePointsBeforeTheError)
{
    // The archive itself is sound and the XML inside it is broken, so the kind must be
    // NotWellFormed, as for the bare files, and not Damaged.
    const TempFile kmz("broken.kmz", vt::test::zipBytes({{"doc.kml", readAll(data("track-broken.kml"))}}));
    const struct {
        std::string path;
        const char* place;
        const char* coords;
    } cases[] = {
        {data("formats-broken.gpx"), "Cut off", "8.0,47.0,400 8.1,47.1,410"},
        {data("formats-broken.tcx"), "Cut off", "8.0,47.0,400"},
        {kmz.path(), "Cut off", "8.5,47.3,410 8.5001,47.3001,415"},
    };
    for (const auto& c : cases) {
        const vt::Track track = load(c.path);
        EXPECT_EQ(track.problem.kind, vt::ScanProblem::Kind::NotWellFormed) << c.path;
        EXPECT_EQ(track.capture.FPlaceName, c.place) << c.path;
        // A tuple cut by the error is not shown in part; the text ends with the last complete
        // point.
        EXPECT_EQ(track.capture.FCoordText, c.coords) << c.path;
    }
}

TEST(TrackFormats, TheCountOfPointsShownIsGroupedByThousands)
{
    // Built by hand, as the wording depends on these fields and the count, not on a file.
    vt::ScanProblem cut;
    cut.kind = vt::ScanProblem::Kind::NotWellFormed;
    cut.message = "unclosed token";
    cut.line = 1;
    cut.column = 9;
    cut.anyElement = true;
    // 999 is the last count without a comma, 1,000 the first with one, and 1,234,567 needs two.
    for (const auto& [points, shown] : std::initializer_list<std::pair<std::size_t, const char*>>{
             {999, "the 999 points"}, {1000, "the 1,000 points"}, {41377, "the 41,377 points"},
             {1234567, "the 1,234,567 points"}})
        EXPECT_NE(vt::describeProblem(cut, "ride.kml", points).find(shown), std::string::npos) << shown;
}

// A pipe gives its bytes once: the format is told and a second reading pass
// (a route numbered after later tracks) still finds them.
TEST(TrackFormats, PipesAreReadOnce)
{
    const TempFile kmz("piped-source.kmz", vt::test::zipBytes({{"doc.kml", readAll(data("formats-ride.kml"))}}));
    const struct {
        std::string source;
        int section;
        const char* coords;
    } cases[] = {
        {data("formats-gpx-sections.gpx"), 5, "8.50,46.50,1200 8.51,46.51,1250"},
        {data("formats-gx-mixed.kml"), 3, "9.0,46.0,600 9.001,46.001,605"},
        {kmz.path(), 1, "8.5410,47.3690,408.5 8.5421,47.3702,411.0 8.5435,47.3711,409.2 8.5450,47.3725,415.75 "
                        "8.5462,47.3740,0 8.5478,47.3752,421.0"},
    };
    for (const auto& c : cases) {
        const TempFile pipe("pipe");
        // mkfifo fails if the path exists, so this relies on the pipe of the previous round having
        // been removed.
        ASSERT_EQ(::mkfifo(pipe.path().c_str(), 0600), 0);
        // Opened for reading and writing, the pipe has its writer before the
        // load opens it (a pipe without one reads as empty).
        const int writeEnd = ::open(pipe.path().c_str(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(writeEnd, 0);
        // A reader held open keeps what was written should the writer be done
        // before the load opens the pipe: a pipe nobody holds loses its bytes.
        const int keptReadEnd = ::open(pipe.path().c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(keptReadEnd, 0);
        // A pipe holds a limited number of bytes and a write beyond that waits for a reader.
        // Writing in this thread before the load could therefore block for good. The lambda uses
        // locals by reference, so it must be joined before they go out of scope.
        std::thread writer([&] {
            const std::string bytes = readAll(c.source);
            for (std::size_t at = 0; at < bytes.size();) {
                // One write may take fewer bytes than offered, so the position moves on by what
                // was accepted.
                const ssize_t n = ::write(writeEnd, bytes.data() + at, bytes.size() - at);
                // Leaves the loop on an error but still reaches the close, without which the load
                // would wait for an end that never comes.
                if (n <= 0)
                    break;
                at += std::size_t(n);
            }
            ::close(writeEnd);
        });
        const vt::Track track = load(pipe.path(), c.section);
        // Joined before the kept read end is closed, so the pipe has a reader for as long as bytes
        // are being written.
        writer.join();
        ::close(keptReadEnd);
        EXPECT_FALSE(track.problem) << c.source;
        EXPECT_EQ(track.capture.FCoordText, c.coords) << c.source;
    }
}

// An empty-element tag opens nothing: not a LineString, not a name.
TEST(TrackFormats, EmptyElementTagsAreNoStartTags)
{
    const struct {
        const char* body;
        // The coordinates of a Point make a section once a LineString has been opened: a start and
        // end tag with nothing between give section 1, the empty-element form gives none.
        std::vector<int> sections;
        // Shows whether a name was opened. After a name with separate start and end tags the next
        // text, 9.1,46.1,900, becomes the place; after the empty-element form it stays "No Name".
        const char* place;
    } cases[] = {
        {"<kml><name/><Placemark><Point><coordinates>9.1,46.1,900</coordinates></Point></Placemark></kml>", {}, "No Name"},
        {"<kml><LineString/><Point><coordinates>9.1,46.1,900</coordinates></Point></kml>", {}, "No Name"},
        {"<kml><LineString><coordinates/></LineString><name>x</name></kml>", {}, "x"},
        // The same tags with content still count.
        {"<kml><name></name><Point><coordinates>9.1,46.1,900</coordinates></Point></kml>", {}, "9.1,46.1,900"},
        {"<kml><LineString></LineString><Point><coordinates>9.1,46.1,900</coordinates></Point></kml>", {1}, "No Name"},
    };
    for (const auto& c : cases) {
        const TempFile file("empty.kml", c.body);
        const vt::Track track = load(file.path());
        EXPECT_EQ(track.capture.sections, c.sections) << c.body;
        EXPECT_EQ(track.capture.FPlaceName, c.place) << c.body;
    }
}

} // namespace
