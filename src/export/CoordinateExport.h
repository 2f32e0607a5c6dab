#pragma once
#include "Track.h"

#include <QString>

#include <optional>
#include <string>

namespace vt {

// The text the user sees when creating, writing or closing a file failed with
// the system error `errorCode` (an errno value, or a refusal of replaceFileContents).
QString fileErrorText(int errorCode);

// The same as the end of a sentence, after "Could not save NAME: ": the name
// of the window's text for it, or null where the system's own words
// (strerror) say it best.
const char* saveFailureName(int errorCode);

struct CoordinateExportResult {
    std::optional<std::string> failure; // why nothing was written, for the user
    int systemError = 0;                // why the target could not be written (replaceFileContents)
    std::string warning;                // written, but only what came before damage in the track file
};

// The sentences of an export that writes nothing, in the current language;
// %1 the track file, %2 the section.
struct ExportTexts {
    std::string SameFile = "%1 is the track file itself"; // %1 the target
    std::string NoSection = "%1 holds no section %2";
    std::string NoCoordinates = "Section %2 of %1 holds no coordinates";
    ProblemTexts problems;
};

// Reads the track file again and writes section `section`'s coordinate tuples to
// `outPath`, one per line, replacing any file there but never the track file
// itself. The names are bytes, used as given.
CoordinateExportResult exportCoordinates(const std::string& trackPath, int section, const std::string& outPath,
                                         const ExportTexts& texts = {});

// The same for names the user chose in the window; the message when nothing was written.
std::optional<QString> SaveCoordinatesCsv(const QString& trackPath, int section, const QString& outPath);

} // namespace vt
