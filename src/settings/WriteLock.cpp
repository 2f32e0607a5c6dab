#include "WriteLock.h"

#include <QFile>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace vt {
namespace {

// A write takes milliseconds; a writer that holds the lock this long is stuck,
// and the window must not hang with it.
constexpr auto kLongestWait = std::chrono::seconds(10);
constexpr auto kRetry = std::chrono::milliseconds(5);

} // namespace

WriteLock::WriteLock(const QString& lockPath)
{
    // Read-only is enough for flock, so users who share the file share the lock;
    // never through a link, which could make a file anywhere.
    m_fd = ::open(QFile::encodeName(lockPath).constData(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (m_fd < 0) {
        m_error = errno;
        return;
    }
    const auto giveUp = std::chrono::steady_clock::now() + kLongestWait;
    while (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR) {
            m_error = errno;
            return;
        }
        if (std::chrono::steady_clock::now() >= giveUp) {
            m_error = EWOULDBLOCK;
            return;
        }
        std::this_thread::sleep_for(kRetry);
    }
}

WriteLock::~WriteLock()
{
    if (m_fd >= 0)
        ::close(m_fd); // also lets go of the lock
}

} // namespace vt
