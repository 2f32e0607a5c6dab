#pragma once
#include <QString>

#include <optional>
#include <string>

namespace vt {

// The text the user sees when creating, writing or closing a file failed with
// the system error `errorCode` (an errno value).
QString fileErrorText(int errorCode);

// The same as the end of a sentence, after "Could not save NAME: ": the name
// of the window's text for it, or null where the system's own words
// (strerror) say it best.
const char* saveFailureName(int errorCode);

struct CoordinateExportResult {
    std::optional<std::string> failure; // why nothing was written, for the user
    int systemError = 0;                // the errno when the target could not be written
    std::string warning;                // written, but only what came before damage in the track file
};

// Reads the track file again and writes section `section`'s coordinate tuples to
// `outPath`, one per line, replacing any file there but never the track file
// itself. The names are bytes, used as given.
CoordinateExportResult exportCoordinates(const std::string& trackPath, int section, const std::string& outPath);

// The same for names the user chose in the window; the message when nothing was written.
std::optional<QString> SaveCoordinatesCsv(const QString& trackPath, int section, const QString& outPath);

} // namespace vt
