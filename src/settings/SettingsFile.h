#pragma once
#include "IniFile.h"

#include <QChar>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace vt {

// The settings file: the calculator's inputs and the climb resolution
// (section General), the interface language (Lang), the map service's key,
// the chosen map and the tile cache's bound (Map), the opened map files
// (MapFiles) and the recently opened files (Recent). Every part reads and writes
// its keys here.
class SettingsFile {
public:
    explicit SettingsFile(QString iniPath);

    // The executable's folder and name with its extension replaced by ".ini"
    // (".ini" appended to a name without a dot).
    static QString pathBeside(const QString& executablePath);

    // The settings file of the program at executablePath: pathBeside when it
    // runs from its own folder (a portable copy or the build) and may write
    // there; else "velotrace.ini" in configFolder, which is made when missing.
    // An installed program never writes beside itself, not even as root.
    static QString location(const QString& executablePath, const QString& configFolder);

    const QString& path() const { return m_ini.path(); }

    struct CalculatorSettings {
        int vo2Max = 35;
        bool withVo2Max = false;
        int men = 0; // item index of the Men/Women group, as stored
        int age = 0, weight = 0, hartRate = 0, hour = 0, min = 0;
        double res = 1.5;
    };

    // Why the file is left alone (IniFile::refusal), for telling the user once.
    std::optional<QString> refusal() const;

    // Missing or unreadable values give the defaults above.
    CalculatorSettings readGeneral(QChar decimalSeparator) const;
    // The saved language identifier; none when missing or no integer.
    std::optional<int> readLanguage() const;
    // The map service's key; empty when none is set. Never logged or shown.
    QString readMapApiKey() const;
    // The chosen map's name as saved (key Provider); empty when none is.
    QString readMapProvider() const;
    // Most recent first; at most MaxRecentFiles. Names are exactly as stored,
    // as fileNameText where they are no UTF-8.
    QStringList readRecentFiles() const;
    // The tile cache's bound in MB (key CacheMB); 500 when missing or not positive.
    int readTileCacheMB() const;
    // The map files opened from the Map menu, in the order opened (section MapFiles).
    QStringList readMapFiles() const;
    // The folder the last export went to; empty before the first.
    QString readExportFolder() const;

    // Each returns "Unable to write to <full path>: <why>" when the file cannot
    // be written; the file is then as it was.
    std::optional<QString> writeGeneral(const CalculatorSettings& settings, QChar decimalSeparator) const;
    // Only the keys whose value differs from `before` (what this window read
    // or last wrote), and those the file lacks: what another window changed
    // meanwhile stays.
    std::optional<QString> writeGeneralChanges(const CalculatorSettings& before, const CalculatorSettings& settings,
        QChar decimalSeparator) const;
    std::optional<QString> writeLanguage(int id) const;
    std::optional<QString> writeMapProvider(const QString& name) const;
    std::optional<QString> writeRecentFiles(const QStringList& files) const;
    // change gets the list as the file holds it at that moment, under the
    // file's lock, and gives the list to store: a change of this window merged
    // with what other windows stored. A name the list cannot hold (longer
    // than a value may be) is left out, the rest written.
    std::optional<QString> updateRecentFiles(const std::function<QStringList(QStringList)>& change) const;
    std::optional<QString> writeMapFiles(const QStringList& files) const;
    std::optional<QString> writeExportFolder(const QString& folder) const;

    static constexpr int MaxRecentFiles = 8;
    static constexpr int MaxMapFiles = 16;

private:
    std::optional<QString> failure(bool written) const;
    std::optional<QString> failureOf(int code) const;

    IniFile m_ini;
};

// files with path moved, or added, to the front, cut to MaxRecentFiles.
QStringList withRecentFile(QStringList files, const QString& path);

// Rounded to the nearest integer, halves to the even neighbour (2.5 → 2,
// 3.5 → 4); clamped to the int range, NaN gives 0.
int roundHalfEvenToInt(double value);

// The shortest text of at most 15 significant digits: fixed notation from
// 1e-5 up to 15 integer digits, else "1.5E20" / "1E-6".
QString formatGeneralFloat(double value, QChar decimalSeparator);

} // namespace vt
