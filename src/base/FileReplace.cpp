/*
 * Swaps in new contents by one of two routes. replaceFileContents first follows links to the real
 * file, then looks at what is there: a folder is refused, a device or pipe goes to writeDirectly,
 * and the rest goes to a temporary file that takes over the name only once its bytes are flushed.
 * Failures travel back as errno values, the first one winning.
 */
#include "FileReplace.h"

#include "TemporaryFile.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace vt {
namespace {

int writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        // A write may take only part of the bytes; the loop goes on with the rest.
        bytes.remove_prefix(std::size_t(n));
    }
    return 0;
}

// The file the name stands for, through any symbolic links.
std::string resolveLinks(const std::string& path)
{
    std::error_code ec;
    if (!std::filesystem::is_symlink(path, ec))
        return path;
    const auto target = std::filesystem::weakly_canonical(path, ec);
    return ec ? path : target.string();
}

int writeDirectly(const std::string& path, std::string_view bytes)
{
    // Non-blocking open: a pipe nobody reads fails at once instead of hanging.
    const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return errno;
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    int error = writeAll(fd, bytes);
    // Closing can report a late write error, which must not hide an earlier one.
    if (::close(fd) != 0 && error == 0)
        error = errno;
    return error;
}

std::string folderOf(const std::string& path)
{
    // "/a" lies in "/", and a bare "a" in ".".
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameIn(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

int replaceFileContents(const std::string& name, std::string_view bytes)
{
    const std::string path = resolveLinks(name);
    struct stat existing {};
    const bool exists = ::stat(path.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode))
        return EISDIR;
    if (exists && !S_ISREG(existing.st_mode))
        return writeDirectly(path, bytes);
    // A file its owner made read-only is not replaced behind their back.
    if (exists && ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0)
        return errno;

    const std::string folder = folderOf(path);
    TemporaryFile temporary;
    const mode_t mode = exists ? (existing.st_mode & 07777) : 0666;
    if (const int error = temporary.create(folder, mode))
        return error;
    if (exists)
        ::fchmod(temporary.fd(), mode); // the umask may have narrowed it
    int error = writeAll(temporary.fd(), bytes);
    // Flushed before the rename: otherwise a crash could leave the name pointing at a file whose
    // data never reached the disk.
    if (error == 0 && ::fsync(temporary.fd()) != 0)
        error = errno;
    if (error == 0)
        error = temporary.replace(nameIn(path));
    // Cleaning up waits for success, and its outcome does not change the result.
    if (error == 0)
        sweepAbandonedTemporaries(folder);
    return error;
}

} // namespace vt
