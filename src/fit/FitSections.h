#pragma once
#include "FitActivity.h"

#include <cstddef>
#include <string>
#include <vector>

namespace vt {

struct FitSection {
    std::string name;
    std::size_t begin = 0, end = 0; // the records [begin, end)
};

// One section per session, in file order, or one with every record when
// there is none. A record belongs to the last session whose start is at or
// before its time, or to the first when none is; a record without a time, or
// whose time would put it in an earlier section than the record before it,
// stays in that record's section, so that each section is one run of
// records. A session's name is its sport, with its sub-sport in brackets
// where set ("cycling (road)"); without either, and for the one section of a
// file without sessions, the course name (which may be empty).
std::vector<FitSection> fitSections(const FitActivity& activity);

} // namespace vt
