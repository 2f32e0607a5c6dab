#include "SettingsFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using vt::SettingsFile;

QStringList names(std::initializer_list<const char*> list)
{
    QStringList out;
    for (const char* name : list)
        out.append(QString::fromUtf8(name));
    return out;
}

TEST(RecentFiles, OpenedFileGoesToTheTopOnceAndTheListKeepsEight)
{
    const struct {
        const char* name;
        QStringList before;
        const char* opened;
        QStringList after;
    } cases[] = {
        {"empty list", {}, "/a.kml", names({"/a.kml"})},
        {"new file on top", names({"/a.kml", "/b.kml"}), "/c.kml", names({"/c.kml", "/a.kml", "/b.kml"})},
        {"known file moves up, not twice", names({"/a.kml", "/b.kml", "/c.kml"}), "/c.kml",
            names({"/c.kml", "/a.kml", "/b.kml"})},
        {"top file stays", names({"/a.kml", "/b.kml"}), "/a.kml", names({"/a.kml", "/b.kml"})},
        {"ninth drops the oldest", names({"/1", "/2", "/3", "/4", "/5", "/6", "/7", "/8"}), "/9",
            names({"/9", "/1", "/2", "/3", "/4", "/5", "/6", "/7"})},
        {"names differ by case", names({"/A.kml"}), "/a.kml", names({"/a.kml", "/A.kml"})},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vt::withRecentFile(c.before, QString::fromUtf8(c.opened)), c.after) << c.name;
}

TEST(RecentFiles, KeptInTheSettingsFileAcrossARestart)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("velotrace.ini"));
    const QStringList eight = names({"/r/1.kml", "/r/2 with blanks.gpx", "/r/ü=3.kml", "/r/4", "/r/5", "/r/6", "/r/7", "/r/8"});
    ASSERT_FALSE(SettingsFile(ini).writeRecentFiles(eight));
    EXPECT_EQ(SettingsFile(ini).readRecentFiles(), eight);

    // A shorter list leaves nothing of the longer one behind.
    ASSERT_FALSE(SettingsFile(ini).writeRecentFiles(names({"/r/2 with blanks.gpx"})));
    EXPECT_EQ(SettingsFile(ini).readRecentFiles(), names({"/r/2 with blanks.gpx"}));

    // Keys edited by hand: gaps are skipped, a ninth is not read, other sections are kept.
    QFile file(ini);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Lang]\nNumb=1031\n[recent]\nfile3=/c\nFile1=/a\nFile2=\nFile9=/i\n");
    file.close();
    EXPECT_EQ(SettingsFile(ini).readRecentFiles(), names({"/a", "/c"}));
    ASSERT_FALSE(SettingsFile(ini).writeRecentFiles(names({"/z"})));
    EXPECT_EQ(SettingsFile(ini).readLanguage(), 1031);
    EXPECT_EQ(SettingsFile(ini).readRecentFiles(), names({"/z"}));
}

TEST(RecentFiles, UnwritableFileIsReported)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("missing-folder/velotrace.ini"));
    const auto failure = SettingsFile(ini).writeRecentFiles(names({"/a"}));
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->startsWith(QStringLiteral("Unable to write to "))) << failure->toStdString();
}

} // namespace
