#include "MapPageScheme.h"

#include "TileAddress.h"

#include <QBuffer>
#include <QFile>
#include <QUrlQuery>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

namespace vt {

QUrl mapPageUrl() { return QUrl(QStringLiteral("%1://track/map.html").arg(QLatin1String(kMapPageScheme))); }

QUrl routeDataUrl() { return QUrl(QStringLiteral("%1://track/route.bin").arg(QLatin1String(kMapPageScheme))); }

QUrl pointQuestionUrl() { return QUrl(QStringLiteral("%1://track/point").arg(QLatin1String(kMapPageScheme))); }

void registerMapPageScheme()
{
    QWebEngineUrlScheme scheme(kMapPageScheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    // Secure like https, so the page may load the map service's scripts and
    // nothing over plain http; no access to local files. Without CORS the
    // browser refuses the Leaflet page's request for its own route.
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled);
    QWebEngineUrlScheme::registerScheme(scheme);
    QWebEngineUrlScheme tiles(kTileScheme);
    tiles.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    tiles.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled);
    QWebEngineUrlScheme::registerScheme(tiles);
}

MapPageSchemeHandler::MapPageSchemeHandler(
    const QByteArray& pageStream, const QByteArray& routeStream, PointQuestion answer, QObject* parent)
    : QWebEngineUrlSchemeHandler(parent)
    , m_pageStream(pageStream)
    , m_routeStream(routeStream)
    , m_answer(std::move(answer))
{
}

namespace {

// The script files the program carries for its pages; empty for any other name.
QByteArray scriptFile(const QUrl& url, QByteArray& contentType)
{
    const QUrl track(QStringLiteral("%1://track/").arg(QLatin1String(kMapPageScheme)));
    for (const auto& [name, type] : {std::pair{"leaflet.js", "text/javascript"}, std::pair{"leaflet.css", "text/css"},
             std::pair{"pointer.js", "text/javascript"}}) {
        if (url == track.resolved(QUrl(QLatin1String(name)))) {
            QFile file(QStringLiteral(":/map/scripts/") + QLatin1String(name));
            contentType = type;
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }
    }
    return {};
}

} // namespace

void MapPageSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job)
{
    const QUrl url = job->requestUrl().adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment);
    QByteArray contentType = "text/html";
    QByteArray body;
    // The buffer shares the stream's bytes; the job owns it.
    if (url == mapPageUrl()) {
        body = m_pageStream;
    } else if (url == routeDataUrl()) {
        body = m_routeStream;
        contentType = "application/octet-stream";
    } else if (url == pointQuestionUrl()) {
        body = m_answer(QUrlQuery(job->requestUrl()));
        contentType = "application/json";
    } else {
        body = scriptFile(url, contentType);
    }
    if (job->requestMethod() != "GET" || body.isEmpty()) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    auto* reply = new QBuffer(job);
    reply->setData(body);
    reply->open(QIODevice::ReadOnly);
    job->reply(contentType, reply);
}

} // namespace vt
