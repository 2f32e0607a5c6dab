#pragma once
#include <cstddef>
#include <vector>

namespace vt {

// Asks the system to back the whole 2 MB pages inside [data, data + size) with
// huge pages: a text of many megabytes then costs a few page faults instead of
// thousands. Only advice; nothing changes where it is not followed.
void adviseHugePages(void* data, std::size_t size);

// Room for `count` values, advised before any of it is touched.
template <class T, class Allocator>
void reserveOnHugePages(std::vector<T, Allocator>& values, std::size_t count)
{
    values.reserve(count);
    adviseHugePages(values.data(), values.capacity() * sizeof(T));
}

} // namespace vt
