// The settings file as two windows share it, and the limits that keep it
// readable for the next start.
#include "IniFile.h"

#include "FileBytes.h"
#include "SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

using vt::SettingsFile;
using Settings = SettingsFile::CalculatorSettings;

std::string text(const std::optional<QString>& message) { return message ? message->toStdString() : "<written>"; }

class SharedSettings : public testing::Test {
protected:
    QTemporaryDir dir;
    QString ini = dir.filePath("velotrace.ini");
};

// Window A holds the file between its read and its replace while window B
// makes a whole write of its own: B's change must survive A's, whichever
// part of the file each writes. Without the lock B gets through at once and
// A's replace drops B's change; with it B waits its turn.
TEST_F(SharedSettings, TwoWritersThatInterleaveLoseNothing)
{
    Settings older;
    Settings changed;
    changed.weight = 80;
    const struct {
        const char* name;
        std::function<std::optional<QString>()> write; // window B's write
        std::function<bool()> kept;
    } cases[] = {
        {"B chooses a language", [&] { return SettingsFile(ini).writeLanguage(1031); },
            [&] { return SettingsFile(ini).readLanguage() == 1031; }},
        {"B closes with another weight", [&] { return SettingsFile(ini).writeGeneralChanges(older, changed, u'.'); },
            [&] { return SettingsFile(ini).readGeneral(u'.').weight == 80; }},
        {"B opens a file", [&] { return SettingsFile(ini).updateRecentFiles([](QStringList files) { return vt::withRecentFile(files, "/b.kml"); }); },
            [&] { return SettingsFile(ini).readRecentFiles().contains("/b.kml"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(ini);
        std::future<std::optional<QString>> b;
        const auto a = SettingsFile(ini).updateRecentFiles([&](QStringList files) {
            b = std::async(std::launch::async, c.write);
            b.wait_for(std::chrono::milliseconds(300)); // B's whole write, were it not held up
            return vt::withRecentFile(files, "/a.kml");
        });
        EXPECT_EQ(text(a), "<written>");
        EXPECT_EQ(text(b.get()), "<written>");
        EXPECT_TRUE(SettingsFile(ini).readRecentFiles().contains("/a.kml"));
        EXPECT_TRUE(c.kept());
    }
    EXPECT_TRUE(QFile::exists(ini + ".lock")); // stays for the next writer
}

// A writer stuck while holding the lock does not hold the window up for ever:
// the write gives up (after 10 s) with a message, and the file stays.
TEST_F(SharedSettings, AStuckWriterIsNotWaitedForForEver)
{
    writeBytes(ini, "[Lang]\nNumb=1049\n");
    const int stuck = ::open(QFile::encodeName(ini + ".lock").constData(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_EQ(::flock(stuck, LOCK_EX), 0);
    EXPECT_EQ(text(SettingsFile(ini).writeLanguage(1031)), "Unable to write to " + ini.toStdString() + ": another window keeps it locked");
    ::close(stuck);
    EXPECT_EQ(readBytes(ini), "[Lang]\nNumb=1049\n");
    EXPECT_EQ(text(SettingsFile(ini).writeLanguage(1031)), "<written>");
}

// Each window writes at close only what it changed since it read the file;
// what it did not change and the file holds stays as another window left it.
TEST_F(SharedSettings, AWindowWritesOnlyWhatItChanged)
{
    Settings read; // both windows start on a file without settings
    Settings a = read;
    a.age = 41;
    Settings b = read;
    b.weight = 72;
    b.res = 2.5;
    ASSERT_EQ(text(SettingsFile(ini).writeGeneralChanges(read, a, u'.')), "<written>");
    ASSERT_EQ(text(SettingsFile(ini).writeGeneralChanges(read, b, u'.')), "<written>");
    const Settings both = SettingsFile(ini).readGeneral(u'.');
    EXPECT_EQ(both.age, 41);
    EXPECT_EQ(both.weight, 72);
    EXPECT_EQ(both.res, 2.5);
    // A missing key is written whether changed or not, so the file lists them all.
    EXPECT_EQ(readBytes(ini), "[General]\nVO2Max=35\nWithVO2Max=0\nMen=0\nAge=41\nWeight=72\nHartRate=0\nHour=0\nMin=0\nRes=2.5\n");
}

// The program never writes a file that its next start would refuse to read.
TEST_F(SharedSettings, WritesStayWithinWhatIsRead)
{
    QByteArray full = "[Notes]\n";
    full += QByteArray(vt::IniFile::LargestFile - full.size() - 1, 'n') + '\n';
    ASSERT_EQ(full.size(), vt::IniFile::LargestFile);
    writeBytes(ini, full);
    const SettingsFile settings(ini);
    EXPECT_EQ(settings.refusal(), std::nullopt); // exactly 1 MiB is read
    EXPECT_EQ(text(settings.writeLanguage(1031)),
        "Unable to write to " + ini.toStdString() + ": it would grow beyond 1048576 bytes, more than the program reads");
    EXPECT_EQ(readBytes(ini), full);

    // A value over 4 KiB is not written; a name that long is left out of the recent list.
    QFile::remove(ini);
    const QString longName = '/' + QString(vt::IniFile::LongestValue, u'n');
    EXPECT_EQ(text(settings.writeMapProvider(longName)),
        "Unable to write to " + ini.toStdString() + ": a value is longer than 4096 bytes or holds a line end");
    EXPECT_FALSE(QFile::exists(ini));
    EXPECT_EQ(text(settings.writeRecentFiles({"/a.kml", longName, "/b.kml"})), "<written>");
    EXPECT_EQ(settings.readRecentFiles(), (QStringList{"/a.kml", "/b.kml"}));
}

// A settings file that is a link is followed only to a file in its own
// folder: one to a file elsewhere (a stand-in for /etc/shadow) is neither
// read nor written.
TEST_F(SharedSettings, ALinkIsFollowedOnlyWithinItsFolder)
{
    QTemporaryDir elsewhere;
    const QString outside = elsewhere.filePath("shadow");
    writeBytes(outside, "root:secret\n[Lang]\nNumb=1049\n");
    ASSERT_TRUE(QFile::link(outside, ini));
    const SettingsFile settings(ini);
    EXPECT_EQ(text(settings.refusal()), "The settings file " + ini.toStdString()
            + " is a link to a file outside its folder: the defaults are used, and the file is left as it is.");
    EXPECT_EQ(settings.readLanguage(), std::nullopt);
    EXPECT_EQ(text(settings.writeLanguage(1031)), "Unable to write to " + ini.toStdString() + ": it is a link to a file outside its folder");
    EXPECT_EQ(readBytes(outside), "root:secret\n[Lang]\nNumb=1049\n");

    QFile::remove(ini);
    QDir(dir.path()).mkdir("profiles");
    writeBytes(dir.filePath("profiles/home.ini"), "[Lang]\nNumb=1049\n");
    ASSERT_TRUE(QFile::link("profiles/home.ini", ini));
    EXPECT_EQ(settings.refusal(), std::nullopt);
    EXPECT_EQ(settings.readLanguage(), 1049);
    EXPECT_EQ(text(settings.writeLanguage(1031)), "<written>");
    EXPECT_TRUE(QFileInfo(ini).isSymLink());
    EXPECT_EQ(readBytes(dir.filePath("profiles/home.ini")), "[Lang]\nNumb=1031\n");
}

} // namespace
