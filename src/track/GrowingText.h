#pragma once
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string_view>

namespace vt {

// A text one thread writes while another reads the part already written. The
// storage is reserved once and never moves, so the reader's views stay valid.
class GrowingText {
public:
    explicit GrowingText(std::size_t capacity);

    // Writer side. A piece that does not fit gives the text up.
    void append(std::string_view piece);
    std::size_t written() const { return written_.load(std::memory_order_relaxed); }
    std::size_t capacity() const { return capacity_; }
    void finish(std::size_t length); // the text is complete, cut to length
    void abandon();                  // the text is not wanted: the reader stops

    // Reader side: waits until more than `known` characters are written
    // (SIZE_MAX: until the end), or the text is complete or given up.
    struct Snapshot {
        std::string_view text;
        bool finished = false;
        bool abandoned = false;
    };
    Snapshot waitBeyond(std::size_t known);
    const char* data() const { return storage_.get(); }

private:
    void wake();

    std::unique_ptr<char[]> storage_;
    std::size_t capacity_;
    std::atomic<std::size_t> written_{0};
    std::size_t woken_ = 0;   // writer only: the length the reader was last woken for
    bool givenUp_ = false;    // writer only
    std::mutex mutex_;
    std::condition_variable changed_;
    bool finished_ = false;   // the rest guarded by mutex_
    bool abandoned_ = false;
    std::size_t length_ = 0;
};

} // namespace vt
