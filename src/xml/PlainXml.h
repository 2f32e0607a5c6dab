#pragma once
#include "XmlEvents.h"

#include <optional>
#include <string_view>

namespace vt {

// Our own reader of plain XML documents: UTF-8, no document type, no
// processing instruction but the declaration, names in ASCII. A track of many
// small elements reads several times faster than through expat. It reports to
// the scanner's handlers what expat would report, and gives up (nothing) on
// anything else and on every error: expat then reads the document again from
// the start and reports that.
std::optional<ScanProblem> scanPlainText(std::string_view document, const XmlEvents& events);
std::optional<ScanProblem> scanPlainFile(int fd, const XmlEvents& events);

} // namespace vt
