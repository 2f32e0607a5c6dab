/*
 * Blocks web requests unless they are https to a listed host; other schemes, such as the page's
 * own, pass.
 */
#include "MapRequestGuard.h"

namespace vt {

void MapRequestGuard::interceptRequest(QWebEngineUrlRequestInfo& info)
{
    const QUrl url = info.requestUrl();
    const QString scheme = url.scheme();
    const bool web = scheme == QLatin1String("https") || scheme == QLatin1String("http")
        || scheme == QLatin1String("wss") || scheme == QLatin1String("ws");
    // An empty list still blocks every web request.
    if (!web || !m_hosts)
        return;
    if (!m_hosts->contains(url.host(), Qt::CaseInsensitive) || scheme != QLatin1String("https"))
        info.block(true);
}

} // namespace vt
