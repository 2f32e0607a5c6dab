#pragma once
#include <string>
#include <string_view>

namespace vt {

// Where a reader hands the selected section while it is still reading it:
// as pieces of a coordinate text (KML) or point by point. Only one section
// is handed on.
class PointSink {
public:
    virtual ~PointSink() = default;

    // False when a section was begun already.
    virtual bool begin() = 0;
    // A piece of a text part, as the scanner gave it (appendNormalised).
    virtual void appendText(std::string_view piece) = 0;
    // One point, its values as the file spells them; an empty altitude is 0.
    virtual void appendPoint(std::string_view lon, std::string_view lat, std::string_view alt) = 0;
    // The section is complete (cut: an XML error ended it, so only its
    // complete tuples count): its text, with no blank at either end. The
    // reader keeps it where it is, as the sink may still read it.
    virtual std::string finish(bool cut) = 0;
    // What was handed on is not the section captured after all.
    virtual void abandon() = 0;
};

} // namespace vt
