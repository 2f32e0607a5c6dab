#pragma once
#include "PointColumns.h"

#include <string>
#include <string_view>

namespace vt {

// Where a reader hands the selected section while it is still reading it:
// as pieces of a coordinate text (KML), point by point as texts, or, where
// the sink keeps no texts, as numbers; one way for the whole section. Only
// one section is handed on.
class PointSink {
public:
    virtual ~PointSink() = default;

    // False when a section was begun already.
    virtual bool begin() = 0;
    // A piece of a text part, as the scanner gave it (appendNormalised).
    virtual void appendText(std::string_view piece) = 0;
    // One point, its values as the file spells them; an empty altitude is 0.
    virtual void appendPoint(std::string_view lon, std::string_view lat, std::string_view alt) = 0;
    // Whether the points' texts are wanted (for the table, the page, the
    // export): a reader of numbers makes them only then, and hands numbers
    // otherwise.
    virtual bool keepsTexts() const = 0;
    // Whether the points' columns (PointColumns) are wanted.
    virtual bool keepsColumns() const = 0;
    // The next points as numbers, in any number of batches.
    virtual void appendPoints(PointNumberColumns&& points) = 0;
    // The section is complete (cut: an XML error ended it, so only its
    // complete tuples count): its text, with no blank at either end (empty
    // for numbers). The reader keeps it where it is, as the sink may still
    // read it.
    virtual std::string finish(bool cut) = 0;
    // What was handed on is not the section captured after all.
    virtual void abandon() = 0;
};

} // namespace vt
