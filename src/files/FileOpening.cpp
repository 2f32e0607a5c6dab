/*
 * Opens and reads files, pipes and devices with plain system calls. readFully() repeats
 * interrupted and short reads, so a count below the one asked for means the end of the input.
 * readWholeFile() relies on that: it reads piece after piece, sized by fstat for a regular file,
 * until one comes back short, fails or passes the limit.
 */
#include "FileOpening.h"

#include "HugePages.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace vt {

int openWithoutWaiting(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd >= 0)
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

long readFully(int fd, char* buffer, std::size_t size)
{
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd, buffer + got, size - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        got += std::size_t(n);
    }
    return long(got);
}

int readWholeFile(const std::string& path, std::string& bytes, std::size_t largest)
{
    const int fd = openWithoutWaiting(path);
    if (fd < 0)
        return errno;
    // A file's size is known, so it is read in one piece; a pipe as it comes.
    struct stat status;
    std::size_t expected = 0;
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode))
        expected = std::min(std::size_t(status.st_size), largest);
    // One more byte tells that the file did not grow.
    bytes.reserve(expected + 1);
    adviseHugePages(bytes.data(), bytes.capacity());
    int error = 0;
    for (;;) {
        const std::size_t had = bytes.size();
        // With 100000 bytes expected and none read, want is 100001; an unchanged file gives
        // 100000, fewer than asked, and one round is enough. Where no size is known, pieces are
        // 65536 bytes.
        const std::size_t want = std::max<std::size_t>(std::size_t(1) << 16, expected > had ? expected - had + 1 : 0);
        bytes.resize(had + want);
        const long n = readFully(fd, bytes.data() + had, want);
        bytes.resize(had + std::size_t(std::max(n, 0L)));
        if (n < 0)
            error = errno;
        else if (bytes.size() > largest)
            error = EFBIG;
        if (error != 0 || std::size_t(n) < want)
            break;
    }
    ::close(fd);
    return error;
}

} // namespace vt
