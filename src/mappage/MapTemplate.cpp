/*
 * Loads the template and gives it one kind of line end, since assembleMapPage finds its places by
 * counting line feeds.
 */
#include "MapTemplate.h"

#include <QFile>

namespace vt {

MapTemplateError::MapTemplateError()
    : std::runtime_error("Cannot Find Resources")
{
}

// Read as a list of lines and joined again, so any line end becomes CR LF.
std::string LoadMapTemplate(const QString& resource)
{
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        throw MapTemplateError();
    const QByteArray bytes = file.readAll();
    // readAll returns what it got even when reading fails, so only this test keeps out a cut-off
    // template.
    if (file.error() != QFileDevice::NoError)
        throw MapTemplateError();

    std::string text;
    text.reserve(std::size_t(bytes.size()) + 2);
    bool lineOpen = false;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            // CR LF is one line end; a lone CR or LF counts as well.
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
            text += "\r\n";
            lineOpen = false;
        } else {
            text += c;
            lineOpen = true;
        }
    }
    // An empty file stays empty.
    if (lineOpen)
        text += "\r\n";
    return text;
}

} // namespace vt
