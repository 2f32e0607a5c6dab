/*
 * Opens files for reading without waiting for a pipe's writer, and gathers short reads until the
 * buffer is full or the input ends.
 */
#include "FileOpening.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace vt {

int openWithoutWaiting(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    // With the flag left on, reading an empty pipe whose writer is still there would fail with
    // EAGAIN.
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

} // namespace vt
