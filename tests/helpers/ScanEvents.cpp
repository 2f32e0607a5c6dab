#include "ScanEvents.h"

#include "TextParts.h"

#include <functional>

namespace vt::test {
namespace {

ScanEvents record(bool plainReader, const std::function<ScanProblem(XmlScanner&)>& scan)
{
    ScanEvents r;
    XmlScanner scanner;
    scanner.plainReader = plainReader;
    TextParts parts([&](std::string&& text) { r.events.push_back("'" + text + "'"); });
    parts.listenTo(scanner);
    scanner.onElement = [&](const XmlElement& e) {
        std::string line = "<" + std::string(e.name);
        for (const XmlAttribute& a : e.attributes)
            line += " " + std::string(a.name) + "=" + std::string(a.value);
        r.events.push_back(line + (e.empty ? "/" : ""));
    };
    scanner.onEndTag = [&](std::string_view name) { r.events.push_back("</" + std::string(name)); };
    r.problem = scan(scanner);
    r.gaveUp = scanner.gaveUp();
    return r;
}

} // namespace

ScanEvents scanEvents(std::string_view document, bool plainReader)
{
    return record(plainReader, [&](XmlScanner& s) { return s.scanText(document); });
}

ScanEvents scanFileEvents(const std::string& path, bool plainReader)
{
    return record(plainReader, [&](XmlScanner& s) { return s.scanFile(path); });
}

} // namespace vt::test
