/*
 * Passes a growing text from a writer thread to a reader without copying: the writer publishes a
 * length through an atomic, and the reader views that many bytes at a fixed address. The writer
 * takes the room, shows longer and longer prefixes, then finishes or abandons.
 */
#include "GrowingText.h"

#include "HugePages.h"

#include <algorithm>

namespace vt {
namespace {

// Waking the reader for every piece would cost more than the reading saves.
constexpr std::size_t kWakeStep = 1 << 16;

} // namespace

GrowingText::GrowingText(std::size_t capacity)
{
    room_.reserve(capacity);
    data_ = room_.data();
    adviseHugePages(room_.data(), room_.capacity());
}

std::string GrowingText::takeRoom()
{
    // Moving the string hands over its heap buffer, so data_ still points at the bytes the writer
    // fills.
    return std::move(room_);
}

void GrowingText::show(std::string_view text)
{
    if (givenUp_)
        return;
    if (text.data() != data_) {
        abandon();
        return;
    }
    written_.store(text.size(), std::memory_order_release);
    if (text.size() - woken_ >= kWakeStep)
        wake();
}

void GrowingText::wake()
{
    // Taking the lock keeps a reader from missing the wake-up between testing its condition and
    // going to sleep.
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
    // After finish this changes nothing for the reader, so a completed text still counts.
    if (!finished_)
        abandoned_ = true;
    changed_.notify_all();
}

bool GrowingText::finishedAs(std::string_view text)
{
    const std::lock_guard lock(mutex_);
    return finished_ && text.data() == data_ && text.size() == length_;
}

GrowingText::Snapshot GrowingText::waitBeyond(std::size_t known)
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return finished_ || abandoned_ || written_.load(std::memory_order_acquire) > known; });
    if (finished_)
        return {{data_, length_}, true, false};
    return {{data_, written_.load(std::memory_order_acquire)}, false, abandoned_};
}

} // namespace vt
