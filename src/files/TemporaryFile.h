#pragma once
#include <string>
#include <sys/types.h>

namespace vt {

// The new contents of a file while they are written, in the target's folder.
// Where the file system allows, the file has no name until it is complete, so a
// kill leaves nothing behind; elsewhere it has a short name of its own
// (.vt-XXXXXXXX.tmp), which SIGINT, SIGTERM and SIGHUP remove; it is also
// named for the moment before it replaces the target. Names are
// relative to the folder, so the temporary name never makes a path too long.
class TemporaryFile {
public:
    TemporaryFile() = default;
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // 0, or the errno that kept it from being made.
    int create(const std::string& folder, mode_t mode);
    int fd() const { return fd_; }
    // Renames the written file over `name` in the folder and closes it; 0 or an errno.
    int replace(const std::string& name);

private:
    int holdLock();
    int giveName();
    void dropName();
    void disarm();

    int folder_ = -1;
    int fd_ = -1;
    std::string name_; // empty while the file has none
    bool armed_ = false; // a signal removes name_
};

// Removes temporary files of the naming pattern above that a crash or a kill
// left behind: those no running writer holds locked, and any older than a day.
void sweepAbandonedTemporaries(const std::string& folder);

} // namespace vt
