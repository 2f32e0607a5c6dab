/*
 * Maps the program's settings to sections and keys of one INI file. Reads fetch a single value and
 * replace a missing or unusable one by a default or an empty result. Writes turn values into text
 * first and hand them to IniFile, either as a fixed set of entries or as a change made under its
 * lock, and its failure code then becomes the message for the user. The number formatting here is
 * tied to the reading: both must be given the same decimal separator.
 */
#include "SettingsFile.h"

#include "NumberRule.h"
#include "ProgramFolders.h"
#include "RecentFileEntry.h"

#include <QDir>
#include <QFileInfo>
#include <charconv>
#include <climits>
#include <cmath>

namespace vt {
namespace {

const QString General = QStringLiteral("General");
const QString Lang = QStringLiteral("Lang");
const QString Map = QStringLiteral("Map");
const QString MapFiles = QStringLiteral("MapFiles");
const QString Recent = QStringLiteral("Recent");
const QString Export = QStringLiteral("Export");

// Keys count from one: index 0 is File1. The map files use the same key names in their own
// section.
QString recentKey(int index)
{
    return QStringLiteral("File%1").arg(index + 1);
}

// The reader is passed in, so the same code serves a plain read of the file and the text held
// during an update. Empty entries are skipped, not kept as gaps: with File1 and File3 filled, the
// list has two names.
template <typename Read>
QStringList recentFilesIn(const Read& read)
{
    QStringList files;
    for (int i = 0; i < SettingsFile::MaxRecentFiles; ++i)
        if (const auto entry = read(Recent, recentKey(i)); entry && !entry->isEmpty())
            files.append(recentFileName(*entry));
    return files;
}

// The texts of the General keys, in the order they are written.
QList<IniFile::Entry> generalEntries(const SettingsFile::CalculatorSettings& s, QChar decimalSeparator)
{
    return {
        {QStringLiteral("VO2Max"), QString::number(s.vo2Max)},
        {QStringLiteral("WithVO2Max"), QString::number(s.withVo2Max ? 1 : 0)},
        {QStringLiteral("Men"), QString::number(s.men)},
        {QStringLiteral("Age"), QString::number(s.age)},
        {QStringLiteral("Weight"), QString::number(s.weight)},
        {QStringLiteral("HartRate"), QString::number(s.hartRate)},
        {QStringLiteral("Hour"), QString::number(s.hour)},
        {QStringLiteral("Min"), QString::number(s.min)},
        {QStringLiteral("Res"), formatGeneralFloat(s.res, decimalSeparator)},
    };
}

} // namespace

int roundHalfEvenToInt(double value)
{
    // NaN has no integer value, and it would pass both range checks below, since every comparison
    // with it is false.
    if (std::isnan(value))
        return 0;
    const double rounded = std::nearbyint(value); // the default rounding mode is to nearest, ties to even
    // The limits are tested before the cast because converting a double outside the int range is
    // undefined.
    if (rounded >= double(INT_MAX))
        return INT_MAX;
    if (rounded <= double(INT_MIN))
        return INT_MIN;
    return int(rounded);
}

QString formatGeneralFloat(double value, QChar decimalSeparator)
{
    // Infinities and NaN have no digits and exponent for the steps below to take apart.
    if (!std::isfinite(value))
        return QString::number(value);
    // Also catches negative zero, which would otherwise be written with a minus.
    if (value == 0)
        return QStringLiteral("0");
    char buffer[32];
    // One digit before the point and 14 after make 15 significant digits. The longest result, with
    // a three-digit exponent, has 21 characters and fits the buffer. to_chars ignores the locale,
    // so the point is always '.' here.
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific, 14).ptr;
    QString digits;
    const char* p = buffer;
    for (; p < end && *p != 'e'; ++p)
        if (*p != '.')
            digits += QLatin1Char(*p);
    int exponent = 0;
    // from_chars accepts a minus but no plus, so the '+' of "e+03" is stepped over while the '-'
    // of "e-06" is left for it.
    std::from_chars(p[1] == '+' ? p + 2 : p + 1, end, exponent);
    // 1.5 arrives as a 1, a 5 and thirteen zeros and leaves as "15"; at least one digit stays.
    while (digits.size() > 1 && digits.endsWith(u'0'))
        digits.chop(1);

    QString text = value < 0 ? QStringLiteral("-") : QString();
    // The exponent is that of the first digit, so 15 means 16 integer digits, one more than fixed
    // notation gets. 1.5e20 has the digits "15" and becomes "1.5E20"; 1e-6 has a single digit and
    // becomes "1E-6" without a separator.
    if (exponent >= 15 || exponent < -5) {
        text += digits[0];
        if (digits.size() > 1)
            text += decimalSeparator + digits.mid(1);
        return text + u'E' + QString::number(exponent);
    }
    // 0.015 has the digits "15" and exponent -2: one zero goes between the separator and the
    // digits.
    if (exponent < 0)
        return text + u'0' + decimalSeparator + QString(-exponent - 1, u'0') + digits;
    // The count of digits before the separator. 1500 has "15" and exponent 3, so whole is 4 and
    // two zeros are appended; 12.5 has "125" and exponent 1, so the separator goes after the
    // second digit.
    const qsizetype whole = exponent + 1;
    if (digits.size() <= whole)
        return text + digits + QString(whole - digits.size(), u'0');
    return text + digits.left(whole) + decimalSeparator + digits.mid(whole);
}

SettingsFile::SettingsFile(QString iniPath)
    : m_ini(std::move(iniPath))
{
}

QString SettingsFile::pathBeside(const QString& executablePath)
{
    const QFileInfo info(executablePath);
    QString name = info.fileName();
    // Only the last extension goes: "ride.v2.exe" gives "ride.v2.ini".
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot >= 0)
        name.truncate(dot);
    return QDir(info.absolutePath()).filePath(name + QStringLiteral(".ini"));
}

QString SettingsFile::location(const QString& executablePath, const QString& configFolder)
{
    const ProgramFolders program(executablePath);
    if (!program.installed() && QFileInfo(program.executableFolder()).isWritable())
        return pathBeside(executablePath);
    // An already existing folder is fine for mkpath, and missing parents are made along with it.
    QDir().mkpath(configFolder);
    return QDir(configFolder).filePath(QStringLiteral("velotrace.ini"));
}

QStringList withRecentFile(QStringList files, const QString& path)
{
    // Removing before prepending keeps the path in the list once, at the front. Paths are compared
    // as exact text, so two spellings of one file count as two.
    files.removeAll(path);
    files.prepend(path);
    while (files.size() > SettingsFile::MaxRecentFiles)
        files.removeLast();
    return files;
}

SettingsFile::CalculatorSettings SettingsFile::readGeneral(QChar decimalSeparator) const
{
    // Starts with the defaults of the struct; each field is passed as its own fallback, so they
    // are defined in one place.
    CalculatorSettings s;
    s.vo2Max = m_ini.readInteger(General, QStringLiteral("VO2Max"), s.vo2Max);
    s.withVo2Max = m_ini.readInteger(General, QStringLiteral("WithVO2Max"), s.withVo2Max) != 0;
    s.men = m_ini.readInteger(General, QStringLiteral("Men"), s.men);
    s.age = m_ini.readInteger(General, QStringLiteral("Age"), s.age);
    s.weight = m_ini.readInteger(General, QStringLiteral("Weight"), s.weight);
    s.hartRate = m_ini.readInteger(General, QStringLiteral("HartRate"), s.hartRate);
    s.hour = m_ini.readInteger(General, QStringLiteral("Hour"), s.hour);
    s.min = m_ini.readInteger(General, QStringLiteral("Min"), s.min);
    // A missing, unparsable or negative resolution leaves the default of 1.5. The separator must
    // be the one the value was written with.
    if (const auto res = m_ini.readString(General, QStringLiteral("Res")))
        if (const auto number = parseNumber(res->toStdString(), decimalSeparator.toLatin1()); number && *number >= 0)
            s.res = *number;
    return s;
}

std::optional<int> SettingsFile::readLanguage() const
{
    // Reads the text itself because readInteger would need a default, and no integer could then be
    // told from a saved identifier.
    const std::optional<QString> text = m_ini.readString(Lang, QStringLiteral("Numb"));
    return text ? parseIniInteger(*text) : std::nullopt;
}

QString SettingsFile::readMapApiKey() const
{
    return m_ini.readString(Map, QStringLiteral("ApiKey")).value_or(QString());
}

QString SettingsFile::readMapProvider() const
{
    return m_ini.readString(Map, QStringLiteral("Provider")).value_or(QString());
}

QStringList SettingsFile::readRecentFiles() const
{
    return recentFilesIn([this](const QString& section, const QString& key) { return m_ini.readString(section, key); });
}

int SettingsFile::readTileCacheMB() const
{
    const int mb = m_ini.readInteger(Map, QStringLiteral("CacheMB"), 500);
    // Zero and negative numbers are valid integers to readInteger, so they are caught here.
    return mb > 0 ? mb : 500;
}

QStringList SettingsFile::readMapFiles() const
{
    // Paths are taken exactly as stored, without the quoted form used for recent files, because
    // writeMapFiles stores them that way.
    QStringList files;
    for (int i = 0; i < MaxMapFiles; ++i)
        if (const auto file = m_ini.readString(MapFiles, recentKey(i)); file && !file->isEmpty())
            files.append(*file);
    return files;
}

QString SettingsFile::readExportFolder() const
{
    return m_ini.readString(Export, QStringLiteral("Folder")).value_or(QString());
}

std::optional<QString> SettingsFile::writeExportFolder(const QString& folder) const
{
    return failure(m_ini.writeString(Export, QStringLiteral("Folder"), folder));
}

std::optional<QString> SettingsFile::writeGeneral(const CalculatorSettings& s, QChar decimalSeparator) const
{
    return failure(m_ini.writeStrings(General, generalEntries(s, decimalSeparator)));
}

std::optional<QString> SettingsFile::writeGeneralChanges(const CalculatorSettings& before, const CalculatorSettings& s,
    QChar decimalSeparator) const
{
    // Both lists come from generalEntries, so the same index is the same key. Comparing texts
    // instead of numbers means a difference in Res beyond 15 digits does not count as a change.
    const QList<IniFile::Entry> old = generalEntries(before, decimalSeparator);
    const QList<IniFile::Entry> now = generalEntries(s, decimalSeparator);
    return failureOf(m_ini.update([&](IniFile::Text& text) {
        for (qsizetype i = 0; i < now.size(); ++i) {
            const auto& [key, value] = now[i];
            // If this window changed Weight while another stored a new Age, only Weight is set and
            // the other's Age stays. A set that fails gives up the whole update, so no part of the
            // changes is written.
            if ((value != old[i].second || !text.readString(General, key)) && !text.set(General, key, value))
                return false;
        }
        return true;
    }));
}

std::optional<QString> SettingsFile::writeLanguage(int id) const
{
    return failure(m_ini.writeString(Lang, QStringLiteral("Numb"), QString::number(uint(id))));
}

std::optional<QString> SettingsFile::refusal() const
{
    const QString where = QDir::toNativeSeparators(QFileInfo(path()).absoluteFilePath());
    switch (m_ini.refusal()) {
    case IniFile::Refusal::None:
        return std::nullopt;
    case IniFile::Refusal::LinkOutsideItsFolder:
        return QStringLiteral("The settings file %1 is a link to a file outside its folder: the defaults are used, "
                              "and the file is left as it is.")
            .arg(where);
    // Leaves for the return after the switch, which thus also ends the function on a value no case
    // names.
    case IniFile::Refusal::NotARegularSmallFile:
        break;
    }
    return QStringLiteral("The settings file %1 is not a regular file of at most 1 MiB: the defaults are used, "
                          "and the file is left as it is.")
        .arg(where);
}

std::optional<QString> SettingsFile::writeMapProvider(const QString& name) const
{
    return failure(m_ini.writeString(Map, QStringLiteral("Provider"), name));
}

std::optional<QString> SettingsFile::writeRecentFiles(const QStringList& files) const
{
    // The stored list is ignored, so this replaces what other windows added; updateRecentFiles is
    // the way to merge.
    return updateRecentFiles([&files](const QStringList&) { return files; });
}

// Every key is written, the unused ones empty, so a shorter list leaves no
// file of the longer one behind.
std::optional<QString> SettingsFile::updateRecentFiles(const std::function<QStringList(QStringList)>& change) const
{
    return failureOf(m_ini.update([&change](IniFile::Text& text) {
        // The list is read from the locked text, not through m_ini, so change sees what this
        // update will replace.
        const QStringList files = change(recentFilesIn(
            [&text](const QString& section, const QString& key) { return text.readString(section, key); }));
        int stored = 0;
        for (const QString& file : files) {
            if (stored == MaxRecentFiles)
                break;
            // The slot advances only when the name was taken; after a refused one the next name
            // gets the same key, leaving no gap. At most MaxRecentFiles names are stored, however
            // long the list from change is.
            if (text.set(Recent, recentKey(stored), recentFileEntry(file)))
                ++stored;
        }
        for (; stored < MaxRecentFiles; ++stored)
            text.set(Recent, recentKey(stored), QString());
        return true;
    }));
}

// The newest MaxMapFiles, every key written as writeRecentFiles does.
std::optional<QString> SettingsFile::writeMapFiles(const QStringList& files) const
{
    // New files stand at the end, so the front is cut: of 20 files, mid(4) keeps the last 16. The
    // max keeps the start from going negative for a shorter list.
    const QStringList kept = files.mid(std::max<qsizetype>(0, files.size() - MaxMapFiles));
    QList<IniFile::Entry> entries;
    // value(i) gives an empty string past the end of the list, which clears the keys left over.
    for (int i = 0; i < MaxMapFiles; ++i)
        entries.append({recentKey(i), kept.value(i)});
    return failure(m_ini.writeStrings(MapFiles, entries));
}

// Must directly follow the write it reports on, since lastFailure knows only the latest one.
// Passing the write as the argument ensures this: it has run before the body starts.
std::optional<QString> SettingsFile::failure(bool written) const
{
    return written ? std::nullopt : failureOf(m_ini.lastFailure());
}

std::optional<QString> SettingsFile::failureOf(int code) const
{
    if (code == 0)
        return std::nullopt;
    // Both texts go in with one arg call, so a "%2" within the path is not taken for a
    // placeholder.
    return QStringLiteral("Unable to write to %1: %2")
        .arg(QDir::toNativeSeparators(QFileInfo(path()).absoluteFilePath()), IniFile::failureText(code));
}

} // namespace vt
