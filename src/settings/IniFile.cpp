#include "IniFile.h"

#include "FileReplace.h"
#include "WriteLock.h"

#include <QFile>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string_view>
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

struct Contents {
    enum class State { Read, Missing, Unreadable, Refused };
    State state = State::Missing;
    IniFile::Refusal refusal = IniFile::Refusal::None;
    int error = 0; // why it is Unreadable
    QByteArray bytes;
    std::string file; // what is read and replaced: the path, or the file a link inside its folder names
};

// The file a symbolic link names, when it lies in the link's folder or below;
// a link elsewhere (to /etc/shadow, say) is not followed.
std::optional<std::string> targetInItsFolder(const std::string& link)
{
    const std::filesystem::path parent = std::filesystem::path(link).parent_path();
    char target[PATH_MAX];
    char folder[PATH_MAX];
    if (!::realpath(link.c_str(), target) || !::realpath(parent.empty() ? "." : parent.c_str(), folder))
        return std::nullopt;
    const std::string inside = std::string(folder) == "/" ? "/" : std::string(folder) + '/';
    if (std::string_view(target).substr(0, inside.size()) != inside)
        return std::nullopt;
    return std::string(target);
}

Contents readContents(const QString& path)
{
    Contents contents;
    contents.file = QFile::encodeName(path).toStdString();
    struct stat link {};
    if (::lstat(contents.file.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        const auto target = targetInItsFolder(contents.file);
        if (!target) {
            contents.state = Contents::State::Refused;
            contents.refusal = IniFile::Refusal::LinkOutsideItsFolder;
            return contents;
        }
        contents.file = *target;
    }
    // Non-blocking: a pipe without a writer must not wait for one.
    const int fd = ::open(contents.file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        contents.state = errno == ENOENT ? Contents::State::Missing : Contents::State::Unreadable;
        contents.error = errno;
        return contents;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > IniFile::LargestFile) {
        ::close(fd);
        contents.state = Contents::State::Refused;
        contents.refusal = IniFile::Refusal::NotARegularSmallFile;
        return contents;
    }
    // One byte more than allowed tells a file that grew since.
    contents.bytes.resize(IniFile::LargestFile + 1);
    qsizetype got = 0;
    while (got < contents.bytes.size()) {
        const ssize_t n = ::read(fd, contents.bytes.data() + got, std::size_t(contents.bytes.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            contents.state = n == 0 ? Contents::State::Read : Contents::State::Unreadable;
            contents.error = errno;
            break;
        }
        got += n;
    }
    ::close(fd);
    if (got > IniFile::LargestFile) {
        contents.state = Contents::State::Refused;
        contents.refusal = IniFile::Refusal::NotARegularSmallFile;
    }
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

std::optional<QString> valueIn(const QByteArray& data, const QString& section, const QString& key)
{
    const QList<Line> lines = splitLines(data);
    const Location where = locate(data, lines, section, key);
    if (where.key < 0)
        return std::nullopt;
    const Line& line = lines[where.key];
    const QByteArrayView text = QByteArrayView(data).sliced(line.begin, line.end - line.begin);
    return QString::fromUtf8(text.sliced(text.indexOf('=') + 1).trimmed());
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
    return data ? valueIn(*data, section, key) : std::nullopt;
}

IniFile::Refusal IniFile::refusal() const
{
    return readContents(m_path).refusal;
}

int IniFile::readInteger(const QString& section, const QString& key, int defaultValue) const
{
    const auto text = readString(section, key);
    if (!text)
        return defaultValue;
    return parseIniInteger(*text).value_or(defaultValue);
}

IniFile::Text::Text(QByteArray bytes)
    : m_bytes(std::move(bytes))
{
}

std::optional<QString> IniFile::Text::readString(const QString& section, const QString& key) const
{
    return valueIn(m_bytes, section, key);
}

bool IniFile::Text::set(const QString& section, const QString& key, const QString& value)
{
    if (!fitsOnOneLine(section) || section.contains(u']') || !fitsOnOneLine(key) || !fitsOnOneLine(value)
        || key.contains(u'=') || key.trimmed().isEmpty() || value.toUtf8().size() > LongestValue)
        return false;
    setEntry(m_bytes, section, key, value);
    return true;
}

int IniFile::update(const std::function<bool(Text&)>& change) const
{
    const WriteLock lock(m_path + QStringLiteral(".lock"));
    if (lock.error())
        return lock.error() == EWOULDBLOCK ? kLockedByAnother : lock.error();
    Contents current = readContents(m_path);
    // Rewriting a file we cannot read, or do not read, would lose its other lines.
    if (current.state == Contents::State::Refused)
        return current.refusal == Refusal::LinkOutsideItsFolder ? kLinkOutsideItsFolder : kNotARegularSmallFile;
    if (current.state == Contents::State::Unreadable)
        return current.error;
    Text text(std::move(current.bytes));
    if (!change(text))
        return kTextNotHeld;
    // What the next start would not read is not written.
    if (text.bytes().size() > LargestFile)
        return kTooLarge;
    // Written beside, synced and renamed into place: a full disk or a crash keeps the old file.
    return replaceFileContents(current.file, std::string_view(text.bytes().constData(), std::size_t(text.bytes().size())));
}

bool IniFile::writeStrings(const QString& section, const QList<Entry>& entries) const
{
    m_lastFailure = update([&](Text& text) {
        for (const auto& [key, value] : entries)
            if (!text.set(section, key, value))
                return false;
        return true;
    });
    return m_lastFailure == 0;
}

QString IniFile::failureText(int code)
{
    switch (code) {
    case kTextNotHeld:
        return QStringLiteral("a value is longer than %1 bytes or holds a line end").arg(LongestValue);
    case kTooLarge:
        return QStringLiteral("it would grow beyond %1 bytes, more than the program reads").arg(LargestFile);
    case kNotARegularSmallFile:
        return QStringLiteral("it is not a regular file of at most 1 MiB");
    case kLinkOutsideItsFolder:
        return QStringLiteral("it is a link to a file outside its folder");
    case kLockedByAnother:
        return QStringLiteral("another window keeps it locked");
    default:
        return QString::fromStdString(replaceFailureText(code));
    }
}

} // namespace vt
