#pragma once
#include "WebOrigins.h"

#include <QUrl>
#include <QWebEngineUrlRequestInterceptor>

namespace vt {

// Keeps the map page's web requests to the origins of the shown page: none
// for the Leaflet page, whose tiles come through the program; the page's own
// scheme and what lives in the page (data, blob) need no network.
class MapRequestGuard : public QWebEngineUrlRequestInterceptor {
    Q_OBJECT
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    // origins: the only ones web requests may reach; none at first.
    void allowOnly(WebOrigins origins) { m_origins = std::move(origins); }

    void interceptRequest(QWebEngineUrlRequestInfo& info) override;

private:
    WebOrigins m_origins;
};

} // namespace vt
