#pragma once
#include <QString>

#include <optional>

namespace vt {

// The text the user sees when creating, writing or closing a file failed with
// the system error `errorCode` (an errno value).
QString fileErrorText(int errorCode);

// Reads the track file again and writes section `section`'s coordinate tuples to
// `outPath`, one per line, replacing any file there. Returns the message for the
// user when nothing was written: the track file cannot be read or lacks the
// section, or the output file cannot be written.
std::optional<QString> SaveCoordinatesCsv(const QString& trackPath, int section, const QString& outPath);

} // namespace vt
