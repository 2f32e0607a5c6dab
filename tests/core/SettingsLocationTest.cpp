#include "ChildProcess.h"
#include "ProgramFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The rule is asked of a child process that file permissions bind, as they
// bind a user; root would be allowed to write into any folder.
TEST(SettingsLocation, BesideAWritablePortableCopyElseInTheUsersFolder)
{
    const struct {
        const char* name;
        const char* programFolder;  // the executable's, under the temporary folder
        const char* dataFolder;     // made as well; "" for none
        QFile::Permissions programFolderMode;
        bool beside;
    } cases[] = {
        {"portable copy", "copy", "", QFile::Permissions(0x7700), true},
        {"read-only portable copy", "copy", "", QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther, false},
        {"installed, writable bin", "prefix/bin", "prefix/share/velotrace", QFile::Permissions(0x7700), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir root;
        const QDir top(root.path());
        ASSERT_TRUE(top.mkpath(QLatin1String(c.programFolder)));
        if (*c.dataFolder)
            ASSERT_TRUE(top.mkpath(QLatin1String(c.dataFolder)));
        const QString program = top.filePath(QLatin1String(c.programFolder));
        ASSERT_TRUE(QFile::setPermissions(program, c.programFolderMode));
        const QString config = top.filePath(QStringLiteral("home/.config/Velotrace"));

        const ChildProcess::Result run = runProgram(
            {VT_SETTINGS_LOCATION, (program + "/velotrace").toStdString(), config.toStdString()},
            {.withoutPermissionOverride = true});
        QFile::setPermissions(program, QFile::Permissions(0x7700)); // so the folder can be removed
        ASSERT_TRUE(run.exited && run.exitCode == 0) << run.err;

        const QString expected = c.beside ? program + "/velotrace.ini" : config + "/velotrace.ini";
        EXPECT_EQ(QString::fromStdString(run.out).trimmed(), expected);
        // The user's folder is made only when it is used, so a first write there succeeds.
        EXPECT_EQ(QFileInfo(config).isDir(), !c.beside);
    }
}

TEST(ProgramFolders, BesideTheExecutableUnlessTheInstallLayoutIsThere)
{
    QTemporaryDir root;
    const QDir top(root.path());
    ASSERT_TRUE(top.mkpath(QStringLiteral("copy")));
    ASSERT_TRUE(top.mkpath(QStringLiteral("prefix/bin")));
    ASSERT_TRUE(top.mkpath(QStringLiteral("prefix/share/velotrace")));

    const vt::ProgramFolders copy(top.filePath(QStringLiteral("copy/velotrace")));
    EXPECT_FALSE(copy.installed());
    EXPECT_EQ(copy.dataFolder(), top.filePath(QStringLiteral("copy")));
    EXPECT_EQ(copy.moduleFolder(), top.filePath(QStringLiteral("copy")));

    const vt::ProgramFolders installed(top.filePath(QStringLiteral("prefix/bin/velotrace")));
    EXPECT_TRUE(installed.installed());
    EXPECT_EQ(installed.dataFolder(), top.filePath(QStringLiteral("prefix/share/velotrace")));
    EXPECT_TRUE(installed.moduleFolder().startsWith(top.filePath(QStringLiteral("prefix/lib"))))
        << installed.moduleFolder().toStdString();
}

} // namespace
