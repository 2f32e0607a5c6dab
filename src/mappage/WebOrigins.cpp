/*
 * Tests an address against a list of origins; scheme, port and host must all match within the same
 * entry.
 */
#include "WebOrigins.h"

namespace vt {
namespace {

int defaultPort(const QString& scheme)
{
    return scheme == QLatin1String("http") || scheme == QLatin1String("ws") ? 80 : 443;
}

bool hostMatches(const QString& pattern, const QString& host)
{
    // For "*.google.com" the host must end in ".google.com": maps.google.com matches, google.com
    // and notgoogle.com do not.
    if (pattern.startsWith(QLatin1String("*.")))
        return host.endsWith(QStringView(pattern).mid(1), Qt::CaseInsensitive);
    return host.compare(pattern, Qt::CaseInsensitive) == 0;
}

} // namespace

bool allowedBy(const WebOrigins& origins, const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    // An https address with port 443 written out and one without a port compare equal.
    const int port = url.port(defaultPort(scheme));
    for (const WebOrigin& origin : origins)
        if (origin.scheme == scheme && origin.port == port && hostMatches(origin.host, url.host()))
            return true;
    return false;
}

WebOrigins googleMapsOrigins()
{
    WebOrigins origins;
    for (const char* host : {"*.googleapis.com", "*.gstatic.com", "*.google.com", "*.googleusercontent.com", "*.ggpht.com"})
        origins << WebOrigin{QStringLiteral("https"), QLatin1String(host)};
    return origins;
}

} // namespace vt
