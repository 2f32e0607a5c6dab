#pragma once
#include <functional>

namespace vt {

// Whether the machine reaches the internet: the platform's reachability where
// a network-information backend loads and knows, else any interface that is
// up, running and not the loopback.
bool systemIsOnline();

// The probe the window asks (WindowHooks).
using OnlineProbe = std::function<bool()>;

// The probe's answer; a probe that throws counts as offline.
bool askOnline(const OnlineProbe& probe);

} // namespace vt
