/*
 * Turns the bytes of a translation file into a language identifier and two tables, one for window
 * texts and one for constants. load limits the size and passes the bytes to parse, which decodes
 * them as a whole and then goes line by line. Lines it cannot use are skipped, while bad encoding
 * or an unusable identifier rejects the file.
 */
#include "LanguageFile.h"

#include <QFile>
#include <QStringDecoder>

namespace vt {
namespace {

QString unescaped(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\\' && i + 1 < text.size()) {
            const QChar next = text[i + 1];
            if (next == u'n' || next == u't' || next == u'\\') {
                // Both characters are consumed, so an escaped backslash followed by n stays a
                // backslash and an n. Other pairs, and a backslash at the end, are kept as
                // written.
                out += next == u'n' ? QChar(u'\n') : next == u't' ? QChar(u'\t') : next;
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

void keepFirst(QHash<QString, QString>& entries, const QString& key, const QString& value)
{
    if (!entries.contains(key))
        entries.insert(key, value);
}

// A decimal 16-bit language identifier, or 0.
int languageIdentifier(QStringView text)
{
    text = text.trimmed();
    // Five digits hold every 16-bit number and keep the sum below at most 99999, far from
    // overflow.
    if (text.isEmpty() || text.size() > 5)
        return 0;
    int id = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return 0;
        id = id * 10 + (c.unicode() - u'0');
    }
    return id <= 0xFFFF ? id : 0;
}

} // namespace

std::optional<LanguageFile> LanguageFile::load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxSize)
        return std::nullopt;
    // One byte more than allowed is asked for, so a file that yields more than its reported size
    // is still caught.
    const QByteArray bytes = file.read(MaxSize + 1);
    if (bytes.size() > MaxSize)
        return std::nullopt;
    return parse(bytes);
}

std::optional<LanguageFile> LanguageFile::parse(QByteArrayView bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    // Stateless makes a sequence cut off at the end an error instead of a wait for more bytes.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return std::nullopt;

    LanguageFile file;
    bool idSeen = false;
    for (QStringView line : QStringView(text).split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QStringView trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u';') || trimmed.startsWith(u'#'))
            continue;
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            continue;
        const QString key = line.first(eq).trimmed().toString();
        // Cut from the untrimmed line, which keeps the text's own blanks.
        const QStringView value = line.sliced(eq + 1);
        if (key.compare(QLatin1String("LANGID"), Qt::CaseInsensitive) == 0) {
            if (!idSeen)
                file.m_id = languageIdentifier(value);
            // Set even for an unusable value: the first LANGID line decides, and a later one
            // cannot repair it.
            idSeen = true;
        } else if (key.startsWith(u'@') && key.size() > 1) {
            keepFirst(file.m_constants, key.sliced(1), unescaped(value));
        } else if (!key.isEmpty()) {
            keepFirst(file.m_texts, key, unescaped(value));
        }
    }
    if (file.m_id == 0 || file.m_id == kBuiltInLanguage)
        return std::nullopt;
    return file;
}

} // namespace vt
