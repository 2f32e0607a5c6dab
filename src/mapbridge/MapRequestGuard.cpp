/*
 * Blocks each http, https, ws or wss request whose address lies in none of the allowed origins;
 * requests with other schemes pass untouched.
 */
#include "MapRequestGuard.h"

namespace vt {
namespace {

bool isWeb(const QString& scheme)
{
    for (const char* web : {"https", "http", "wss", "ws"})
        if (scheme == QLatin1String(web))
            return true;
    return false;
}

} // namespace

void MapRequestGuard::interceptRequest(QWebEngineUrlRequestInfo& info)
{
    const QUrl url = info.requestUrl();
    if (!isWeb(url.scheme()))
        return;
    if (!allowedBy(m_origins, url))
        info.block(true);
}

} // namespace vt
