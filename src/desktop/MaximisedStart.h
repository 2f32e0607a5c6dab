#pragma once

class QWidget;

namespace vt {

// Call after showing the window maximised: asks for the maximised state
// again should the first change of state the window manager reports take
// it away (some do, at the start, under a real window manager).
void keepMaximisedWhenShown(QWidget& window);

} // namespace vt
