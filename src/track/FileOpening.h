#pragma once
#include <string>

namespace vt {

// Opens a file for reading without waiting for a pipe's writer: a pipe nobody
// writes into reads as empty. Reads block again afterwards, as a writer that
// is there may be slow. -1 with errno set when the file cannot be opened.
int openWithoutWaiting(const std::string& path);

} // namespace vt
