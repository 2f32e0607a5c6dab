/*
 * Splits tuples from a GrowingText by asking the splitter for usual ones and, when it runs short,
 * blocking for a longer snapshot. Once the text is finished, the splitter's next takes over. A
 * caller may instead look ahead, split the text itself and resume at a later position.
 */
#include "GrowingTuples.h"

#include <cstdint>

namespace vt {

GrowingTuples::GrowingTuples(GrowingText& text)
    : text_(text)
    , splitter_({})
{
}

bool GrowingTuples::next(TupleTexts& tuple)
{
    for (;;) {
        if (finished_)
            return splitter_.next(tuple);
        switch (splitter_.nextUsual(tuple)) {
        case TupleSplitter::Step::Tuple:
            return true;
        case TupleSplitter::Step::NeedMore:
            break;
        case TupleSplitter::Step::Unusual:
            // Stays set, so ahead gives nothing from here on and the remaining tuples come through
            // next.
            waitForEnd_ = true;
            break;
        }
        if (!waitFor(waitForEnd_ ? SIZE_MAX : known_ + 1))
            return false;
    }
}

std::optional<GrowingTuples::Ahead> GrowingTuples::ahead(std::size_t wanted)
{
    const std::size_t target = splitter_.position() + wanted;
    while (!finished_ && !waitForEnd_ && known_ < target)
        if (!waitFor(target))
            return std::nullopt;
    if (waitForEnd_)
        return std::nullopt;
    return Ahead{splitter_.text(), splitter_.position()};
}

// Waits until `length` characters are written, the text is complete or it was
// given up (SIZE_MAX: until the end); a wake-up may come before.
bool GrowingTuples::waitFor(std::size_t length)
{
    // waitBeyond wants strictly more than its argument: to wait for 150 characters it is given
    // 149.
    const GrowingText::Snapshot s = text_.waitBeyond(length - 1);
    if (s.abandoned) {
        abandoned_ = true;
        return false;
    }
    known_ = s.text.size();
    finished_ = s.finished;
    splitter_.extend(s.text);
    return true;
}

} // namespace vt
