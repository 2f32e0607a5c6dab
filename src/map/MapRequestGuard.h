#pragma once
#include "WebOrigins.h"

#include <QUrl>
#include <QWebEngineUrlRequestInterceptor>

#include <functional>

namespace vt {

// Keeps the map page's web requests to the origins of the shown page; the
// page's own scheme and what lives in the page (data, blob) need no network.
class MapRequestGuard : public QWebEngineUrlRequestInterceptor {
    Q_OBJECT
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    // origins: the only ones web requests may reach; none at first.
    void allowOnly(WebOrigins origins) { m_origins = std::move(origins); }

    // Where requests to the allowed origins are answered instead of the
    // network (tests and the screenshot answer tiles locally).
    using TileAnswer = std::function<QUrl(const QUrl& asked)>;
    void answerTilesWith(TileAnswer answer) { m_answer = std::move(answer); }

    void interceptRequest(QWebEngineUrlRequestInfo& info) override;

private:
    WebOrigins m_origins;
    TileAnswer m_answer;
};

} // namespace vt
