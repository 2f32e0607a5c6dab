/*
 * Converts a file name to the text of one settings value and back. The writer picks the plain or
 * the quoted form, and the reader tells them apart by the quotes at both ends, so both must change
 * together.
 */
#include "RecentFileEntry.h"

#include "FileNameText.h"

namespace vt {
namespace {

bool writtenAsItIs(const QByteArray& bytes)
{
    // Blanks at the ends would be lost when the value is read, and a leading quote would look like
    // the quoted form. An empty name is quoted too, since an empty value stands for no entry.
    if (bytes.isEmpty() || bytes.startsWith('"') || bytes.front() == ' ' || bytes.front() == '\t' || bytes.back() == ' '
        || bytes.back() == '\t')
        return false;
    for (const char c : bytes)
        if (uchar(c) < 0x20 || c == 0x7F)
            return false;
    return fileNameText(bytes) == QString::fromUtf8(bytes); // no byte of it is escaped
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

QString recentFileEntry(const QString& fileName)
{
    const QByteArray bytes = fileNameBytes(fileName);
    if (writtenAsItIs(bytes))
        return fileName;
    QString entry = QStringLiteral("\"");
    for (const char c : bytes) {
        // A byte 0xE9 becomes \xe9.
        if (c == '"' || c == '\\')
            entry += u'\\' + QChar(c);
        else if (uchar(c) >= 0x20 && uchar(c) < 0x7F)
            entry += QChar(c);
        else
            entry += QStringLiteral("\\x%1").arg(uint(uchar(c)), 2, 16, QChar(u'0'));
    }
    return entry + u'"';
}

QString recentFileName(const QString& entry)
{
    if (entry.size() < 2 || !entry.startsWith(u'"') || !entry.endsWith(u'"'))
        return entry;
    const QByteArray quoted = entry.sliced(1, entry.size() - 2).toUtf8();
    QByteArray bytes;
    for (qsizetype i = 0; i < quoted.size(); ++i) {
        // A lone backslash at the end has nothing to escape and stays.
        if (quoted[i] != '\\' || i + 1 == quoted.size()) {
            bytes += quoted[i];
        } else if (quoted[i + 1] == 'x' && i + 3 < quoted.size() && hexValue(quoted[i + 2]) >= 0 && hexValue(quoted[i + 3]) >= 0) {
            // For \xe9 this gives 14 * 16 + 9 = 233.
            bytes += char(hexValue(quoted[i + 2]) * 16 + hexValue(quoted[i + 3]));
            i += 3;
        } else {
            bytes += quoted[++i];
        }
    }
    return fileNameText(bytes);
}

} // namespace vt
