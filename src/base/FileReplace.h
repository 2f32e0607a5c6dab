#pragma once
#include <string>
#include <string_view>

namespace vt {

// Gives the file at `path` the contents `bytes`. A regular or new file is
// written to a temporary file in its folder (TemporaryFile) and renamed into
// place, so a failure never leaves half a file nor loses the one it was to
// replace; a symbolic link
// keeps pointing where it did, and a read-only file is refused. A device or
// pipe is written directly.
// Returns 0 when done, else the errno of the step that failed.
int replaceFileContents(const std::string& path, std::string_view bytes);

} // namespace vt
