/*
 * Passes text from one writer thread to a reader through a buffer of fixed size. append copies the
 * bytes and then publishes the new length; waitBeyond sleeps until that length, finish or abandon
 * gives it something to return. Once the text is finished or given up, later appends do nothing.
 */
#include "GrowingText.h"

#include <algorithm>
#include <cstring>

namespace vt {
namespace {

// Waking the reader for every piece would cost more than the reading saves.
constexpr std::size_t kWakeStep = 1 << 16;

} // namespace

GrowingText::GrowingText(std::size_t capacity)
    : storage_(new char[std::max<std::size_t>(capacity, 1)])
    , capacity_(capacity)
{
}

void GrowingText::append(std::string_view piece)
{
    if (givenUp_)
        return;
    const std::size_t size = written_.load(std::memory_order_relaxed);
    // A subtraction, as size never exceeds capacity_ while a sum with a huge piece could wrap.
    if (piece.size() > capacity_ - size) {
        abandon();
        return;
    }
    std::memcpy(storage_.get() + size, piece.data(), piece.size());
    // Released after the copy, so a reader that acquires this length also sees the bytes below it.
    written_.store(size + piece.size(), std::memory_order_release);
    if (size + piece.size() - woken_ >= kWakeStep)
        wake();
}

void GrowingText::wake()
{
    // The lock keeps the notification from falling between the reader's test and its sleep.
    const std::lock_guard lock(mutex_);
    woken_ = written_.load(std::memory_order_relaxed);
    changed_.notify_all();
}

void GrowingText::finish(std::size_t length)
{
    if (givenUp_)
        return;
    givenUp_ = true;
    const std::lock_guard lock(mutex_);
    finished_ = true;
    length_ = std::min(length, written_.load(std::memory_order_relaxed));
    changed_.notify_all();
}

void GrowingText::abandon()
{
    givenUp_ = true;
    const std::lock_guard lock(mutex_);
    // A text already finished stays finished.
    if (!finished_)
        abandoned_ = true;
    changed_.notify_all();
}

GrowingText::Snapshot GrowingText::waitBeyond(std::size_t known)
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return finished_ || abandoned_ || written_.load(std::memory_order_acquire) > known; });
    if (finished_)
        return {{storage_.get(), length_}, true, false};
    return {{storage_.get(), written_.load(std::memory_order_acquire)}, false, abandoned_};
}

} // namespace vt
