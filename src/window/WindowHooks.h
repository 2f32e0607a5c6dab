#pragma once
#include "NetworkProbe.h"
#include "UserMessage.h"

namespace vt {

// What the window asks of the world around it; tests and benchmarks pass
// their own when they make the window.
struct WindowHooks {
    OnlineProbe online = systemIsOnline;
    MessageSink messages = showMessageBox;
    unsigned cores = 0; // threads a load's analysis works on; 0: one per core
    QString tileCache; // the tile cache's file; empty: tiles.sqlite in the user's cache folder
};

} // namespace vt
