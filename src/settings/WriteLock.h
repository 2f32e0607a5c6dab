#pragma once
#include <QString>

namespace vt {

// An advisory lock (flock) on a lock file beside a file, held while it lives,
// so that writers in other windows take their turns: each reads, changes and
// replaces the file while no other does. The lock file stays; removing it
// would let a writer lock a name that another has just replaced.
class WriteLock {
public:
    explicit WriteLock(const QString& lockPath);
    ~WriteLock();
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;

    // 0 while held, else the errno that kept it (EWOULDBLOCK when another
    // writer held it for longer than any write takes).
    int error() const { return m_error; }

private:
    int m_fd = -1;
    int m_error = 0;
};

} // namespace vt
