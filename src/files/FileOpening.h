#pragma once
#include <cstddef>
#include <string>

namespace vt {

// Opens a file for reading without waiting for a pipe's writer: a pipe nobody
// writes into reads as empty. Reads block again afterwards, as a writer that
// is there may be slow. -1 with errno set when the file cannot be opened.
int openWithoutWaiting(const std::string& path);

// Reads until size bytes are in or the file ends: the bytes read, or -1 with
// errno set.
long readFully(int fd, char* buffer, std::size_t size);

// Reads a whole file, a pipe or a device into bytes, refusing one of more
// than `largest` bytes: 0, or the errno of why not (EFBIG when too large).
int readWholeFile(const std::string& path, std::string& bytes, std::size_t largest);

} // namespace vt
