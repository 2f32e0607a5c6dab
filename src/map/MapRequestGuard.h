#pragma once
#include <QStringList>
#include <QUrl>
#include <QWebEngineUrlRequestInterceptor>

#include <functional>
#include <optional>

namespace vt {

// Keeps the map page's web requests to the hosts of the chosen tiles. The
// Google page is let through as it is: its API reaches many hosts of its own.
class MapRequestGuard : public QWebEngineUrlRequestInterceptor {
    Q_OBJECT
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    // hosts: the only hosts web requests may reach; nullopt lets all through.
    void allowOnly(std::optional<QStringList> hosts) { m_hosts = std::move(hosts); }

    // Where requests to the allowed hosts are answered instead of the network
    // (tests and the screenshot answer tiles locally).
    using TileAnswer = std::function<QUrl(const QUrl& asked)>;
    void answerTilesWith(TileAnswer answer) { m_answer = std::move(answer); }

    void interceptRequest(QWebEngineUrlRequestInfo& info) override;

private:
    std::optional<QStringList> m_hosts;
    TileAnswer m_answer;
};

} // namespace vt
