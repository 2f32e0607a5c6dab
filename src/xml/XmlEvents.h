#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vt {

// What went wrong while scanning; the events before the problem were delivered.
struct ScanProblem {
    // Refused: the document went beyond a limit that keeps the time bounded
    // (message says which); what came before is kept, as for NotWellFormed.
    // Damaged: an archive's member failed its check (message says how); what
    // was unpacked before is read. FailedCheck: a checksum does not match
    // (message says which), yet the file was read as far as it makes sense.
    enum class Kind { None, Unreadable, NotWellFormed, Refused, Damaged, FailedCheck };
    Kind kind = Kind::None;
    std::string message; // for the user, without the file name
    unsigned long line = 0;
    unsigned long column = 0;
    bool emptyDocument = false; // not one byte to read
    bool anyElement = false;    // an element had begun before the problem
    std::optional<std::size_t> byte = std::nullopt; // where a binary file's problem is, in place of line and column

    explicit operator bool() const { return kind != Kind::None; }
};

// The problem of a file that cannot be read, errno given.
ScanProblem unreadableProblem(int error);

struct XmlAttribute {
    std::string_view name;
    std::string_view value; // references resolved, blanks read as spaces
};

// A start tag as onElement sees it; valid only during the call.
struct XmlElement {
    std::string_view name;  // as written, prefix kept
    bool empty = false;     // an empty-element tag (<name/>): no text follows
    std::span<const XmlAttribute> attributes;

    // The attribute's value; empty when missing.
    std::string_view attribute(std::string_view wanted) const;
};

// What a reading of an XML document reports, in document order: start tags
// (name as written, prefix kept), their ends, and the text between markup in
// pieces: references resolved, every byte in UTF-8, line ends read as LF and
// other blanks as they stand (TextParts joins and normalises them). Markup, or
// an error, ends a text part; a CDATA section is a part of its own.
// The bytes of the document after the place where a handler is asked, for a
// handler that reads a run of elements itself (XmlEvents::onRun).
class FollowingBytes {
public:
    virtual ~FollowingBytes() = default;
    virtual std::size_t size() const = 0;
    // Copies [offset, offset + n) to `to`, from any thread; false when they
    // cannot be read (n within size()).
    virtual bool copy(std::size_t offset, std::size_t n, char* to) const = 0;
};

// What such a handler read: the bytes, and the line ends among them.
struct RunRead {
    std::size_t bytes = 0;
    std::size_t lineEnds = 0;
};

struct XmlEvents {
    // Start tags of elements that can hold text: an empty-element tag (<name/>)
    // is not one.
    std::function<void(std::string_view name)> onStartTag;
    // Optional, for readers that need the document's structure: every start
    // tag with its attributes, empty-element tags too, and every end of an
    // element (an empty-element tag's right after its start).
    std::function<void(const XmlElement& element)> onElement;
    std::function<void(std::string_view name)> onEndTag;
    // A piece of a text part; cdata: it stands in a CDATA section.
    std::function<void(std::string_view piece, bool cdata)> onText;
    // The text part that had pieces is over; cut: an XML error ended it.
    std::function<void(bool cut)> onTextEnd;
    // Optional, and asked by our own reader only (expat reads every byte
    // itself): right after a tag, the handler may read the elements that
    // follow from their bytes. What it reads must be whole elements, in the
    // plain form that reader reads as well, and the handler takes them as if
    // their events had come; the reading goes on after them.
    std::function<RunRead(const FollowingBytes& bytes)> onRun;

    // During a handler: the line the reported tag stands on, counted only
    // when asked.
    unsigned long line() const { return lineOf ? lineOf(reader) : 0; }
    // Set by the reader that reports here.
    mutable unsigned long (*lineOf)(const void* reader) = nullptr;
    mutable const void* reader = nullptr;
};

} // namespace vt
