#pragma once
#include <QByteArray>
#include <QString>

namespace vt {

// File names are bytes, and not every name is UTF-8 (a Latin-1 "é" is the
// lone byte E9). Qt's own conversion turns such bytes into U+FFFD, and the
// file can no longer be opened. Here each byte that is not part of valid
// UTF-8 becomes the lone surrogate U+DC00 + byte, so fileNameBytes gives back
// exactly the bytes fileNameText was given; valid UTF-8 reads as usual.
QString fileNameText(QByteArrayView bytes);
QByteArray fileNameBytes(QStringView text);

} // namespace vt
