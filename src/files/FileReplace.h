#pragma once
#include <string>
#include <string_view>

namespace vt {

// Gives the file at `path` the contents `bytes`. A regular or new file is
// written to a temporary file in its folder (TemporaryFile) and renamed into
// place, so a failure never leaves half a file nor loses the one it was to
// replace. The new file keeps what the old one was: owner, group, mode, ACL
// and extended attributes; where one of them cannot be kept the file is left
// alone. A symbolic link keeps pointing where it did (its target is
// replaced). A device or pipe is written directly.
// Returns 0 when done, else the errno of the step that failed or one of the
// refusals below.
int replaceFileContents(const std::string& path, std::string_view bytes);

// What replaceFileContents refuses to do, beyond the system's errors.
enum ReplaceRefusal : int {
    kReadOnly = 0x10000,   // no write permission, or none at all in its mode (also for root)
    kOwnerNotKept,         // this user may not give a new file the old one's owner and group
    kAttributesNotKept,    // an ACL or extended attribute could not be given to the new file
    kOtherHardLinks,       // other names share the file: a new file would split them
    kPipeWithoutReader,    // a pipe that no program reads
};

// The reason in words, as the end of a sentence: the refusal's own text, or
// the system's text for an errno.
std::string replaceFailureText(int code);

} // namespace vt
