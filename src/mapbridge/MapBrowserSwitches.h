#pragma once

namespace vt {

// Adds the Chromium switches the map pane's browser needs to the ones the
// user set: WebRTC sends no UDP, which no request guard would see. Call it
// before the first browser page is made.
void addMapBrowserSwitches();

} // namespace vt
