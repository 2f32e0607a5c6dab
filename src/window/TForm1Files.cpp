// The open file in the title and the recently opened files.
#include "TForm1.h"

#include "RecentFilesMenu.h"

#include <QFileInfo>

// An empty name gives the bare program text. Otherwise only the last path component goes in front,
// so "/rides/a.kml" gives a title starting with "a.kml - ".
QString TForm1::caption(const QString& fileName)
{
    const QString program = QStringLiteral("Velotrace   https://velotrace.example.org/");
    if (fileName.isEmpty())
        return program;
    return QFileInfo(fileName).fileName() + QStringLiteral(" - ") + program;
}

void TForm1::createRecentFiles()
{
    // Files1 and N4 come from buildMenus, so buildLayout must have run.
    FRecentFiles = new vt::RecentFilesMenu(Files1, N4, FIniPath, [this](const QString& path) { openTrackFile(path); });
}

void TForm1::rememberOpenedFile(const QString& fileName)
{
    // An absolute path stays valid when the working directory changes.
    FRecentFiles->add(QFileInfo(fileName).absoluteFilePath());
}
