#include "LocalTiles.h"

#include "TileDownloader.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

LocalTiles::LocalTiles(vt::TileDownloader* downloader)
    : m_downloader(downloader)
{
    answer = [this](const Request& request) { return tileAnswer(request); };
    listen(QHostAddress::LocalHost);
    downloader->sendRequestsTo(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(serverPort())));
    connect(this, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = nextPendingConnection()) {
            mostConnections = std::max(mostConnections, ++m_connections);
            connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                --m_connections;
                socket->deleteLater();
            });
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
        }
    });
}

LocalTiles::~LocalTiles() { m_downloader->sendRequestsTo(QUrl()); }

QStringList LocalTiles::hostsAsked() const
{
    QStringList hosts;
    for (const QString& address : asked)
        if (const QString host = QUrl(address).host(); !hosts.contains(host))
            hosts << host;
    return hosts;
}

LocalTiles::Answer LocalTiles::tileAnswer(const Request& request)
{
    Answer a;
    a.headers = {{"Content-Type", "image/png"}};
    a.body = tile(QUrl(request.address).host());
    return a;
}

// One request at a time per connection, as the tile source's downloads come.
void LocalTiles::serve(QTcpSocket* socket)
{
    const QByteArray buffered = socket->peek(socket->bytesAvailable());
    const qsizetype end = buffered.indexOf("\r\n\r\n");
    if (end < 0)
        return;
    socket->read(end + 4);
    const QList<QByteArray> lines = buffered.left(end).split('\n');
    Request request;
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.address = QStringLiteral("https:/") + QString::fromLatin1(first.value(1));
    for (qsizetype i = 1; i < lines.size(); ++i)
        if (const qsizetype colon = lines[i].indexOf(':'); colon > 0)
            request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    asked << request.address;
    requests << request;
    mostAtOnce = std::max(mostAtOnce, ++m_open);
    const Answer a = answer(request);
    QPointer<QTcpSocket> alive(socket);
    QTimer::singleShot(a.delayMs, this, [this, alive, a] {
        --m_open;
        if (!alive)
            return;
        QByteArray reply = "HTTP/1.1 " + QByteArray::number(a.status) + " Answer\r\n";
        for (const auto& [name, value] : a.headers)
            reply += name + ": " + value + "\r\n";
        reply += "Content-Length: " + QByteArray::number(a.body.size()) + "\r\n\r\n" + a.body;
        alive->write(reply);
        if (alive->bytesAvailable() > 0)
            serve(alive);
    });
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
        image.fill(tileColour(host));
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

QColor LocalTiles::tileColour(const QString& host)
{
    int hue = 0;
    for (const QChar c : host.section(u'.', -3))
        hue = (hue * 31 + c.unicode()) % 360;
    return QColor::fromHsv(hue, 40, 240);
}
