#pragma once
#include "XmlEvents.h"

#include <string>
#include <string_view>

namespace vt {

// Reads a document with our own reader of plain documents (PlainXml.h) and,
// where that gives up, again from the start with expat (ExpatReader.h): both
// report the same events, so the handlers see one reading, save that
// onRestart may come first.
class XmlScanner : public XmlEvents {
public:
    // Everything reported so far is void: the document is read again from its
    // start. Handlers that keep state start afresh.
    std::function<void()> onRestart;

    ScanProblem scanFile(const std::string& path);
    ScanProblem scanText(std::string_view document);

private:
    void restart() const;
};

} // namespace vt
