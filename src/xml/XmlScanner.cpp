/*
 * Tries the plain reader first and falls back to expat for the whole document. Any problem object
 * returned, even of kind None, is final; only an empty optional leads to the second reading, with
 * onRestart called in between.
 */
#include "XmlScanner.h"

#include "ExpatReader.h"
#include "FileOpening.h"
#include "PlainXml.h"

#include <cerrno>

#include <unistd.h>

namespace vt {
namespace {

struct FileCloser {
    int fd;
    ~FileCloser() { ::close(fd); }
};

} // namespace

void XmlScanner::restart() const
{
    if (onRestart)
        onRestart();
}

ScanProblem XmlScanner::scanText(std::string_view document)
{
    if (std::optional<ScanProblem> problem = scanPlainText(document, *this))
        return *problem;
    restart();
    return expatScanText(document, *this);
}

ScanProblem XmlScanner::scanFile(const std::string& path)
{
    int fd = openWithoutWaiting(path);
    if (fd < 0)
        return unreadableProblem(errno);
    {
        // This block's end closes the first descriptor before the path is opened again.
        const FileCloser closer{fd};
        if (std::optional<ScanProblem> problem = scanPlainFile(fd, *this))
            return *problem;
    }
    restart();
    // Opened again rather than rewound: a device cannot be.
    fd = openWithoutWaiting(path);
    if (fd < 0)
        return unreadableProblem(errno);
    const FileCloser closer{fd};
    return expatScanFile(fd, *this);
}

} // namespace vt
