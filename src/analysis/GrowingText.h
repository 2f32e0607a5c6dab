#pragma once
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>

namespace vt {

// A text one thread writes while another reads the part already written. The
// writer collects it in a string whose room is reserved once (takeRoom), so
// the bytes never move while the reader looks at them.
class GrowingText {
public:
    explicit GrowingText(std::size_t capacity);

    // Writer side. The room can be taken once; a text shown from anywhere else
    // (the room was outgrown) gives the text up.
    std::string takeRoom();
    void show(std::string_view text); // the text so far; its bytes stay as they are
    void finish(std::size_t length);  // the text is complete, cut to length
    void abandon();                   // the text is not wanted: the reader stops
    bool anyShown() const { return written_.load(std::memory_order_relaxed) > 0; }
    // Whether the text was finished and is these very bytes, not a copy.
    bool finishedAs(std::string_view text);

    // Reader side: waits until more than `known` characters are written
    // (SIZE_MAX: until the end), or the text is complete or given up.
    struct Snapshot {
        std::string_view text;
        bool finished = false;
        bool abandoned = false;
    };
    Snapshot waitBeyond(std::size_t known);
    const char* data() const { return data_; }

private:
    void wake();

    std::string room_;
    const char* data_;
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
