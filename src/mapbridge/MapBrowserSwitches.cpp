#include "MapBrowserSwitches.h"

#include <QByteArray>
#include <QtGlobal>

namespace vt {

void addMapBrowserSwitches()
{
    // Qt WebEngine 6.4 offers no setting for this. Chromium takes the last of
    // a switch given twice, so the user's own cannot undo it.
    QByteArray switches = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    switches += " --force-webrtc-ip-handling-policy=disable_non_proxied_udp";
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", switches.trimmed());
}

} // namespace vt
