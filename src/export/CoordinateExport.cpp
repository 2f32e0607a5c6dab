/*
 * Writes one section's coordinates from a track file to a text file and words what went wrong. The
 * track is scanned anew, its text is split into lines and these go to replaceFileContents. The
 * result carries either a failure, when nothing was exported, or at most a warning beside a
 * finished file. Both are sentences for the user, while systemError keeps the number behind a
 * failed write.
 */
#include "CoordinateExport.h"

#include "Blanks.h"

#include "FileReplace.h"
#include "Track.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <sys/stat.h>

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

// Finer than fileErrorText, which calls a read-only disk, a folder and a missing permission alike
// access denied. An unlisted code gets the system's own words here, not its number.
QString saveFailureReason(int errorCode)
{
    switch (errorCode) {
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("the folder does not exist");
    case ENAMETOOLONG:
        return QStringLiteral("the name is too long");
    case EACCES:
    case EPERM:
        return QStringLiteral("there is no permission to write there");
    case EROFS:
        return QStringLiteral("the disk is read-only");
    case EISDIR:
        return QStringLiteral("it is a folder");
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("the disk is full");
    default:
        return QString::fromLocal8Bit(std::strerror(errorCode));
    }
}

namespace {

// One tuple a line: the text splits at every run of blanks, also the line
// breaks and indentation a CDATA section brings, so no line is empty.
std::string coordinateLines(std::string_view coordText)
{
    std::string lines;
    // A single blank between tuples grows into a two-byte line break, hence the extra eighth:
    // 1,2,3 4,5,6 has 11 bytes, reserves 12 and fills 12. Shorter tuples may need more, which only
    // costs a reallocation.
    lines.reserve(coordText.size() + coordText.size() / 8);
    std::size_t at = 0;
    for (;;) {
        while (at < coordText.size() && isBlank(coordText[at]))
            ++at;
        if (at == coordText.size())
            return lines;
        std::size_t end = at;
        while (end < coordText.size() && !isBlank(coordText[end]))
            ++end;
        // The break goes before each tuple but the first, so the text ends without one.
        if (!lines.empty())
            lines += "\r\n";
        lines.append(coordText.substr(at, end - at));
        at = end;
    }
}

std::size_t lineCount(std::string_view lines)
{
    // The last line has no break after it, so two breaks mean three lines.
    return lines.empty() ? 0 : 1 + std::size_t(std::count(lines.begin(), lines.end(), '\n'));
}

// Through any link: writing the export over its own input would lose the ride.
bool sameFile(const std::string& a, const std::string& b)
{
    // Device and inode together identify a file, so hard links match as well. A target that does
    // not exist yet fails stat and counts as different.
    struct stat first {}, second {};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev
        && first.st_ino == second.st_ino;
}

} // namespace

CoordinateExportResult exportCoordinates(const std::string& trackPath, int section, const std::string& outPath)
{
    CoordinateExportResult result;
    if (sameFile(trackPath, outPath)) {
        result.failure = outPath + " is the track file itself";
        return result;
    }
    // A track of its own: the loaded one's rows point into its coordinate text.
    Track track;
    track.capture.FSection = section;
    const ScanProblem problem = track.scan(trackPath);
    if (problem.kind == ScanProblem::Kind::Unreadable)
        result.failure = describeProblem(problem, trackPath, 0);
    else if (int(track.capture.sections.size()) < section)
        result.failure = trackPath + " holds no section " + std::to_string(section);
    else if (track.capture.FCoordText.empty())
        result.failure = "Section " + std::to_string(section) + " of " + trackPath + " holds no coordinates";
    if (result.failure) {
        // Damage in the track file may be why the section or its coordinates are missing, so its
        // description replaces the message chosen above.
        if (problem)
            result.failure = describeProblem(problem, trackPath, 0);
        return result;
    }

    const std::string lines = coordinateLines(track.capture.FCoordText);
    result.systemError = replaceFileContents(outPath, lines);
    // Zero means written. Damage that still left coordinates becomes a warning with the number of
    // lines saved.
    if (result.systemError != 0)
        result.failure = fileErrorText(result.systemError).toStdString();
    else if (problem)
        result.warning = describeProblem(problem, trackPath, lineCount(lines));
    else if (const std::string skipped = describeSkipped(track.capture); !skipped.empty())
        result.warning = trackPath + ": " + skipped;
    return result;
}

std::optional<QString> SaveCoordinatesCsv(const QString& trackPath, int section, const QString& outPath)
{
    // The names are turned into the bytes the file system uses, as exportCoordinates expects them.
    const auto result = exportCoordinates(QFile::encodeName(trackPath).toStdString(), section,
        QFile::encodeName(outPath).toStdString());
    if (!result.failure)
        return std::nullopt;
    return QString::fromStdString(*result.failure);
}

} // namespace vt
