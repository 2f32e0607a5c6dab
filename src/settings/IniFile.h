#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <utility>

namespace vt {

// A classic INI file read and written in place: "[Section]" lines followed by
// "Key=Value" lines. Section and key names match without regard to letter
// case; with duplicates the first one counts. Every call goes to the file, so
// an edit made by hand or by a second instance is seen at once. Writes keep
// every other line byte for byte and replace the file atomically
// (replaceFileContents), so a crash or a full disk leaves either the old or the
// new file. Writers take turns through a lock file beside it (PATH.lock), and
// each changes only its own keys of the file as it is at that moment, so two
// windows never lose each other's changes.
class IniFile {
public:
    explicit IniFile(QString path);

    const QString& path() const { return m_path; }

    // Only a regular file of at most this size is read: a pipe, a device or a
    // huge file would hold the window up or fill the memory. No write makes
    // the file larger.
    static constexpr qint64 LargestFile = 1 << 20;
    // A longer value is not written, so no handful of values fills the file.
    static constexpr qsizetype LongestValue = 4096;

    // The value with blanks around it removed; nullopt when the file, the
    // section or the key is missing.
    std::optional<QString> readString(const QString& section, const QString& key) const;

    // Why the file is not read nor written: any other than a regular file of
    // at most LargestFile, or a symbolic link to a file outside the file's
    // folder (a link inside it is followed). Its values read as missing and
    // writes fail, so it is never overwritten.
    enum class Refusal { None, NotARegularSmallFile, LinkOutsideItsFolder };
    Refusal refusal() const;

    // Decimal with an optional minus, or hexadecimal after "0x", "0X" or "$";
    // anything else, and anything beyond 32 bits, gives defaultValue.
    int readInteger(const QString& section, const QString& key, int defaultValue) const;

    using Entry = std::pair<QString, QString>;

    // The file's text while a write holds the lock.
    class Text {
    public:
        explicit Text(QByteArray bytes);
        std::optional<QString> readString(const QString& section, const QString& key) const;
        // Creates the section and the key (at the section's end) when missing.
        // False, with nothing changed, for text the file cannot hold: a line
        // end, "=" in a key, "]" in a section name, a value over LongestValue.
        bool set(const QString& section, const QString& key, const QString& value);
        const QByteArray& bytes() const { return m_bytes; }

    private:
        QByteArray m_bytes;
    };

    // Under the lock, reads the file as it is now, lets change set entries in
    // it and replaces the file with the result. change returns false to give
    // up. 0 when written, else why not (failureText); the file is then as it was.
    int update(const std::function<bool(Text&)>& change) const;

    // Sets each key of the section to its value in one update, creating the
    // file, the section and missing keys (in the given order). False when the
    // file cannot be written (lastFailure says why); it is then unchanged.
    bool writeStrings(const QString& section, const QList<Entry>& entries) const;

    bool writeString(const QString& section, const QString& key, const QString& value) const
    {
        return writeStrings(section, {{key, value}});
    }

    // Why the last write of this object failed; 0 when it did not.
    int lastFailure() const { return m_lastFailure; }

    // Why a write did not happen, in words to follow "Unable to write to PATH: ".
    static QString failureText(int code);

    // What update refuses, beyond the codes of replaceFileContents.
    enum Failure : int {
        kTextNotHeld = 0x20000, // a value the file cannot hold
        kTooLarge,              // the file would grow past LargestFile
        kNotARegularSmallFile,  // see refusal()
        kLinkOutsideItsFolder,
        kLockedByAnother,       // another writer held the lock for too long
    };

private:
    QString m_path;
    mutable int m_lastFailure = 0;
};

// The integer value forms of readInteger; nullopt for anything else.
// Hexadecimal texts are 32-bit patterns: 0xFFFFFFFF is -1.
std::optional<int> parseIniInteger(QStringView text);

} // namespace vt
