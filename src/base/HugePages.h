#pragma once
#include <cstddef>

namespace vt {

// Asks the system to back the whole 2 MB pages inside [data, data + size) with
// huge pages: a text of many megabytes then costs a few page faults instead of
// thousands. Only advice; nothing changes where it is not followed.
void adviseHugePages(void* data, std::size_t size);

} // namespace vt
