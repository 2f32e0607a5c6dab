#pragma once
#include "XmlEvents.h"

#include <string>
#include <string_view>
#include <vector>

namespace vt::test {

// Every event a scan reports, one line each: "<name a=v/" for a start tag
// (the slash when empty), "</name", and "'text'" for a whole text part, as
// the readers get it.
struct ScanEvents {
    std::vector<std::string> events;
    ScanProblem problem;
    bool gaveUp = false;
};

// With plainReader set, the plain reader alone (gaveUp when it does); else expat.
ScanEvents scanEvents(std::string_view document, bool plainReader);
ScanEvents scanFileEvents(const std::string& path, bool plainReader);

} // namespace vt::test
