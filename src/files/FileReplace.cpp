#include "FileReplace.h"

#include "TemporaryFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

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

int writeDirectly(const std::string& path, bool pipe, std::string_view bytes)
{
    // Non-blocking open: a pipe nobody reads fails at once instead of hanging.
    const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return pipe && errno == ENXIO ? kPipeWithoutReader : errno;
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    int error = writeAll(fd, bytes);
    if (::close(fd) != 0 && error == 0)
        error = errno;
    return error;
}

std::string folderOf(const std::string& path)
{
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

// The names of a file's extended attributes, its ACL among them.
std::vector<std::string> attributeNames(const std::string& path, int fd)
{
    for (;;) {
        const ssize_t size = fd >= 0 ? ::flistxattr(fd, nullptr, 0) : ::llistxattr(path.c_str(), nullptr, 0);
        if (size <= 0)
            return {}; // none, or a file system without them
        std::vector<char> list(static_cast<std::size_t>(size));
        const ssize_t got = fd >= 0 ? ::flistxattr(fd, list.data(), list.size())
                                    : ::llistxattr(path.c_str(), list.data(), list.size());
        if (got < 0 && errno == ERANGE)
            continue; // it grew meanwhile
        std::vector<std::string> names;
        for (ssize_t at = 0; at < got; at += ssize_t(names.back().size()) + 1)
            names.emplace_back(list.data() + at);
        return names;
    }
}

std::optional<std::vector<char>> attributeValue(const std::string& path, int fd, const std::string& name)
{
    for (;;) {
        const ssize_t size = fd >= 0 ? ::fgetxattr(fd, name.c_str(), nullptr, 0) : ::lgetxattr(path.c_str(), name.c_str(), nullptr, 0);
        if (size < 0)
            return std::nullopt;
        std::vector<char> value(static_cast<std::size_t>(size));
        const ssize_t got = fd >= 0 ? ::fgetxattr(fd, name.c_str(), value.data(), value.size())
                                    : ::lgetxattr(path.c_str(), name.c_str(), value.data(), value.size());
        if (got < 0 && errno == ERANGE)
            continue; // it grew meanwhile
        if (got < 0)
            return std::nullopt;
        value.resize(std::size_t(got));
        return value;
    }
}

// The new file gets the old one's attributes, and loses any the folder's
// default ACL gave it that the old one did not have.
int copyAttributes(const std::string& path, int fd)
{
    const std::vector<std::string> old = attributeNames(path, -1);
    for (const std::string& name : attributeNames(path, fd))
        if (std::find(old.begin(), old.end(), name) == old.end() && ::fremovexattr(fd, name.c_str()) != 0)
            return kAttributesNotKept;
    for (const std::string& name : old) {
        const auto value = attributeValue(path, -1, name);
        // One the new file already has (a security label its folder gives) is
        // not set again: that could need a permission the user lacks.
        if (!value || (value != attributeValue(path, fd, name) && ::fsetxattr(fd, name.c_str(), value->data(), value->size(), 0) != 0))
            return kAttributesNotKept;
    }
    return 0;
}

// Owner and group first: a change of owner clears the set-ID bits, which the
// mode then brings back.
int keepWhatTheFileWas(const std::string& path, const struct stat& old, int fd)
{
    struct stat fresh {};
    if (::fstat(fd, &fresh) != 0)
        return errno;
    if ((fresh.st_uid != old.st_uid || fresh.st_gid != old.st_gid) && ::fchown(fd, old.st_uid, old.st_gid) != 0)
        return kOwnerNotKept;
    if (const int error = copyAttributes(path, fd))
        return error;
    return ::fchmod(fd, old.st_mode & 07777) == 0 ? 0 : errno;
}

} // namespace

std::string replaceFailureText(int code)
{
    switch (code) {
    case kReadOnly:
        return "it is read-only";
    case kOwnerNotKept:
        return "its owner and group cannot be kept: this user may not give them to a new file";
    case kAttributesNotKept:
        return "its access control list or extended attributes cannot be given to a new file";
    case kOtherHardLinks:
        return "it has other hard links, which a new file would split";
    case kPipeWithoutReader:
        return "it is a pipe that no program reads";
    default:
        return std::strerror(code);
    }
}

int replaceFileContents(const std::string& name, std::string_view bytes)
{
    const std::string path = resolveLinks(name);
    struct stat existing {};
    const bool exists = ::stat(path.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode))
        return EISDIR;
    if (exists && !S_ISREG(existing.st_mode))
        return writeDirectly(path, S_ISFIFO(existing.st_mode), bytes);
    // A file its owner made read-only is not replaced behind their back, not even by root.
    if (exists && ((existing.st_mode & 0222) == 0 || ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0))
        return kReadOnly;
    // Writing in place would keep the links, but a crash or a full disk would
    // then leave half a file: the links are worth a refusal, not that risk.
    if (exists && existing.st_nlink > 1)
        return kOtherHardLinks;

    const std::string folder = folderOf(path);
    TemporaryFile temporary;
    const mode_t mode = exists ? (existing.st_mode & 07777) : 0666;
    if (const int error = temporary.create(folder, mode))
        return error;
    int error = exists ? keepWhatTheFileWas(path, existing, temporary.fd()) : 0;
    if (error == 0)
        error = writeAll(temporary.fd(), bytes);
    if (error == 0 && ::fsync(temporary.fd()) != 0)
        error = errno;
    if (error == 0)
        error = temporary.replace(nameIn(path));
    if (error == 0)
        sweepAbandonedTemporaries(folder);
    return error;
}

} // namespace vt
