#include "PlainToolTip.h"

namespace vt {

QString plainToolTip(const QString& text)
{
    if (text.isEmpty())
        return text;
    // Escaped inside a paragraph that keeps blanks and line breaks as typed.
    return QStringLiteral("<p style=\"white-space:pre\">") + text.toHtmlEscaped() + QStringLiteral("</p>");
}

} // namespace vt
