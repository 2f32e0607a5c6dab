#pragma once
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <optional>

namespace vt {

// The language the window is designed in (English, United States); no file
// translates to it.
inline constexpr int kBuiltInLanguage = 1033;

// A translation of the window, read from a "*.lng" file: UTF-8 text with
//
//   ; a comment (also "#")
//   LANGID=1031                      the Windows language identifier, decimal
//   OpenFile1.text=Datei öffnen      a window text: objectName.property=text
//   Memo3.line[2]=KML-Datei laden    indexed parts: line[i], item[i], header[i]
//   @FileName=Datei                  a named constant of the program
//
// The text runs from after the first '=' to the end of the line, blanks
// included; "\n" stands for a line break, "\t" for a tab, "\\" for a
// backslash. With duplicate keys the first one counts.
class LanguageFile {
public:
    // Files larger than this are no translation: they are skipped unread.
    static constexpr qint64 MaxSize = 1024 * 1024;

    // Nothing when the file cannot be read, is not UTF-8, or has no usable
    // LANGID (missing, not a decimal 16-bit number, 0, or the built-in 1033).
    static std::optional<LanguageFile> load(const QString& path);
    static std::optional<LanguageFile> parse(QByteArrayView bytes);

    int languageId() const { return m_id; }
    const QHash<QString, QString>& texts() const { return m_texts; }
    const QHash<QString, QString>& constants() const { return m_constants; }

private:
    int m_id = 0;
    QHash<QString, QString> m_texts;
    QHash<QString, QString> m_constants;
};

} // namespace vt
