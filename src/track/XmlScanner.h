#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vt {

// What went wrong while scanning; the events before the problem were delivered.
struct ScanProblem {
    // Refused: the document went beyond a limit that keeps the time bounded
    // (message says which); what came before is kept, as for NotWellFormed.
    enum class Kind { None, Unreadable, NotWellFormed, Refused };
    Kind kind = Kind::None;
    std::string message; // for the user, without the file name
    unsigned long line = 0;
    unsigned long column = 0;
    bool emptyDocument = false; // not one byte to read
    bool anyElement = false;    // an element had begun before the problem


    explicit operator bool() const { return kind != Kind::None; }
};

// A start tag as onElement sees it; valid only during the call.
struct XmlElement {
    std::string_view name;          // as written, prefix kept
    bool empty = false;             // an empty-element tag (<name/>): no text follows
    const char* const* attributes;  // name, value, name, value, ..., null

    // The attribute's value as written (references resolved); empty when missing.
    std::string_view attribute(std::string_view wanted) const;
};

// Streams an XML document through expat and reports, in document order, start
// tags (name as written, prefix kept) and text: a text part is everything up to
// the next markup, with its references resolved and its white space normalised;
// a CDATA section comes unchanged. Empty parts are not reported. A part that an
// XML error cuts off is reported with its complete tuples only (completeTuplesOf).
class XmlScanner {
public:
    // Start tags of elements that can hold text: an empty-element tag (<name/>)
    // is not one.
    std::function<void(std::string_view name)> onStartTag;
    std::function<void(std::string&& text)> onContent;
    // Optional, for readers that need the document's structure: every start
    // tag with its attributes, empty-element tags too, and every end of an
    // element (an empty-element tag's right after its start).
    std::function<void(const XmlElement& element)> onElement;
    std::function<void(std::string_view name)> onEndTag;
    // Optional: the text part being collected grew; text is the part so far,
    // normalised, without a blank at its end that may still be dropped. CDATA
    // is not reported.
    std::function<void(std::string_view text)> onTextGrowth;

    // Collects the next text part in this string, within its reserved room, so
    // the part's bytes stay in place while it grows and another thread can
    // read them as they come (onTextGrowth). The string leaves through
    // onContent, or through onRoomReturned before the part outgrows the room
    // or when the scan ends first.
    void collectNextTextIn(std::string&& room);
    std::function<void(std::string&& room)> onRoomReturned;
    // Room a text part gets at once when it outgrows 1 MB (the file's size is a
    // good guess), so a huge coordinate list is not copied each time it doubles.
    std::size_t largeTextRoom = 0;

    ScanProblem scanFile(const std::string& path);
    ScanProblem scanText(std::string_view document);

private:
    class Session;
    std::optional<std::string> nextRoom_;
};

} // namespace vt
