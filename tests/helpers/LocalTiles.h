#pragma once
#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QTcpServer>
#include <QUrl>

#include <functional>
#include <utility>

namespace vt {
class TileDownloader;
}

// Stands in for the tile servers on this machine: a loopback HTTP server a
// tile downloader sends its requests to. It answers each with a small
// generated tile (a colour of its own per tile host, the overlay's
// transparent with a line) unless told otherwise, and records every request
// with its headers.
class LocalTiles : public QTcpServer {
    Q_OBJECT
public:
    explicit LocalTiles(vt::TileDownloader* downloader);
    ~LocalTiles() override;

    struct Request {
        QString address; // as the program meant it: https://HOST/PATH
        QHash<QByteArray, QByteArray> headers; // names in lower case
    };
    struct Answer {
        int status = 200;
        QList<std::pair<QByteArray, QByteArray>> headers;
        QByteArray body;
        int delayMs = 0;
    };
    // What to answer; by default the host's tile with status 200.
    std::function<Answer(const Request&)> answer;
    Answer tileAnswer(const Request& request);

    QStringList asked; // full addresses, in the order asked
    QList<Request> requests;
    QStringList hostsAsked() const;
    int mostAtOnce = 0; // the most requests waiting for their answer at one time
    int mostConnections = 0; // the most connections open at one time

    // The colour of a base map host's tiles, but for their thin frame.
    static QColor tileColour(const QString& host);

private:
    void serve(class QTcpSocket* socket);
    QByteArray tile(const QString& host);

    vt::TileDownloader* m_downloader;
    QHash<QString, QByteArray> m_tiles;
    int m_open = 0;
    int m_connections = 0;
};
