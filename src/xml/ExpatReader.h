#pragma once
#include "XmlEvents.h"

#include <string_view>

namespace vt {

// Streams a document through expat: any encoding expat knows, and
// Windows-1252; entities and the document type as expat reads them, with
// limits that keep the time bounded.
ScanProblem expatScanText(std::string_view document, const XmlEvents& events);
ScanProblem expatScanFile(int fd, const XmlEvents& events);

} // namespace vt
