#pragma once
#include <QString>
#include <optional>

namespace vt {

// How a recently opened file's name is kept in the settings file, byte for
// byte. A name of UTF-8 without control characters, without blanks at its
// ends and not starting with '"' is written as it is, as every name of older
// files was. Any other is written in quotes, with \" and \\ for quote and
// backslash and \xHH for each byte outside printable ASCII; no name written
// by older versions started with a quote (they are absolute paths).
QString recentFileEntry(const QString& fileName);
QString recentFileName(const QString& entry);

} // namespace vt
