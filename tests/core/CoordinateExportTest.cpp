#include "CoordinateExport.h"
#include "HeadlessCommand.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <linux/capability.h>
#include <sstream>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

QString data(const char* name) { return QStringLiteral(VT_TEST_DATA "/") + name; }

std::string readBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void writeBytes(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

QString qt(const fs::path& path) { return QString::fromStdString(path.string()); }

// Root writes anywhere; without CAP_DAC_OVERRIDE it meets file permissions like
// any user, so a read-only folder is read-only for it too. Affects this thread only.
class WithoutPermissionOverride {
public:
    WithoutPermissionOverride()
    {
        syscall(SYS_capget, &header_, saved_);
        __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        syscall(SYS_capset, &header_, lowered);
    }
    ~WithoutPermissionOverride() { syscall(SYS_capset, &header_, saved_); }

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
};

class CoordinateExport : public testing::Test {
protected:
    void SetUp() override
    {
        dir_ = makeTestFolder("export");
    }
    void TearDown() override
    {
        fs::permissions(dir_, fs::perms::owner_all);
        fs::remove_all(dir_);
    }

    // The names in the folder: a failed or finished export leaves no temporary file.
    std::vector<std::string> folderNames() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir_;
};

struct ExportCase {
    const char* fixture;
    int section;
    std::string bytes;
};

TEST_F(CoordinateExport, WritesOneTuplePerLine)
{
    const ExportCase cases[] = {
        // Two tuples: 12 + CR LF + 12 = 26 bytes, no line end after the last tuple.
        {"export-two-tuples.kml", 1, "8.5,47.3,410\r\n8.6,47.4,415"},
        {"export-single.kml", 1, "8.5,47.3,410"},
        // Tuples the table leaves out (altitude 0 or missing) are exported as written.
        {"export-zero-altitudes.kml", 1, "8.5,47.3,0\r\n8.51,47.31\r\n8.52,47.32,0.0\r\n8.53,47.33,12"},
        {"export-three-sections.kml", 2, "8.1,47.1,610\r\n8.2,47.2,620\r\n8.3,47.3,630"},
        {"export-three-sections.kml", 3, "9.1,48.1,710"},
        // The line breaks and indentation of CDATA are blanks like any other.
        {"export-cdata.kml", 1, "8.5,47.3,410\r\n8.6,47.4,415\r\n8.7,47.5,420"},
    };
    for (const ExportCase& c : cases) {
        const fs::path out = dir_ / "out.csv";
        EXPECT_EQ(vt::SaveCoordinatesCsv(data(c.fixture), c.section, qt(out)), std::nullopt) << c.fixture;
        EXPECT_EQ(readBytes(out), c.bytes) << c.fixture << " section " << c.section;
    }
    EXPECT_EQ(folderNames(), std::vector<std::string>{"out.csv"});
}

TEST_F(CoordinateExport, ReplacesAnExistingFileKeepingItsPermissionsAndLinks)
{
    const fs::path out = dir_ / "ride.csv";
    writeBytes(out, std::string(1000, 'x'));
    fs::permissions(out, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink("ride.csv", dir_ / "link.csv");

    ASSERT_EQ(vt::SaveCoordinatesCsv(data("export-single.kml"), 1, qt(dir_ / "link.csv")), std::nullopt);
    EXPECT_TRUE(fs::is_symlink(dir_ / "link.csv"));
    EXPECT_EQ(readBytes(out), "8.5,47.3,410");
    EXPECT_EQ(fs::status(out).permissions() & fs::perms::all,
        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(folderNames(), (std::vector<std::string>{"link.csv", "ride.csv"}));
}

TEST_F(CoordinateExport, TrackFileGoneOrShorterWritesNothing)
{
    const fs::path track = dir_ / "track.kml";
    const fs::path out = dir_ / "out.csv";
    fs::copy_file(data("export-three-sections.kml").toStdString(), track);
    ASSERT_EQ(vt::SaveCoordinatesCsv(qt(track), 3, qt(out)), std::nullopt);

    // The file lost its third section since it was loaded.
    fs::copy_file(data("export-two-tuples.kml").toStdString(), track, fs::copy_options::overwrite_existing);
    const auto shorter = vt::SaveCoordinatesCsv(qt(track), 3, qt(out));
    ASSERT_TRUE(shorter);
    EXPECT_EQ(*shorter, qt(track) + " holds no section 3");
    EXPECT_EQ(readBytes(out), "9.1,48.1,710");

    fs::remove(track);
    const auto deleted = vt::SaveCoordinatesCsv(qt(track), 1, qt(out));
    ASSERT_TRUE(deleted);
    EXPECT_TRUE(deleted->startsWith("Cannot read " + qt(track))) << deleted->toStdString();
    EXPECT_EQ(readBytes(out), "9.1,48.1,710");
    EXPECT_EQ(folderNames(), std::vector<std::string>{"out.csv"});
}

TEST_F(CoordinateExport, FailuresNameTheSystemError)
{
    const QString track = data("export-two-tuples.kml");
    EXPECT_EQ(vt::SaveCoordinatesCsv(track, 1, qt(dir_ / "missing" / "out.csv")), "File not found");
    EXPECT_EQ(vt::SaveCoordinatesCsv(track, 1, qt(dir_)), "File access denied");
    EXPECT_EQ(vt::SaveCoordinatesCsv(track, 1, qt(dir_ / std::string(300, 'n'))), "Invalid filename");
    if (fs::exists("/dev/full"))
        EXPECT_EQ(vt::SaveCoordinatesCsv(track, 1, "/dev/full"), "Disk full");
    EXPECT_TRUE(folderNames().empty());
}

TEST_F(CoordinateExport, ReadOnlyFolderAndFileAreLeftAlone)
{
    const fs::path folder = dir_ / "locked";
    fs::create_directory(folder);
    writeBytes(folder / "old.csv", "old");
    writeBytes(dir_ / "readonly.csv", "kept");
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    fs::permissions(dir_ / "readonly.csv", fs::perms::owner_read);

    const WithoutPermissionOverride asAnyUser;
    if (faccessat(AT_FDCWD, folder.c_str(), W_OK, AT_EACCESS) == 0)
        GTEST_SKIP() << "this process writes into read-only folders";
    const QString track = data("export-two-tuples.kml");
    EXPECT_EQ(vt::SaveCoordinatesCsv(track, 1, qt(folder / "new.csv")), "File access denied");
    EXPECT_EQ(vt::SaveCoordinatesCsv(track, 1, qt(folder / "old.csv")), "File access denied");
    EXPECT_EQ(vt::SaveCoordinatesCsv(track, 1, qt(dir_ / "readonly.csv")), "File access denied");
    EXPECT_EQ(readBytes(folder / "old.csv"), "old");
    EXPECT_EQ(readBytes(dir_ / "readonly.csv"), "kept");
    fs::permissions(folder, fs::perms::owner_all);
    EXPECT_EQ(folderNames(), (std::vector<std::string>{"locked", "readonly.csv"}));
}

TEST(FileErrorText, RuntimeTextsForSystemErrors)
{
    const std::pair<int, const char*> cases[] = {{ENOENT, "File not found"}, {ENAMETOOLONG, "Invalid filename"},
        {EINVAL, "Invalid filename"}, {EMFILE, "Too many open files"}, {EACCES, "File access denied"},
        {EPERM, "File access denied"}, {EROFS, "File access denied"}, {ENOSPC, "Disk full"}, {EDQUOT, "Disk full"},
        {EIO, "I/O error 5"}, {EFBIG, "I/O error 27"}};
    for (const auto& [code, text] : cases)
        EXPECT_EQ(vt::fileErrorText(code), text) << code;
}

struct Headless {
    int exitCode;
    std::string err;
};

Headless runHeadless(const std::vector<std::string>& args)
{
    std::ostringstream out;
    std::ostringstream err;
    const int code = vt::runHeadless(args, out, err);
    EXPECT_EQ(out.str(), "");
    return {code, err.str()};
}

TEST_F(CoordinateExport, HeadlessCommand)
{
    const std::string track = VT_TEST_DATA "/export-three-sections.kml";
    const std::string out = (dir_ / "out.csv").string();
    writeBytes(out, "previous");

    EXPECT_EQ(runHeadless({"--export-csv", out, "--section", "2", track}).exitCode, 0);
    EXPECT_EQ(readBytes(out), "8.1,47.1,610\r\n8.2,47.2,620\r\n8.3,47.3,630");
    EXPECT_EQ(runHeadless({"--export-csv", out, track}).exitCode, 0);
    EXPECT_EQ(readBytes(out), "7.1,46.1,510\r\n7.2,46.2,520");

    const Headless noSection = runHeadless({"--export-csv", out, "--section", "4", track});
    EXPECT_EQ(noSection.exitCode, 2);
    EXPECT_EQ(noSection.err, "velotrace: nothing exported to " + out + ": " + track + " holds no section 4\n");
    const Headless missingTrack = runHeadless({"--export-csv", out, (dir_ / "gone.kml").string()});
    EXPECT_EQ(missingTrack.exitCode, 2);
    EXPECT_NE(missingTrack.err.find("gone.kml"), std::string::npos);
    const std::string missingFolder = (dir_ / "no" / "out.csv").string();
    const Headless unwritable = runHeadless({"--export-csv", missingFolder, track});
    EXPECT_EQ(unwritable.exitCode, 2);
    EXPECT_EQ(unwritable.err, "velotrace: nothing exported to " + missingFolder + ": File not found\n");
    EXPECT_EQ(readBytes(out), "7.1,46.1,510\r\n7.2,46.2,520");

    EXPECT_EQ(runHeadless({"--export-csv", out}).exitCode, 64);
}

TEST_F(CoordinateExport, NeverReplacesItsOwnTrackFile)
{
    const fs::path track = dir_ / "ride.kml";
    fs::copy_file(data("export-two-tuples.kml").toStdString(), track);
    const std::string ride = readBytes(track);
    fs::create_symlink("ride.kml", dir_ / "soft.kml");
    fs::create_hard_link(track, dir_ / "hard.kml");
    for (const char* target : {"ride.kml", "soft.kml", "hard.kml"}) {
        SCOPED_TRACE(target);
        const std::string out = (dir_ / target).string();
        const Headless run = runHeadless({"--export-csv", out, track.string()});
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.err, "velotrace: nothing exported to " + out + ": " + out + " is the track file itself\n");
        EXPECT_EQ(readBytes(track), ride);
    }
    EXPECT_EQ(folderNames(), (std::vector<std::string>{"hard.kml", "ride.kml", "soft.kml"}));
}

TEST_F(CoordinateExport, NamesAreUsedAsGiven)
{
    // Bytes that are no UTF-8 (Latin-1 "é"), a name of 250 bytes, a path of
    // 4,095 bytes: every one a valid name, so the export must reach it.
    const fs::path latinTrack = dir_ / "r\xe9.kml";
    fs::copy_file(data("export-two-tuples.kml").toStdString(), latinTrack);
    const std::string longName = std::string(246, 'n') + ".csv";
    fs::path deep = dir_;
    while (deep.string().size() < 3900)
        deep /= std::string(200, 'd');
    fs::create_directories(deep);
    const fs::path longest = deep / std::string(4095 - deep.string().size() - 1, 'p');
    ASSERT_EQ(longest.string().size(), 4095u);

    for (const fs::path& out : {dir_ / "o\xe9.csv", dir_ / longName, longest}) {
        SCOPED_TRACE(out.filename().string().substr(0, 20));
        const Headless run = runHeadless({"--export-csv", out.string(), latinTrack.string()});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(readBytes(out), "8.5,47.3,410\r\n8.6,47.4,415");
    }
    EXPECT_EQ(folderNames(), (std::vector<std::string>{std::string(200, 'd'), longName, "o\xe9.csv", "r\xe9.kml"}));
}

TEST_F(CoordinateExport, SweepsOnlyItsOwnOldTemporaryFiles)
{
    const auto dayAndAHourAgo = fs::file_time_type::clock::now() - std::chrono::hours(25);
    for (const char* name : {".vt-0123abcd.tmp", ".vt-89abcdef.tmp", ".vt-456789ab.tmp", ".vt-notours.tmp", "ride.csv.tmp123456"})
        writeBytes(dir_ / name, "left behind");
    for (const char* name : {".vt-0123abcd.tmp", ".vt-notours.tmp", "ride.csv.tmp123456"})
        fs::last_write_time(dir_ / name, dayAndAHourAgo);
    // A fresh one an export is writing now is held locked by it.
    const int running = ::open((dir_ / ".vt-89abcdef.tmp").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(running, LOCK_EX), 0);

    ASSERT_EQ(vt::SaveCoordinatesCsv(data("export-single.kml"), 1, qt(dir_ / "ride.csv")), std::nullopt);
    ::close(running);
    // The fresh one nobody holds (.vt-456789ab.tmp) was left by a writer that is gone.
    EXPECT_EQ(folderNames(),
        (std::vector<std::string>{".vt-89abcdef.tmp", ".vt-notours.tmp", "ride.csv", "ride.csv.tmp123456"}));
}

} // namespace
