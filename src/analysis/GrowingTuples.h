#pragma once
#include "GrowingText.h"
#include "TupleSplitter.h"

#include <optional>

namespace vt {

// Tuples of a text another thread is still writing: the usual ones as soon as
// they are written, the rest once the text is complete. Ends early when the
// writer gives the text up.
class GrowingTuples {
public:
    explicit GrowingTuples(GrowingText& text);

    bool next(TupleTexts& tuple);
    bool abandoned() const { return abandoned_; }

    // The text written so far and where splitting stands, once `wanted`
    // characters lie ahead or the text is complete; nothing once only the
    // whole text can tell how the rest splits, or the text was given up.
    struct Ahead {
        std::string_view text;
        std::size_t position = 0;
    };
    std::optional<Ahead> ahead(std::size_t wanted);
    void resumeAt(std::size_t pos) { splitter_.resumeAt(pos); }

private:
    bool waitFor(std::size_t length); // false when given up

    GrowingText& text_;
    TupleSplitter splitter_;
    std::size_t known_ = 0;
    bool finished_ = false;
    bool waitForEnd_ = false;
    bool abandoned_ = false;
};

} // namespace vt
