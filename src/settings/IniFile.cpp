#include "IniFile.h"

#include "FileReplace.h"

#include <QFile>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vt {
namespace {

// One line of the file: its text [begin, end) and where the next line starts.
struct Line {
    qsizetype begin = 0;
    qsizetype end = 0;
    qsizetype next = 0;
};

QList<Line> splitLines(const QByteArray& data)
{
    QList<Line> lines;
    qsizetype begin = 0;
    while (begin < data.size()) {
        qsizetype newline = data.indexOf('\n', begin);
        const qsizetype next = newline < 0 ? data.size() : newline + 1;
        qsizetype end = newline < 0 ? data.size() : newline;
        if (end > begin && data[end - 1] == '\r')
            --end;
        lines.append({begin, end, next});
        begin = next;
    }
    return lines;
}

bool sameName(QByteArrayView written, const QString& name)
{
    return QString::fromUtf8(written.trimmed()).compare(name, Qt::CaseInsensitive) == 0;
}

// The name of a "[Name]" line, or nothing for any other line.
std::optional<QByteArrayView> sectionName(QByteArrayView text)
{
    text = text.trimmed();
    if (!text.startsWith('['))
        return std::nullopt;
    const qsizetype close = text.indexOf(']');
    if (close < 0)
        return std::nullopt;
    return text.sliced(1, close - 1);
}

// Position of the '=' of a "Key=Value" line, or -1 (blank lines, comments).
qsizetype equalsSign(QByteArrayView text)
{
    const QByteArrayView trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(';'))
        return -1;
    return text.indexOf('=');
}

// Where a key of a section is, or would go, in the file.
struct Location {
    qsizetype section = -1;   // line index of the first matching section
    qsizetype key = -1;       // line index of the first matching key in it
    qsizetype lastLine = -1;  // last non-blank line of that section
};

Location locate(const QByteArray& data, const QList<Line>& lines, const QString& section, const QString& key)
{
    Location where;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArrayView text = QByteArrayView(data).sliced(lines[i].begin, lines[i].end - lines[i].begin);
        if (const auto name = sectionName(text)) {
            if (where.section >= 0)
                break;
            if (sameName(*name, section))
                where.section = where.lastLine = i;
            continue;
        }
        if (where.section < 0 || text.trimmed().isEmpty())
            continue;
        where.lastLine = i;
        const qsizetype eq = equalsSign(text);
        if (where.key < 0 && eq >= 0 && sameName(text.first(eq), key))
            where.key = i;
    }
    return where;
}

// Only a regular file of at most this size is read as settings: a pipe, a
// device or a huge file would hold the window up or fill the memory.
constexpr qint64 kLargestFile = 1 << 20;

struct Contents {
    enum class State { Read, Missing, Unreadable, Refused };
    State state = State::Missing;
    QByteArray bytes;
};

Contents readContents(const QString& path)
{
    Contents contents;
    // Non-blocking: a pipe without a writer must not wait for one.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        contents.state = errno == ENOENT ? Contents::State::Missing : Contents::State::Unreadable;
        return contents;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > kLargestFile) {
        ::close(fd);
        contents.state = Contents::State::Refused;
        return contents;
    }
    // One byte more than allowed tells a file that grew since.
    contents.bytes.resize(kLargestFile + 1);
    qsizetype got = 0;
    while (got < contents.bytes.size()) {
        const ssize_t n = ::read(fd, contents.bytes.data() + got, std::size_t(contents.bytes.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            contents.state = n == 0 ? Contents::State::Read : Contents::State::Unreadable;
            break;
        }
        got += n;
    }
    ::close(fd);
    if (got > kLargestFile)
        contents.state = Contents::State::Refused;
    contents.bytes.truncate(contents.state == Contents::State::Read ? got : 0);
    return contents;
}

std::optional<QByteArray> readAll(const QString& path)
{
    Contents contents = readContents(path);
    if (contents.state != Contents::State::Read)
        return std::nullopt;
    return std::move(contents.bytes);
}

QByteArray lineEnd(const QByteArray& data)
{
    const qsizetype newline = data.indexOf('\n');
    if (newline > 0 && data[newline - 1] == '\r')
        return "\r\n";
    if (newline >= 0)
        return "\n";
#ifdef Q_OS_WIN
    return "\r\n";
#else
    return "\n";
#endif
}

// A name or value that would break the line structure cannot be stored.
bool fitsOnOneLine(const QString& text)
{
    return !text.contains(u'\n') && !text.contains(u'\r');
}

void setEntry(QByteArray& data, const QString& section, const QString& key, const QString& value)
{
    const QByteArray eol = lineEnd(data);
    const QList<Line> lines = splitLines(data);
    const Location where = locate(data, lines, section, key);
    const QByteArray entry = key.toUtf8() + '=' + value.toUtf8();
    if (where.key >= 0) {
        // Keep the key's spelling and the blanks after '='; replace the value.
        const Line& line = lines[where.key];
        qsizetype valueStart = data.indexOf('=', line.begin) + 1;
        while (valueStart < line.end && (data[valueStart] == ' ' || data[valueStart] == '\t'))
            ++valueStart;
        data.replace(valueStart, line.end - valueStart, value.toUtf8());
    } else if (where.section >= 0) {
        const Line& after = lines[where.lastLine];
        // A last line ended by a lone CR has no line end: the CR is part of it.
        const bool terminated = data[after.next - 1] == '\n';
        data.insert(after.next, terminated ? entry + eol : eol + entry + eol);
    } else {
        if (!data.isEmpty() && !data.endsWith('\n'))
            data += eol;
        data += '[' + section.toUtf8() + ']' + eol + entry + eol;
    }
}

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

} // namespace

std::optional<int> parseIniInteger(QStringView text)
{
    text = text.trimmed();
    const bool negative = text.startsWith(u'-');
    if (negative)
        text = text.sliced(1);
    int base = 10;
    if (text.size() > 2 && (text.startsWith(u"0x") || text.startsWith(u"0X"))) {
        base = 16;
        text = text.sliced(2);
    } else if (text.startsWith(u'$')) {
        base = 16;
        text = text.sliced(1);
    }
    if (text.isEmpty())
        return std::nullopt;
    quint64 magnitude = 0;
    for (const QChar c : text) {
        const int digit = hexDigit(c);
        if (digit < 0 || digit >= base)
            return std::nullopt;
        magnitude = magnitude * base + quint64(digit);
        if (magnitude > 0xFFFFFFFFu)
            return std::nullopt;
    }
    if (negative)
        return magnitude <= quint64(INT_MAX) + 1 ? std::optional<int>(int(-qint64(magnitude))) : std::nullopt;
    if (base == 16)
        return int(quint32(magnitude));
    return magnitude <= quint64(INT_MAX) ? std::optional<int>(int(magnitude)) : std::nullopt;
}

IniFile::IniFile(QString path)
    : m_path(std::move(path))
{
}

std::optional<QString> IniFile::readString(const QString& section, const QString& key) const
{
    const auto data = readAll(m_path);
    if (!data)
        return std::nullopt;
    const QList<Line> lines = splitLines(*data);
    const Location where = locate(*data, lines, section, key);
    if (where.key < 0)
        return std::nullopt;
    const Line& line = lines[where.key];
    const QByteArrayView text = QByteArrayView(*data).sliced(line.begin, line.end - line.begin);
    return QString::fromUtf8(text.sliced(text.indexOf('=') + 1).trimmed());
}

bool IniFile::isRefused() const
{
    return readContents(m_path).state == Contents::State::Refused;
}

int IniFile::readInteger(const QString& section, const QString& key, int defaultValue) const
{
    const auto text = readString(section, key);
    if (!text)
        return defaultValue;
    return parseIniInteger(*text).value_or(defaultValue);
}

bool IniFile::writeStrings(const QString& section, const QList<Entry>& entries) const
{
    if (!fitsOnOneLine(section) || section.contains(u']'))
        return false;
    for (const auto& [key, value] : entries)
        if (!fitsOnOneLine(key) || !fitsOnOneLine(value) || key.contains(u'=') || key.trimmed().isEmpty())
            return false;

    Contents current = readContents(m_path);
    // Rewriting a file we cannot read, or do not read, would lose its other lines.
    if (current.state != Contents::State::Read && current.state != Contents::State::Missing)
        return false;
    QByteArray data = std::move(current.bytes);
    for (const auto& [key, value] : entries)
        setEntry(data, section, key, value);

    // Written beside, synced and renamed into place: a full disk or a crash keeps the old file.
    return replaceFileContents(QFile::encodeName(m_path).toStdString(),
               std::string_view(data.constData(), std::size_t(data.size())))
        == 0;
}

} // namespace vt
