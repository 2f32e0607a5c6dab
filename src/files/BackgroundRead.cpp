/*
 * Reads a file on a second thread while callers use the bytes already in. The reader raises the
 * count in_ after each piece and wakes the waiters. ready() waits on that count, finish() on
 * stopped_, which is set under the lock together with the result. The destructor joins the reader,
 * so it waits for the read to end.
 */
#include "BackgroundRead.h"

#include "FileOpening.h"
#include "HugePages.h"

#include <algorithm>
#include <cerrno>

#include <unistd.h>

namespace vt {
namespace {

// Small enough that the caller starts soon, large enough that waking it costs nothing.
constexpr std::size_t kStep = std::size_t(1) << 20;

} // namespace

BackgroundRead::BackgroundRead(int fd, std::size_t size)
    : size_(size)
    , room_(new char[size])
{
    adviseHugePages(room_.get(), size);
    try {
        reader_ = std::thread([this, fd] { run(fd); });
    } catch (...) {
        ::close(fd);
        throw;
    }
}

BackgroundRead::~BackgroundRead()
{
    reader_.join();
}

void BackgroundRead::run(int fd)
{
    std::size_t in = 0;
    long n = 0;
    while (in < size_) {
        n = readFully(fd, room_.get() + in, std::min(kStep, size_ - in));
        if (n <= 0)
            break;
        in += std::size_t(n);
        std::lock_guard lock(mutex_);
        // Pairs with the acquire in ready(): a caller that sees this count without the lock also
        // sees the bytes it covers.
        in_.store(in, std::memory_order_release);
        grown_.notify_all();
    }
    // Taken before close(), which may change errno.
    const int error = n < 0 ? errno : 0;
    char more;
    const bool whole = in == size_ && error == 0 && readFully(fd, &more, 1) == 0;
    ::close(fd);
    std::lock_guard lock(mutex_);
    stopped_ = true;
    whole_ = whole;
    error_ = error;
    grown_.notify_all();
}

std::size_t BackgroundRead::ready(std::size_t n)
{
    if (const std::size_t in = in_.load(std::memory_order_acquire); in >= n)
        return in;
    std::unique_lock lock(mutex_);
    grown_.wait(lock, [&] { return stopped_ || in_.load(std::memory_order_relaxed) >= n; });
    return in_.load(std::memory_order_relaxed);
}

int BackgroundRead::finish(bool& whole)
{
    std::unique_lock lock(mutex_);
    grown_.wait(lock, [&] { return stopped_; });
    whole = whole_;
    return error_;
}

} // namespace vt
