#include "LocalTiles.h"

#include "MapBridge.h"
#include "MapRequestGuard.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineView>

namespace {

constexpr char kTileScheme[] = "velotrace-tiles";

} // namespace

void LocalTiles::registerScheme()
{
    QWebEngineUrlScheme scheme(kTileScheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled);
    QWebEngineUrlScheme::registerScheme(scheme);
}

LocalTiles::LocalTiles(QWebEngineView* view, vt::MapBridge* bridge)
    : m_view(view)
    , m_bridge(bridge)
{
    view->page()->profile()->installUrlSchemeHandler(kTileScheme, this);
    bridge->requestGuard()->answerTilesWith([this](const QUrl& url) {
        asked << url.toString();
        QUrl local = url;
        local.setScheme(QLatin1String(kTileScheme));
        return local;
    });
}

LocalTiles::~LocalTiles()
{
    m_bridge->requestGuard()->answerTilesWith(nullptr);
    m_view->page()->profile()->removeUrlSchemeHandler(this);
}

QStringList LocalTiles::hostsAsked() const
{
    QStringList hosts;
    for (const QString& address : asked)
        if (const QString host = QUrl(address).host(); !hosts.contains(host))
            hosts << host;
    return hosts;
}

void LocalTiles::requestStarted(QWebEngineUrlRequestJob* job)
{
    auto* body = new QBuffer(job);
    body->setData(tile(job->requestUrl().host()));
    body->open(QIODevice::ReadOnly);
    job->reply("image/png", body);
}

QByteArray LocalTiles::tile(const QString& host)
{
    if (const auto found = m_tiles.constFind(host); found != m_tiles.cend())
        return *found;
    QImage image(256, 256, QImage::Format_ARGB32);
    QPainter painter(&image);
    if (host.contains(QLatin1String("waymarkedtrails"))) {
        image.fill(Qt::transparent);
        painter.setPen(QPen(QColor(0x80, 0x00, 0xc0), 4));
        painter.drawLine(0, 256, 256, 0);
    } else {
        int hue = 0;
        for (const QChar c : host.section(u'.', -3))
            hue = (hue * 31 + c.unicode()) % 360;
        image.fill(QColor::fromHsv(hue, 40, 240));
        painter.setPen(QColor(0, 0, 0, 40));
        painter.drawRect(0, 0, 255, 255);
    }
    painter.end();
    QByteArray png;
    QBuffer out(&png);
    out.open(QIODevice::WriteOnly);
    image.save(&out, "PNG");
    m_tiles.insert(host, png);
    return png;
}
