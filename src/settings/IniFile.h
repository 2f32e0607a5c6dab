#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

namespace vt {

// A classic INI file read and written in place: "[Section]" lines followed by
// "Key=Value" lines. Section and key names match without regard to letter
// case; with duplicates the first one counts. Every call goes to the file, so
// an edit made by hand or by a second instance is seen at once. Writes keep
// every other line byte for byte and replace the file through a temporary
// file beside it, synced and renamed into place (replaceFileContents), so a
// crash or a full disk leaves either the old or the new file.
class IniFile {
public:
    explicit IniFile(QString path);

    const QString& path() const { return m_path; }

    // The value with blanks around it removed; nullopt when the file, the
    // section or the key is missing.
    std::optional<QString> readString(const QString& section, const QString& key) const;

    // Decimal with an optional minus, or hexadecimal after "0x", "0X" or "$";
    // anything else, and anything beyond 32 bits, gives defaultValue.
    int readInteger(const QString& section, const QString& key, int defaultValue) const;

    using Entry = std::pair<QString, QString>;

    // Sets each key of the section to its value in one atomic replace of the
    // file, creating the file, the section and missing keys (in the given
    // order). False when the file cannot be written; it is then unchanged.
    bool writeStrings(const QString& section, const QList<Entry>& entries) const;

    bool writeString(const QString& section, const QString& key, const QString& value) const
    {
        return writeStrings(section, {{key, value}});
    }

private:
    QString m_path;
};

// The integer value forms of readInteger; nullopt for anything else.
// Hexadecimal texts are 32-bit patterns: 0xFFFFFFFF is -1.
std::optional<int> parseIniInteger(QStringView text);

} // namespace vt
