#include "CoordinateExport.h"

#include "FileReplace.h"
#include "Track.h"

#include <QFile>

#include <algorithm>
#include <cerrno>

namespace vt {

QString fileErrorText(int errorCode)
{
    switch (errorCode) {
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("File not found");
    case ENAMETOOLONG:
    case EINVAL:
        return QStringLiteral("Invalid filename");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("Too many open files");
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return QStringLiteral("File access denied");
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("Disk full");
    default:
        return QStringLiteral("I/O error %1").arg(errorCode);
    }
}

namespace {

// Every blank becomes a line end; a CDATA text keeps its own breaks and tabs.
std::string coordinateLines(std::string_view coordText)
{
    const auto blanks = std::size_t(std::count(coordText.begin(), coordText.end(), ' '));
    std::string lines;
    lines.reserve(coordText.size() + blanks);
    for (std::size_t start = 0;;) {
        const std::size_t blank = coordText.find(' ', start);
        lines.append(coordText.substr(start, blank - start));
        if (blank == std::string_view::npos)
            return lines;
        lines += "\r\n";
        start = blank + 1;
    }
}

} // namespace

std::optional<QString> SaveCoordinatesCsv(const QString& trackPath, int section, const QString& outPath)
{
    // A track of its own: the loaded one's rows point into its coordinate text.
    Track track;
    track.capture.FSection = section;
    const std::string path = QFile::encodeName(trackPath).toStdString();
    const ScanProblem problem = track.scan(path);
    if (problem.kind == ScanProblem::Kind::Unreadable)
        return QString::fromStdString(describeProblem(problem, path));
    if (int(track.capture.sections.size()) < section)
        return QStringLiteral("%1 holds no section %2").arg(trackPath).arg(section);
    if (track.capture.FCoordText.empty())
        return QStringLiteral("Section %1 of %2 holds no coordinates").arg(section).arg(trackPath);

    const int error = replaceFileContents(QFile::encodeName(outPath).toStdString(), coordinateLines(track.capture.FCoordText));
    if (error != 0)
        return fileErrorText(error);
    return std::nullopt;
}

} // namespace vt
