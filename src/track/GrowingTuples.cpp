/*
 * Pulls tuples from the splitter and waits for more text whenever it runs short. After an unusual
 * tuple it waits for the whole text, and from then on the splitter's full next reads the rest.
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
            waitForEnd_ = true;
            break;
        }
        // No length exceeds SIZE_MAX, so only finish or abandon ends that wait.
        const GrowingText::Snapshot s = text_.waitBeyond(waitForEnd_ ? SIZE_MAX : known_);
        if (s.abandoned) {
            abandoned_ = true;
            return false;
        }
        known_ = s.text.size();
        finished_ = s.finished;
        splitter_.extend(s.text);
    }
}

} // namespace vt
