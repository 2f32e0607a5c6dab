#pragma once
#include <QString>

namespace vt {

// A tool tip that shows text exactly as it is. Qt takes a tool tip that looks
// like markup for rich text, so a file named "<h1>Big <a href=...>" would
// show a heading and a link.
QString plainToolTip(const QString& text);

} // namespace vt
