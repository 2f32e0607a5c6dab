#include "ScanEvents.h"

#include "ExpatReader.h"
#include "FileOpening.h"
#include "PlainXml.h"
#include "TextParts.h"

#include <cerrno>
#include <unistd.h>

#include <functional>

namespace vt::test {
namespace {

ScanEvents record(const std::function<std::optional<ScanProblem>(const XmlEvents&)>& scan)
{
    ScanEvents r;
    XmlEvents scanner;
    TextParts parts([&](std::string&& text) { r.events.push_back("'" + text + "'"); });
    parts.listenTo(scanner);
    scanner.onElement = [&](const XmlElement& e) {
        std::string line = "<" + std::string(e.name);
        for (const XmlAttribute& a : e.attributes)
            line += " " + std::string(a.name) + "=" + std::string(a.value);
        r.events.push_back(line + (e.empty ? "/" : ""));
    };
    scanner.onEndTag = [&](std::string_view name) { r.events.push_back("</" + std::string(name)); };
    const std::optional<ScanProblem> problem = scan(scanner);
    r.gaveUp = !problem;
    r.problem = problem.value_or(ScanProblem{});
    return r;
}

} // namespace

ScanEvents scanEvents(std::string_view document, bool plainReader)
{
    return record([&](const XmlEvents& s) -> std::optional<ScanProblem> {
        return plainReader ? scanPlainText(document, s) : expatScanText(document, s);
    });
}

ScanEvents scanFileEvents(const std::string& path, bool plainReader)
{
    return record([&](const XmlEvents& s) -> std::optional<ScanProblem> {
        const int fd = openWithoutWaiting(path);
        if (fd < 0)
            return unreadableProblem(errno);
        const std::optional<ScanProblem> problem = plainReader ? scanPlainFile(fd, s) : expatScanFile(fd, s);
        ::close(fd);
        return problem;
    });
}

} // namespace vt::test
