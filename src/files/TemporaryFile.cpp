/*
 * Writes new contents to a file with no name, or a random one, and moves it over the target in one
 * rename. create() opens the folder and the file and locks it, the owner writes through fd(), and
 * replace() names the file if need be, renames and closes it. A named file may hold the one
 * cleanup slot of the process, through which a signal handler removes it. The destructor removes a
 * name that was not renamed. The lock tells the sweep that a writer still runs.
 */
#include "TemporaryFile.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vt {
namespace {

constexpr const char kPrefix[] = ".vt-";
constexpr const char kSuffix[] = ".tmp";
constexpr std::size_t kNameLength = 4 + 8 + 4;

// Accepts the shape randomName() gives, such as .vt-0a1b2c3d.tmp: 4 + 8 + 4 = 16 characters, with
// hex digits at 4 to 11.
bool isOurName(const char* name)
{
    if (std::strlen(name) != kNameLength || std::strncmp(name, kPrefix, 4) != 0 || std::strcmp(name + 12, kSuffix) != 0)
        return false;
    for (int i = 4; i < 12; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(name[i])))
            return false;
    return true;
}

std::string randomName()
{
    static thread_local std::mt19937 random(std::random_device{}());
    char name[kNameLength + 1];
    std::snprintf(name, sizeof name, "%s%08x%s", kPrefix, unsigned(random()), kSuffix);
    return name;
}

// The one named temporary file a signal removes. A signal handler may only
// touch plain memory, so the name is copied into a fixed buffer.
constexpr int kCleanedSignals[] = {SIGINT, SIGTERM, SIGHUP};
std::atomic<bool> g_slotTaken{false};
volatile std::sig_atomic_t g_armed = 0;
int g_folder = -1;
char g_name[kNameLength + 1];
struct sigaction g_previous[3];
bool g_installed[3];

// The signal is blocked while its handler runs, so the raised one arrives on return, under the
// restored default action, and ends the process as usual.
extern "C" void removeAndDie(int signal)
{
    if (g_armed)
        ::unlinkat(g_folder, g_name, 0);
    for (int i = 0; i < 3; ++i)
        if (kCleanedSignals[i] == signal)
            ::sigaction(signal, &g_previous[i], nullptr);
    ::raise(signal);
}

// False when another file holds the slot: this one then goes without signal cleanup. Folder and
// name are filled in before g_armed is set, as the handler reads them once it is.
bool armCleanup(int folder, const std::string& name)
{
    if (g_slotTaken.exchange(true))
        return false;
    g_folder = folder;
    std::memcpy(g_name, name.c_str(), kNameLength + 1);
    g_armed = 1;
    for (int i = 0; i < 3; ++i) {
        struct sigaction current {};
        ::sigaction(kCleanedSignals[i], nullptr, &current);
        // An ignored or handled signal stays the program's business.
        g_installed[i] = current.sa_handler == SIG_DFL;
        if (!g_installed[i])
            continue;
        struct sigaction ours {};
        ours.sa_handler = &removeAndDie;
        sigemptyset(&ours.sa_mask);
        ::sigaction(kCleanedSignals[i], &ours, &g_previous[i]);
    }
    return true;
}

void disarmCleanup()
{
    for (int i = 0; i < 3; ++i)
        if (g_installed[i])
            ::sigaction(kCleanedSignals[i], &g_previous[i], nullptr);
    g_armed = 0;
    g_slotTaken.store(false);
}

} // namespace

TemporaryFile::~TemporaryFile()
{
    if (fd_ >= 0)
        ::close(fd_);
    // Must come before the folder is closed, as the name is removed relative to it.
    dropName();
    if (folder_ >= 0)
        ::close(folder_);
}

int TemporaryFile::create(const std::string& folder, mode_t mode)
{
    folder_ = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder_ < 0)
        return errno;
    fd_ = ::openat(folder_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (fd_ >= 0)
        return holdLock();
    // These errors can mean that the kernel or file system has no O_TMPFILE; any other, such as a
    // missing permission, ends the attempt.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
        return errno;
    // No unnamed files here: a name of our own from the start.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = randomName();
        // Armed before the file exists, so that a signal right after the open still finds the name
        // to remove.
        armed_ = armCleanup(folder_, name);
        fd_ = ::openat(folder_, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd_ >= 0) {
            name_ = name;
            return holdLock();
        }
        // Kept before disarm(), whose system calls may change errno.
        const int error = errno;
        disarm();
        if (error != EEXIST)
            return error;
    }
    return EEXIST;
}

// The lock lives as long as the process holds the file open, so a named file
// of ours that nobody holds was left by a writer that is gone.
int TemporaryFile::holdLock()
{
    return ::flock(fd_, LOCK_EX | LOCK_NB) == 0 ? 0 : errno;
}

int TemporaryFile::giveName()
{
    // linkat follows this link to the open file itself, which gives the unnamed file its first
    // name.
    const std::string self = "/proc/self/fd/" + std::to_string(fd_);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = randomName();
        armed_ = armCleanup(folder_, name);
        if (::linkat(AT_FDCWD, self.c_str(), folder_, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            name_ = name;
            return 0;
        }
        const int error = errno;
        disarm();
        if (error != EEXIST)
            return error;
    }
    return EEXIST;
}

void TemporaryFile::disarm()
{
    if (armed_)
        disarmCleanup();
    armed_ = false;
}

void TemporaryFile::dropName()
{
    if (name_.empty())
        return;
    ::unlinkat(folder_, name_.c_str(), 0);
    disarm();
    name_.clear();
}

int TemporaryFile::replace(const std::string& name)
{
    // Renamed while still open and locked: a sweep never takes it for a leftover.
    int error = name_.empty() ? giveName() : 0;
    if (error == 0 && ::renameat(folder_, name_.c_str(), folder_, name.c_str()) != 0)
        error = errno;
    if (::close(fd_) != 0 && error == 0)
        error = errno;
    fd_ = -1;
    // On failure name_ stays set, so that the destructor still removes the temporary file.
    if (error == 0) {
        disarm();
        name_.clear();
    }
    return error;
}

void sweepAbandonedTemporaries(const std::string& folder)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    const std::time_t dayAgo = std::time(nullptr) - 24 * 60 * 60;
    while (const dirent* entry = ::readdir(dir)) {
        if (!isOurName(entry->d_name))
            continue;
        // O_NOFOLLOW refuses a symbolic link of such a name, and O_NONBLOCK keeps a pipe from
        // holding up the sweep.
        const int fd = ::openat(::dirfd(dir), entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        struct stat info {};
        if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
            if (fd >= 0)
                ::close(fd);
            continue;
        }
        // Unlocked: its writer is gone. Old: left where locks are not kept.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 || info.st_mtime < dayAgo)
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
        ::close(fd);
    }
    ::closedir(dir);
}

} // namespace vt
