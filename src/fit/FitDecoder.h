#pragma once
#include "FitActivity.h"

#include <cstddef>
#include <functional>
#include <string_view>

namespace vt {

// Whether the bytes begin with a FIT file header.
bool looksLikeFit(std::string_view bytes);

// Reads the FIT files in `bytes`, one after the other: their sessions, their
// first course name and their records with a position (a position_lat within
// ±90° and a position_long, each with a 4-byte base type). Definition and
// data messages of either byte order, compressed-timestamp headers and
// developer fields (skipped by their size) are read; a value equal to its
// base type's invalid value, or out of the range of its column, is left out.
// A header check of 0 is none, as the protocol allows. A session counts only
// when its definition has a start_time of four bytes, so that no file makes
// more than a few bytes of sessions out of each of its bytes.
// Never reads outside `bytes`, takes time linear in their size, and keeps
// what came before a problem. Without `sensors` the records' heart rate,
// cadence, power, temperature and speed are not read (their columns stay
// empty). Bytes still being read: `ready(n)` waits until at least the first
// n are in, or will never be, and gives how many are; the decoding stops as
// if cut where they end.
using FitBytesReady = std::function<std::size_t(std::size_t n)>;
FitActivity decodeFit(std::string_view bytes, bool sensors = true, const FitBytesReady& ready = {});

} // namespace vt
