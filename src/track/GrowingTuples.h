#pragma once
#include "GrowingText.h"
#include "TupleSplitter.h"

namespace vt {

// Tuples of a text another thread is still writing: the usual ones as soon as
// they are written, the rest once the text is complete. Ends early when the
// writer gives the text up.
class GrowingTuples {
public:
    explicit GrowingTuples(GrowingText& text);

    bool next(TupleTexts& tuple);
    bool abandoned() const { return abandoned_; }

private:
    GrowingText& text_;
    TupleSplitter splitter_;
    std::size_t known_ = 0;
    bool finished_ = false;
    bool waitForEnd_ = false;
    bool abandoned_ = false;
};

} // namespace vt
