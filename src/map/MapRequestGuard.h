#pragma once
#include <QStringList>
#include <QUrl>
#include <QWebEngineUrlRequestInterceptor>

#include <optional>

namespace vt {

// Keeps the map page's web requests to the hosts allowed: none for the
// Leaflet page, whose tiles come through the program. The Google page is let
// through as it is: its API reaches many hosts of its own.
class MapRequestGuard : public QWebEngineUrlRequestInterceptor {
    Q_OBJECT
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    // hosts: the only hosts web requests may reach; nullopt lets all through.
    void allowOnly(std::optional<QStringList> hosts) { m_hosts = std::move(hosts); }

    void interceptRequest(QWebEngineUrlRequestInfo& info) override;

private:
    std::optional<QStringList> m_hosts;
};

} // namespace vt
