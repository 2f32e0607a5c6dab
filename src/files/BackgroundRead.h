#pragma once
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>

namespace vt {

// A regular file read on a thread of its own into room of its size, so that
// the caller can work on the bytes already in while the rest comes.
class BackgroundRead {
public:
    // Reads the first `size` bytes of the open file `fd`, which it closes;
    // std::system_error (and the file closed) when no thread can be had.
    BackgroundRead(int fd, std::size_t size);
    ~BackgroundRead();
    BackgroundRead(const BackgroundRead&) = delete;
    BackgroundRead& operator=(const BackgroundRead&) = delete;

    // The room: `size` bytes, of which the first ones ready() are read.
    std::string_view room() const { return {room_.get(), size_}; }
    // Waits until at least `n` bytes are in, or the read has stopped short of
    // them: the bytes in. Any thread may ask.
    std::size_t ready(std::size_t n);
    // Waits for the end: 0, or the errno of why the read stopped. `whole`:
    // the file held exactly `size` bytes.
    int finish(bool& whole);

private:
    void run(int fd);

    std::size_t size_;
    std::unique_ptr<char[]> room_;
    std::atomic<std::size_t> in_{0};
    std::mutex mutex_;
    std::condition_variable grown_;
    bool stopped_ = false; // the rest guarded by mutex_
    bool whole_ = false;
    int error_ = 0;
    std::thread reader_;
};

} // namespace vt
