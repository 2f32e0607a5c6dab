// A write killed at any moment leaves the old or the new complete file.
#include "ChildProcess.h"
#include "CoordinateExport.h"
#include "SettingsFile.h"
#include "TestFolder.h"
#include "WriteLoopSettings.h"

#include <gtest/gtest.h>

#include <QString>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <thread>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string readBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void writeBytes(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

QString qt(const fs::path& path) { return QString::fromStdString(path.string()); }

// Kills per kind of write: a few dozen in CI, VELOTRACE_KILL_RUNS=2000 for a long loop by hand.
int killRuns()
{
    const char* runs = std::getenv("VELOTRACE_KILL_RUNS");
    return runs ? std::max(1, std::atoi(runs)) : 20;
}

std::set<std::string> temporaryFiles(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        if (const std::string name = entry.path().filename().string(); name.starts_with(".vt-"))
            names.insert(name);
    return names;
}

class KillWhileWriting : public testing::Test {
protected:
    void SetUp() override
    {
        dir_ = makeTestFolder("kill");
        fs::create_directory(dir_ / "scratch");
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs the write loop `runs` times and kills it after a random time of up
    // to three writes; after each kill `target` must hold one of `versions`.
    void killRepeatedly(const std::vector<std::string>& argv, const fs::path& target,
        const std::map<std::string, std::string>& versions, Clock::duration oneWrite)
    {
        std::random_device seed;
        const unsigned seedValue = seed();
        SCOPED_TRACE("random seed " + std::to_string(seedValue));
        std::mt19937 random(seedValue);
        std::uniform_int_distribution<long long> delay(0, std::chrono::duration_cast<std::chrono::microseconds>(3 * oneWrite).count());

        std::set<std::string> seen;
        const int runs = killRuns();
        for (int run = 0; run < runs; ++run) {
            ChildProcess loop(argv, {});
            // Every fourth run waits for a finished write first, so a slow
            // machine still sees the new versions, not only the old file.
            const std::size_t ready = run % 4 == 3 ? 2 : 1;
            ASSERT_TRUE(loop.waitForOutput(std::chrono::seconds(60), ready)) << loop.wait().err;
            std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
            loop.kill();
            const ChildProcess::Result result = loop.wait();
            ASSERT_EQ(result.signal, SIGKILL) << "the write loop ended by itself: " << result.err;

            const std::string now = readBytes(target);
            const auto version = std::find_if(versions.begin(), versions.end(), [&](const auto& v) { return v.second == now; });
            ASSERT_NE(version, versions.end()) << "run " << run << ": " << target << " is no complete version ("
                                               << now.size() << " bytes)";
            seen.insert(version->first);
        }
        EXPECT_GT(seen.size(), 1u) << "no kill came after a finished write";
        std::printf("[          ] %d kills: versions seen %zu\n", runs, seen.size());
    }

    fs::path dir_;
};

template <typename Write>
Clock::duration timed(const Write& write)
{
    const auto start = Clock::now();
    write();
    return Clock::now() - start;
}

TEST_F(KillWhileWriting, SettingsFile)
{
    // Lines of other sections make the file big enough for a kill to land inside a write.
    std::string old = "; kept by hand\n[Notes]\n";
    for (int i = 0; old.size() < (512u << 10); ++i)
        old += "Line" + std::to_string(i) + "=some text a user keeps beside the program's own settings\n";
    const fs::path ini = dir_ / "velotrace.ini";
    writeBytes(ini, old);

    // The two complete files the loop writes in turn, made by the same code.
    const fs::path scratch = dir_ / "scratch" / "velotrace.ini";
    writeBytes(scratch, old);
    const vt::SettingsFile scratchFile(qt(scratch));
    const auto oneWrite = timed([&] { ASSERT_EQ(scratchFile.writeGeneral(writeLoopSettings(0), u'.'), std::nullopt); });
    const std::string first = readBytes(scratch);
    ASSERT_EQ(scratchFile.writeGeneral(writeLoopSettings(1), u'.'), std::nullopt);
    const std::string second = readBytes(scratch);
    ASSERT_EQ(scratchFile.writeGeneral(writeLoopSettings(0), u'.'), std::nullopt);
    ASSERT_EQ(readBytes(scratch), first);

    killRepeatedly({VT_WRITE_LOOP, "settings", ini.string()}, ini, {{"old", old}, {"first", first}, {"second", second}},
        oneWrite);

    // Whatever a kill left behind, the next write goes through.
    EXPECT_EQ(vt::SettingsFile(qt(ini)).writeGeneral(writeLoopSettings(1), u'.'), std::nullopt);
    EXPECT_EQ(readBytes(ini), second);
    // A kill between naming the file and renaming it may leave its name; the
    // next write removes it, as no living writer holds it.
    EXPECT_EQ(temporaryFiles(dir_), std::set<std::string>{});
}

TEST_F(KillWhileWriting, CoordinateExport)
{
    std::string track = "<kml><Placemark><LineString><coordinates>";
    for (int i = 0; i < 40000; ++i)
        track += std::to_string(8.5 + i * 1e-5) + "," + std::to_string(47.3 + i * 1e-5) + ",410 ";
    track += "</coordinates></LineString></Placemark><Placemark><LineString><coordinates>";
    for (int i = 0; i < 25000; ++i)
        track += std::to_string(9.5 + i * 1e-5) + "," + std::to_string(46.3 + i * 1e-5) + ",1200.5 ";
    track += "</coordinates></LineString></Placemark></kml>";
    const fs::path trackFile = dir_ / "ride.kml";
    writeBytes(trackFile, track);
    const fs::path out = dir_ / "ride.csv";
    const std::string old = "an export the user made before";
    writeBytes(out, old);

    const fs::path scratch = dir_ / "scratch" / "ride.csv";
    const auto oneWrite
        = timed([&] { ASSERT_EQ(vt::SaveCoordinatesCsv(qt(trackFile), 1, qt(scratch)), std::nullopt); });
    const std::string first = readBytes(scratch);
    ASSERT_EQ(vt::SaveCoordinatesCsv(qt(trackFile), 2, qt(scratch)), std::nullopt);
    const std::string second = readBytes(scratch);

    killRepeatedly({VT_WRITE_LOOP, "export", trackFile.string(), out.string()}, out,
        {{"old", old}, {"section 1", first}, {"section 2", second}}, oneWrite);

    EXPECT_EQ(vt::SaveCoordinatesCsv(qt(trackFile), 2, qt(out)), std::nullopt);
    EXPECT_EQ(readBytes(out), second);
    EXPECT_EQ(temporaryFiles(dir_), std::set<std::string>{});
}

// The shell command's export of a ride of 1,000,000 points (26 MB), ended by
// each signal a user or the system sends, at moments spread over the export.
TEST_F(KillWhileWriting, ExportEndedBySignals)
{
    std::string track = "<kml><Placemark><LineString><coordinates>";
    for (int i = 0; i < 1'000'000; ++i)
        track += "8.5" + std::to_string(100000 + i % 900000) + ",47.3" + std::to_string(100000 + i % 900000) + ",410.5 ";
    track += "</coordinates></LineString></Placemark></kml>";
    const fs::path trackFile = dir_ / "ride.kml";
    writeBytes(trackFile, track);
    track = {};
    const fs::path out = dir_ / "ride.csv";
    const std::vector<std::string> argv{VT_BINARY, "--export-csv", out.string(), trackFile.string()};
    const auto oneExport = timed([&] { ASSERT_EQ(runProgram(argv).exitCode, 0); });
    const std::string complete = readBytes(out);
    const std::string old = "an export the user made before";

    for (const int signal : {SIGKILL, SIGTERM, SIGINT, SIGHUP}) {
        for (const double at : {0.2, 0.5, 0.8, 0.95}) {
            SCOPED_TRACE("signal " + std::to_string(signal) + " at " + std::to_string(at));
            writeBytes(out, old);
            ChildProcess child(argv, {});
            std::this_thread::sleep_for(std::chrono::duration_cast<Clock::duration>(oneExport * at));
            child.signal(signal);
            const ChildProcess::Result result = child.wait();
            const std::string now = readBytes(out);
            EXPECT_TRUE(now == old || now == complete) << now.size() << " bytes";
            EXPECT_EQ(temporaryFiles(dir_), std::set<std::string>{});
            std::set<std::string> names;
            for (const auto& entry : fs::directory_iterator(dir_))
                names.insert(entry.path().filename().string());
            EXPECT_EQ(names, (std::set<std::string>{"ride.csv", "ride.kml", "scratch"}));
        }
    }
}

} // namespace
