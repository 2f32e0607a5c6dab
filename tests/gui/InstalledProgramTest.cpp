#include "PlainToolTip.h"
#include "ProgramFolders.h"
#include "SettingsFile.h"
#include "TAboutBox.h"
#include "WindowTest.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

struct Finished {
    int exitCode = -1;
    QByteArray out, err;
};

Finished run(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        return {-1, {}, "did not finish"};
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput(),
        process.readAllStandardError()};
}

// The build, installed once into a temporary prefix as a user would install it.
class InstalledProgram : public WindowTest {
protected:
    static void SetUpTestSuite()
    {
        prefix = new QTemporaryDir;
        const Finished install = run(QStringLiteral(VT_CMAKE), {"--install", VT_BUILD_DIR, "--prefix", prefix->path()});
        installed = install.exitCode == 0;
        if (!installed)
            std::cerr << install.out.constData() << install.err.constData();
    }
    static void TearDownTestSuite()
    {
        delete prefix;
        prefix = nullptr;
    }
    void SetUp() override
    {
        WindowTest::SetUp();
        ASSERT_TRUE(installed) << "cmake --install failed";
    }

    static QString file(const QString& relative) { return QDir(prefix->path()).filePath(relative); }
    static QString executable() { return file(QStringLiteral("bin/velotrace")); }

    static inline QTemporaryDir* prefix = nullptr;
    static inline bool installed = false;
};

const QString appId = QStringLiteral("io.github.velotrace.Velotrace");

TEST_F(InstalledProgram, LaysOutItsFilesAndRunsFromThePrefix)
{
    const vt::ProgramFolders folders(executable());
    ASSERT_TRUE(folders.installed());
    EXPECT_EQ(folders.dataFolder(), file(QStringLiteral("share/velotrace")));
    for (const QString& path : {
             folders.moduleFolder() + "/libvelotrace-window.so",
             folders.dataFolder() + "/LangFiles/German.lng",
             folders.dataFolder() + "/LangFiles/Hebrew.lng",
             folders.dataFolder() + "/LangFiles/Russian.lng",
             folders.dataFolder() + "/Velotrace.html",
             file("share/applications/" + appId + ".desktop"),
             file("share/metainfo/" + appId + ".metainfo.xml"),
             file("share/mime/packages/velotrace.xml"),
             file("share/icons/hicolor/scalable/apps/" + appId + ".svg"),
             file("share/icons/hicolor/16x16/apps/" + appId + ".png"),
             file("share/icons/hicolor/256x256/apps/" + appId + ".png"),
             file("share/man/man1/velotrace.1.gz"),
         })
        EXPECT_TRUE(QFileInfo(path).isFile()) << path.toStdString();

    const Finished built = run(QStringLiteral(VT_BINARY), {"--summary", VT_SAMPLE_RIDE});
    const Finished summary = run(executable(), {"--summary", VT_SAMPLE_RIDE});
    EXPECT_EQ(summary.exitCode, 0) << summary.err.constData();
    EXPECT_EQ(summary.out, built.out);
    EXPECT_TRUE(summary.out.contains("Distance: 39.02Km")) << summary.out.constData();

    // Two files are bad usage of the window, told by the window module itself:
    // the executable found it in the prefix's library folder.
    const Finished window = run(executable(), {"a.kml", "b.kml"});
    EXPECT_EQ(window.exitCode, 64);
    // Qt may have a word of its own first, as the usage is told once it took its options.
    EXPECT_TRUE(window.err.endsWith("usage: velotrace [FILE]\n")) << window.err.constData();
}

TEST_F(InstalledProgram, DesktopEntryMetainfoAndMimeXmlPassTheirCheckers)
{
    const struct {
        const char* tool;
        QStringList arguments;
    } checks[] = {
        {VT_DESKTOP_FILE_VALIDATE, {file("share/applications/" + appId + ".desktop")}},
        {VT_APPSTREAMCLI, {"validate", "--no-net", file("share/metainfo/" + appId + ".metainfo.xml")}},
        {VT_XMLLINT, {"--noout", file("share/mime/packages/velotrace.xml")}},
    };
    for (const auto& check : checks) {
        const Finished result = run(QString::fromLocal8Bit(check.tool), check.arguments);
        EXPECT_EQ(result.exitCode, 0) << check.tool << '\n' << result.out.constData() << result.err.constData();
        EXPECT_FALSE(result.out.contains("error") || result.err.contains("error")) << result.out.constData();
    }

    QFile desktop(file("share/applications/" + appId + ".desktop"));
    ASSERT_TRUE(desktop.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList lines = QString::fromUtf8(desktop.readAll()).split(u'\n');
    // One file per started program: a second file opened from the file manager gets a window of its own.
    EXPECT_TRUE(lines.contains("Exec=velotrace %f"));
    EXPECT_TRUE(lines.contains("GenericName=Route viewer"));
    EXPECT_TRUE(lines.contains("Icon=" + appId));
    EXPECT_TRUE(lines.contains("Categories=Utility;Geography;Maps;"));
    EXPECT_TRUE(lines.contains("MimeType=application/vnd.google-earth.kml+xml;application/vnd.google-earth.kmz;"
                               "application/gpx+xml;application/vnd.garmin.tcx+xml;application/vnd.ant.fit;"));
}

// The system knows KML, KMZ and GPX already; TCX comes from the shipped XML,
// by its extension and by the root element of a file without one, and FIT by
// its extension and, where FITS images claim it too, by its header.
TEST_F(InstalledProgram, ShippedMimeXmlGivesTcxAndFitTheirTypes)
{
    QTemporaryDir data;
    const QDir packages(data.filePath(QStringLiteral("mime/packages")));
    ASSERT_TRUE(packages.mkpath(QStringLiteral(".")));
    ASSERT_TRUE(QFile::copy(file(QStringLiteral("share/mime/packages/velotrace.xml")), packages.filePath("velotrace.xml")));
    const Finished update = run(QStringLiteral(VT_UPDATE_MIME_DATABASE), {data.filePath(QStringLiteral("mime"))});
    ASSERT_EQ(update.exitCode, 0) << update.err.constData();

    QFile globs(data.filePath(QStringLiteral("mime/globs2")));
    ASSERT_TRUE(globs.open(QIODevice::ReadOnly));
    const QByteArray globbed = globs.readAll();
    EXPECT_TRUE(globbed.contains(":application/vnd.garmin.tcx+xml:*.tcx"));
    EXPECT_TRUE(globbed.contains("50:application/vnd.ant.fit:*.fit"));
    QFile magic(data.filePath(QStringLiteral("mime/magic")));
    ASSERT_TRUE(magic.open(QIODevice::ReadOnly));
    EXPECT_TRUE(magic.readAll().contains(QByteArrayLiteral("[60:application/vnd.ant.fit]\n>8=\0\4.FIT")));
    QFile roots(data.filePath(QStringLiteral("mime/XMLnamespaces")));
    ASSERT_TRUE(roots.open(QIODevice::ReadOnly));
    EXPECT_TRUE(roots.readAll().contains(
        "http://www.garmin.com/xmlschemas/TrainingCenterDatabase/v2 TrainingCenterDatabase application/vnd.garmin.tcx+xml"));
}

TEST_F(InstalledProgram, WindowFindsItsLanguagesAndGuide)
{
    window = std::make_unique<TForm1>(iniPath(), vt::ProgramFolders(executable()).dataFolder());
    TForm1& w = *window;
    QStringList languages;
    for (const QAction* item : w.Language1->actions())
        languages.append(item->text());
    EXPECT_EQ(languages.size(), 4) << languages.join(", ").toStdString();
    EXPECT_TRUE(languages.contains("Russian"));

    QString guide, settings;
    QTimer::singleShot(0, [&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<TAboutBox*>(top); box && box->isVisible()) {
                guide = box->guidePath();
                settings = box->Label3->toolTip();
                box->close();
            }
    });
    w.About1->trigger();
    EXPECT_EQ(guide, file(QStringLiteral("share/velotrace/Velotrace.html")));
    EXPECT_TRUE(QFileInfo(guide).isFile());
    EXPECT_EQ(settings, vt::plainToolTip(iniPath()));
}

// The licence is declared where packagers look: the metainfo and the
// machine-readable copyright file, which names each bundled script's licence.
TEST_F(InstalledProgram, DeclaresItsLicence)
{
    const auto read = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    EXPECT_TRUE(read(file("share/metainfo/" + appId + ".metainfo.xml")).contains("<project_license>GPL-3.0-or-later</project_license>"));
    const QString copyright = read(file("share/doc/velotrace/copyright"));
    EXPECT_TRUE(copyright.startsWith("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"));
    for (const char* part : {"Files: *\nCopyright: 2026 Velotrace Project <velotrace@example.org>\nLicense: GPL-3.0-or-later",
             "Files: web/node_modules/leaflet/*", "License: BSD-2-Clause", "Files: web/node_modules/google-maps-infobox/*",
             "License: MIT", "Files: web/node_modules/js-info-bubble/*", "License: Apache-2.0"})
        EXPECT_TRUE(copyright.contains(QLatin1String(part))) << part;
}

// Started as from the menu with a file, the installed window keeps its
// settings (here the file it opened) in the user's folder, not in bin/.
TEST_F(InstalledProgram, WindowKeepsItsSettingsInTheUsersFolder)
{
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(executable(), {VT_SAMPLE_RIDE});
    const QString ini = home.filePath(QStringLiteral("Velotrace/velotrace.ini"));
    QString recent;
    for (int waited = 0; waited < 600 && recent.isEmpty() && program.state() != QProcess::NotRunning; ++waited) {
        program.waitForFinished(100);
        recent = vt::SettingsFile(ini).readRecentFiles().value(0);
    }
    program.kill();
    program.waitForFinished();
    EXPECT_EQ(recent, QFileInfo(VT_SAMPLE_RIDE).absoluteFilePath()) << program.readAllStandardError().constData();
    EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("bin/velotrace.ini"))));
}

} // namespace
