#pragma once
#include "TileCache.h"
#include "TileMap.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <deque>
#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

namespace vt {

// What a tile server answered.
struct TileAnswer {
    enum Kind { Fresh, NotModified, Refused, Unreachable, Dropped };
    Kind kind = Unreachable;
    CachedTile tile; // Fresh: the tile; NotModified: its new expiry only
    int status = 0; // Refused: the HTTP status
};

// Asks tile services for tiles as their usage policies want it: the
// program's own User-Agent, at most a map's `connections` downloads at once,
// the cached tile's validators so an unchanged tile costs no download, and
// no header that would refuse a cached answer.
class TileDownloader : public QObject {
    Q_OBJECT
public:
    explicit TileDownloader(QObject* parent = nullptr);

    using Done = std::function<void(const TileAnswer&)>;
    // done runs once, unless `asker` is gone first: a tile the page no longer
    // wants is not downloaded, or its download is cut off.
    void fetch(const TileMap& map, const TileAddress& tile, const CachedTile* known, QObject* asker, Done done);

    // The map's downloads that have not started are not made: its layer left
    // the page. They end as Dropped.
    void dropWaiting(const QString& mapId);

    // Tests: every request goes to this loopback server instead, as
    // standIn/HOST/PATH.
    void sendRequestsTo(const QUrl& standIn) { m_standIn = standIn; }

    static QByteArray userAgent();

private:
    struct Job {
        QUrl url;
        QByteArray etag, lastModified;
        qint64 minKeepSeconds = 0;
        QPointer<QObject> asker;
        Done done;
    };
    struct Queue {
        int limit = 2;
        int running = 0;
        std::deque<Job> waiting;
    };
    void startNext(const QString& mapId);
    void finish(QNetworkReply* reply, const Job& job);

    QNetworkAccessManager* m_network;
    QHash<QString, Queue> m_queues; // by map id
    QUrl m_standIn;
};

// When an answer's tile is to be asked for again: as its Cache-Control
// max-age or Expires says, else after minKeepSeconds, never sooner than now.
qint64 tileExpiry(const QByteArray& cacheControl, const QByteArray& expires, qint64 now, qint64 minKeepSeconds);

} // namespace vt
