#pragma once
#include "XmlEvents.h"

#include <functional>
#include <string>
#include <string_view>

namespace vt {

// Appends a piece of text with inner runs of blanks collapsed to one space and
// leading blanks dropped; a trailing space is left for the end of the part.
void appendNormalised(std::string& text, std::string_view piece);

// Joins the scanner's text pieces into the parts the readers take: blanks
// collapsed to one space and none at either end, a CDATA section unchanged.
// A part an XML error cut off keeps its complete tuples only. Empty parts are
// not handed on.
class TextParts {
public:
    explicit TextParts(std::function<void(std::string&& part)> receiver);

    void add(std::string_view piece, bool cdata);
    void end(bool cut);
    // A part begun is dropped, as after the scanner's restart.
    void clear();
    // Sends all of the scanner's text through this.
    void listenTo(XmlEvents& scanner);

private:
    std::function<void(std::string&&)> receiver_;
    std::string text_;
    bool cdata_ = false;
};

} // namespace vt
