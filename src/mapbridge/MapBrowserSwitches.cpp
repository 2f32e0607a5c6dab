#include "MapBrowserSwitches.h"

#include <QStringList>
#include <QtGlobal>

namespace vt {
namespace {

constexpr char kFlags[] = "QTWEBENGINE_CHROMIUM_FLAGS";

// The switches as Qt WebEngine reads them: split at spaces outside double
// quotes, the quotes dropped.
QStringList userSwitches()
{
    QStringList switches{QString()};
    bool quoted = false;
    for (const QChar c : qEnvironmentVariable(kFlags)) {
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (c == QLatin1Char(' ') && !quoted)
            switches << QString();
        else
            switches.last() += c;
    }
    switches.removeAll(QString());
    return switches;
}

// Chromium takes the last of a switch given twice, but a PAC file or "no
// proxy" outranks a proxy server whatever the order, and after "--" nothing
// is a switch: the user's such switches would undo the ones added here.
bool undoesTheCage(const QString& userSwitch)
{
    if (userSwitch == QLatin1String("--"))
        return true;
    if (!userSwitch.startsWith(QLatin1Char('-')))
        return false;
    const QString name = userSwitch.mid(userSwitch.startsWith(QLatin1String("--")) ? 2 : 1).section(QLatin1Char('='), 0, 0);
    for (const char* ours : {"force-webrtc-ip-handling-policy", "proxy-server", "proxy-bypass-list", "proxy-pac-url",
             "proxy-auto-detect", "no-proxy-server"})
        if (name == QLatin1String(ours))
            return true;
    return false;
}

QString bypassList(const WebOrigins& reachable)
{
    // Chromium would reach this machine directly whatever the proxy.
    QStringList rules{QStringLiteral("<-loopback>")};
    for (const WebOrigin& origin : reachable)
        rules << QStringLiteral("%1://%2:%3").arg(origin.scheme, origin.host).arg(origin.port);
    return rules.join(QLatin1Char(';'));
}

} // namespace

void addMapBrowserSwitches(const WebOrigins& reachable)
{
    // Qt WebEngine 6.4 offers no setting for any of this.
    QStringList switches;
    for (const QString& userSwitch : userSwitches())
        if (!undoesTheCage(userSwitch))
            switches << (userSwitch.contains(QLatin1Char(' ')) ? QLatin1Char('"') + userSwitch + QLatin1Char('"') : userSwitch);
    // With no proxy for UDP, WebRTC sends its TCP through the proxy below.
    switches << QStringLiteral("--force-webrtc-ip-handling-policy=disable_non_proxied_udp");
    // Port 0: no socket can listen there, so every connection to it fails.
    switches << QStringLiteral("--proxy-server=http://127.0.0.1:0");
    switches << QStringLiteral("--proxy-bypass-list=") + bypassList(reachable);
    qputenv(kFlags, switches.join(QLatin1Char(' ')).toUtf8());
}

} // namespace vt
