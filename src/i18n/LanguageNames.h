#pragma once
#include <QString>

namespace vt {

// The English name of a Windows language identifier as an English system
// shows it ("German", "English (United States)"), or the identifier in
// decimal when the table has no name for it.
QString languageName(int languageId);

// Whether the language is written from right to left (Arabic, Hebrew,
// Persian, Urdu, whatever the region).
bool isRightToLeft(int languageId);

} // namespace vt
