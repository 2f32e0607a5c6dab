/*
 * Opens without blocking on a writerless pipe, then clears O_NONBLOCK alone, keeping the other
 * status flags.
 */
#include "FileOpening.h"

#include <fcntl.h>

namespace vt {

int openWithoutWaiting(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd >= 0)
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

} // namespace vt
