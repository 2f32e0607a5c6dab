/*
 * Finds attributes by linear search, the first match winning, and turns an errno value into a
 * problem without line or column.
 */
#include "XmlEvents.h"

#include <cstring>

namespace vt {

std::string_view XmlElement::attribute(std::string_view wanted) const
{
    for (const XmlAttribute& a : attributes)
        if (a.name == wanted)
            return a.value;
    return {};
}

ScanProblem unreadableProblem(int error)
{
    ScanProblem problem;
    problem.kind = ScanProblem::Kind::Unreadable;
    problem.message = std::strerror(error);
    return problem;
}

} // namespace vt
