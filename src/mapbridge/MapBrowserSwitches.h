#pragma once
#include "WebOrigins.h"

namespace vt {

// Adds the Chromium switches the map pane's browser needs to the ones the
// user set: WebRTC sends no UDP, and every connection the browser opens,
// WebRTC's TCP too (which no request guard sees), goes straight only to the
// origins given; any other, to this machine as well, goes to a proxy that is
// not there. Call it before the first browser page is made. Qt WebEngine 6.4
// takes proxy switches only while Qt Network follows the system's proxy
// settings (its default): an application proxy (QNetworkProxy) undoes them.
void addMapBrowserSwitches(const WebOrigins& reachable);

} // namespace vt
