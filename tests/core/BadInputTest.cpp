// Files that are no proper track, and disks that refuse a write: the shell
// command as a user runs it, and the settings file. Each row says what the user
// is told and what is kept; docs/robustness.md lists every row.
#include "ChildProcess.h"
#include "SettingsFile.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <QString>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string readBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void writeBytes(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::vector<std::string> folderNames(const fs::path& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

const std::string kData = VT_TEST_DATA "/";

class BadInput : public testing::Test {
protected:
    void SetUp() override
    {
        dir_ = makeTestFolder("bad");
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path file(const std::string& name, const std::string& bytes) const
    {
        writeBytes(dir_ / name, bytes);
        return dir_ / name;
    }

    fs::path dir_;
};

struct ShellRow {
    const char* what;
    std::vector<std::string> args;
    int exitCode;
    std::string errHas;                // a piece of the message on stderr; "" for no message at all
    std::vector<std::string> outHas;   // pieces of stdout; none for nothing on stdout
    bool asAnyUser = false;
    bool wholeOut = false;             // outHas[0] is all of stdout
};

std::string deepNesting(int depth)
{
    std::string text = "<kml>";
    for (int i = 0; i < depth; ++i)
        text += "<a>";
    text += "<LineString><coordinates>8.5,47.3,410 8.5001,47.3,415</coordinates></LineString>";
    for (int i = 0; i < depth; ++i)
        text += "</a>";
    return text + "</kml>";
}

TEST_F(BadInput, ShellCommand)
{
    const std::string empty = file("empty.kml", "").string();
    const std::string binary = file("binary.kml", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe", 18)).string();
    const std::string text = file("notes.kml", "just some text\n").string();
    const std::string deep = file("deep.kml", deepNesting(100000)).string();
    const std::string locked = file("locked.kml", "<kml/>").string();
    fs::permissions(locked, fs::perms::none);
    const std::string fifo = (dir_ / "pipe.kml").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string zeros = file("zeros.kml", "<kml><LineString><coordinates>-0,-0,10 +0,-0.0,-0 -0,0,20"
                                                "</coordinates></LineString></kml>").string();

    const ShellRow rows[] = {
        {"empty file", {"--summary", empty}, 0, "velotrace: warning: " + empty + " is empty.\n", {"Min Height: 99999.00"}},
        {"binary file", {"--summary", binary}, 0,
            "velotrace: warning: " + binary + " is not a track file: it is not XML (line 1, column 1).\n", {"Distance: 0.00Km"}},
        {"not XML", {"--summary", text}, 0, " is not a track file: it is not XML (line 1, column 1).", {"Place: No Name"}},
        // Nobody writes into the pipe: it reads as empty instead of waiting for ever.
        {"a pipe without a writer", {"--summary", fifo}, 0, "velotrace: warning: " + fifo + " is empty.\n", {"Min Height: 99999.00"}},
        {"directory", {"--summary", dir_.string()}, 2, "velotrace: Cannot read " + dir_.string() + ": Is a directory", {}},
        {"no read permission", {"--summary", locked}, 2, "Cannot read " + locked + ": Permission denied", {}, true},
        {"100,000-deep nesting", {"--summary", deep}, 0, "", {"Max Height: 415.00\nDistance: 0.01Km\nAccum: 5.00 m\n"}},
        {"entity expansion", {"--summary", kData + "track-billion-laughs.kml"}, 0,
            "track-billion-laughs.kml is damaged at line 11", {"Place: No Name"}},
        {"unknown encoding", {"--summary", kData + "track-unknown-encoding.kml"}, 0,
            "track-unknown-encoding.kml is not a track file: its text encoding is unknown (line 1, column 31).",
            {"Min Height: 99999.00"}},
        // A negative step would count every descent as climb.
        {"negative resolution", {"--summary", "--resolution", "-1", kData + "track-two-tuples.kml"}, 64,
            "velotrace: --resolution -1: the climb resolution is a number of metres, 0 or more\nusage:", {}},
        {"resolution not finite", {"--summary", "--resolution", "inf", kData + "track-two-tuples.kml"}, 64,
            "velotrace: --resolution inf: the climb resolution is a number of metres, 0 or more\nusage:", {}},
        // Numbers beyond the globe go through the formula as they are: latitude 95
        // acts as 85 beyond the pole, longitude 400 as 40. A step of 0.001 degrees
        // there is 9.73 m and counts; a whole degree (9.7 km) is over the 1000 m guard.
        {"far out of range", {"--summary", file("far.kml", "<kml><LineString><coordinates>400,95,10 400.001,95,20 "
                                                            "401.001,95,30</coordinates></LineString></kml>").string()},
            0, "", {"Distance: 0.01Km\nAccum: 20.00 m\n"}},
        // No section 9: the summary of nothing, and no page after it.
        {"section beyond the sections", {"--summary", "--page", "--section", "9", kData + "track-three-sections.kml"}, 0, "",
            {"File: track-three-sections.kml\nPlace: Day 3\n_______________\n\nMin Height: 99999.00\nMax Height: 0.00\n"
             "Distance: 0.00Km\nAccum: 0.00 m\n"},
            false, true},
        // -0 is a number; the table and the page keep it as written.
        {"-0 coordinates", {"--table", "--google-page", zeros}, 0, "",
            {"0\t10.00\t\t\t-0\t-0\n1\t20.00\t10.00\t0.00\t0\t-0\n", "IntLat=-0;IntLang=-0\r\n",
                "new google.maps.LatLng(-0,-0)\r\n,new google.maps.LatLng(-0.0,+0)\r\n,new google.maps.LatLng(0,-0)\r\n"}},
    };
    for (const ShellRow& row : rows) {
        SCOPED_TRACE(row.what);
        std::vector<std::string> argv{VT_BINARY};
        argv.insert(argv.end(), row.args.begin(), row.args.end());
        const ChildProcess::Result run
            = ChildProcess(argv, {.withoutPermissionOverride = row.asAnyUser}).wait(std::chrono::seconds(60));
        if (row.asAnyUser && run.err.find("cannot drop CAP_DAC_OVERRIDE") != std::string::npos) {
            std::printf("[  SKIPPED ] %s: this process cannot give up root's file access\n", row.what);
            continue;
        }
        ASSERT_FALSE(run.hung);
        ASSERT_TRUE(run.exited) << "killed by signal " << run.signal << "\n" << run.err;
        EXPECT_EQ(run.exitCode, row.exitCode) << run.err;
        if (row.errHas.empty()) {
            EXPECT_EQ(run.err, "");
        } else {
            if (row.errHas.ends_with('\n'))
                EXPECT_EQ(run.err, row.errHas);
            else
                EXPECT_NE(run.err.find(row.errHas), std::string::npos) << run.err;
        }
        if (row.outHas.empty() || row.wholeOut) {
            EXPECT_EQ(run.out, row.outHas.empty() ? "" : row.outHas[0]);
            continue;
        }
        for (const std::string& piece : row.outHas)
            EXPECT_NE(run.out.find(piece), std::string::npos) << piece << " is not in\n" << run.out.substr(0, 2000);
    }
    EXPECT_EQ(readBytes(locked), "<kml/>");
}

// A tmpfs of a few pages, mounted for the test's life, so a write meets a
// full disk on a real file system (the temporary file, not a device).
class SmallDisk {
public:
    explicit SmallDisk(const fs::path& at)
        : at_(at)
    {
        fs::create_directory(at_);
        mounted_ = ::mount("tmpfs", at_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k") == 0;
    }
    ~SmallDisk()
    {
        if (mounted_)
            ::umount2(at_.c_str(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }

    // Fills what is left, so the next block of any file finds no room.
    void fill() const
    {
        std::ofstream filler(at_ / "filler", std::ios::binary);
        const std::string block(4096, 'f');
        while (filler.write(block.data(), std::streamsize(block.size())) && filler.flush()) {
        }
    }

private:
    fs::path at_;
    bool mounted_ = false;
};

TEST_F(BadInput, ExportOntoAFullDisk)
{
    const SmallDisk disk(dir_ / "disk");
    if (!disk.mounted())
        GTEST_SKIP() << "cannot mount a small tmpfs here (" << std::strerror(errno) << ")";
    // About 130 KB of coordinates for a disk of 64 KB.
    std::string track = "<kml><LineString><coordinates>";
    for (int i = 0; i < 5000; ++i)
        track += "8.5" + std::to_string(100000 + i) + ",47.3" + std::to_string(100000 + i) + ",410 ";
    track += "</coordinates></LineString></kml>";
    const fs::path trackFile = file("ride.kml", track);
    const fs::path out = dir_ / "disk" / "ride.csv";
    writeBytes(out, "the export made yesterday");

    const ChildProcess::Result run = runProgram({VT_BINARY, "--export-csv", out.string(), trackFile.string()});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err, "velotrace: nothing exported to " + out.string() + ": Disk full\n");
    EXPECT_EQ(readBytes(out), "the export made yesterday");
    EXPECT_EQ(folderNames(dir_ / "disk"), std::vector<std::string>{"ride.csv"}); // no temporary file left
}

TEST_F(BadInput, SettingsOntoAFullDisk)
{
    const SmallDisk disk(dir_ / "disk");
    if (!disk.mounted())
        GTEST_SKIP() << "cannot mount a small tmpfs here (" << std::strerror(errno) << ")";
    const fs::path ini = dir_ / "disk" / "velotrace.ini";
    const std::string old = "[General]\nAge=30\n[Lang]\nNumb=1031\n";
    writeBytes(ini, old);
    disk.fill();

    const vt::SettingsFile settings(QString::fromStdString(ini.string()));
    vt::SettingsFile::CalculatorSettings changed;
    changed.age = 31;
    const std::string message = "Unable to write to " + ini.string() + ": No space left on device";
    EXPECT_EQ(settings.writeGeneral(changed, u'.').value_or("").toStdString(), message);
    EXPECT_EQ(settings.writeLanguage(1049).value_or("").toStdString(), message);
    EXPECT_EQ(readBytes(ini), old);
    EXPECT_EQ(settings.readGeneral(u'.').age, 30);
    EXPECT_EQ(folderNames(dir_ / "disk"), (std::vector<std::string>{"filler", "velotrace.ini", "velotrace.ini.lock"}));
}

TEST_F(BadInput, OutputThatIsLostIsAnError)
{
    const std::string ride = kData + "track-two-tuples.kml";
    const struct {
        const char* stdoutTo;
        const char* reason;
    } sinks[] = {{"/dev/full", "No space left on device"}, {"-", "Bad file descriptor"}};
    for (const auto& sink : sinks) {
        if (std::string(sink.stdoutTo) != "-" && !fs::exists(sink.stdoutTo))
            continue;
        for (const char* action : {"--summary", "--table", "--page"}) {
            SCOPED_TRACE(std::string(action) + " > " + sink.stdoutTo);
            const ChildProcess::Result run = runProgram({VT_BINARY, action, ride}, {.stdoutTo = sink.stdoutTo});
            EXPECT_EQ(run.exitCode, 2);
            EXPECT_EQ(run.err, std::string("velotrace: the output could not be written: ") + sink.reason + "\n");
        }
    }
}

// Runs `check` in a child process of its own, so a read that blocks for ever
// ends as a failure of this test after `seconds`, not as a hang of the suite.
bool finishesWithin(int seconds, const std::function<bool()>& check)
{
    const pid_t child = fork();
    if (child == 0)
        _exit(check() ? 0 : 1);
    int status = 0;
    for (int waited = 0; waited < seconds * 100; ++waited) {
        if (waitpid(child, &status, WNOHANG) == child)
            return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        usleep(10000);
    }
    ::kill(child, SIGKILL);
    waitpid(child, &status, 0);
    ADD_FAILURE() << "still running after " << seconds << " s";
    return false;
}

TEST_F(BadInput, SettingsThatAreNoRegularSmallFileAreLeftAlone)
{
    const fs::path fifo = dir_ / "pipe.ini";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path huge = dir_ / "huge.ini";
    {
        // 100 MB of line ends, then a setting the program would otherwise read.
        std::ofstream out(huge, std::ios::binary);
        const std::string block(1 << 20, '\n');
        for (int i = 0; i < 100; ++i)
            out << block;
        out << "[General]\nAge=44\n";
    }
    const fs::path zero = dir_ / "zero.ini";
    fs::create_symlink("/dev/zero", zero);
    const fs::path justOver = file("over.ini", "[General]\nAge=44\n" + std::string((1 << 20) - 16, ';'));
    const fs::path justUnder = file("under.ini", "[General]\nAge=44\n" + std::string((1 << 20) - 17, ';'));

    for (const fs::path& path : {fifo, huge, zero, justOver}) {
        SCOPED_TRACE(path.filename().string());
        const auto sizeBefore = fs::is_regular_file(path) ? fs::file_size(path) : 0;
        EXPECT_TRUE(finishesWithin(20, [&] {
            const vt::SettingsFile settings(QString::fromStdString(path.string()));
            vt::SettingsFile::CalculatorSettings changed;
            changed.age = 31;
            return settings.refusal() && settings.readGeneral(u'.').age == 0 && settings.readGeneral(u'.').res == 1.5
                && settings.writeGeneral(changed, u'.').has_value();
        }));
        EXPECT_EQ(fs::is_regular_file(path) ? fs::file_size(path) : 0, sizeBefore);
    }
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_TRUE(fs::is_symlink(zero));
    const vt::SettingsFile under(QString::fromStdString(justUnder.string()));
    EXPECT_FALSE(under.refusal());
    EXPECT_EQ(under.readGeneral(u'.').age, 44);
}

} // namespace
