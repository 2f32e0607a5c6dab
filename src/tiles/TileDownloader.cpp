/*
 * Holds a queue for each map id and starts jobs from its front while fewer than the map's limit
 * are running. fetch() queues a job and startNext() turns it into a request. When the reply
 * finishes, finish() sorts the outcome into a TileAnswer for the job's callback, and startNext()
 * fills the free place.
 */
#include "TileDownloader.h"

#include <QDateTime>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>

namespace vt {
namespace {

// Long enough for a slow server, short enough that a hung one frees its
// connection for the next tile.
constexpr int kTransferTimeoutMs = 20000;

} // namespace

QByteArray TileDownloader::userAgent() { return QByteArrayLiteral(VT_USER_AGENT); }

TileDownloader::TileDownloader(QObject* parent)
    : QObject(parent)
    , m_network(new QNetworkAccessManager(this))
{
}

// The validators are copied out of known, so the pointer need only last for the call. Without them
// the request is unconditional.
void TileDownloader::fetch(const TileMap& map, const TileAddress& tile, const CachedTile* known, QObject* asker, Done done)
{
    Queue& queue = m_queues[map.id];
    // At least one, since with a limit of zero the queue would never move.
    queue.limit = std::max(1, map.connections);
    Job job{map.tileUrl(tile.z, tile.x, tile.y), {}, {}, map.minKeepSeconds, asker, std::move(done)};
    if (known) {
        job.etag = known->etag;
        job.lastModified = known->lastModified;
    }
    queue.waiting.push_back(std::move(job));
    startNext(map.id);
}

void TileDownloader::dropWaiting(const QString& mapId)
{
    std::deque<Job> dropped;
    // The queue is emptied before the callbacks run, so one that calls fetch() does not change the
    // list being walked. Downloads already running go on.
    dropped.swap(m_queues[mapId].waiting);
    TileAnswer answer;
    answer.kind = TileAnswer::Dropped;
    for (const Job& job : dropped)
        if (job.asker)
            job.done(answer);
}

// With a limit of 2, one download running and three jobs waiting, one job starts. Jobs whose asker
// is gone are thrown away without taking a place.
void TileDownloader::startNext(const QString& mapId)
{
    Queue& queue = m_queues[mapId];
    while (queue.running < queue.limit && !queue.waiting.empty()) {
        Job job = std::move(queue.waiting.front());
        queue.waiting.pop_front();
        if (!job.asker)
            continue;
        QUrl url = job.url;
        if (m_standIn.isValid())
            url = m_standIn.resolved(QUrl(url.host() + url.path(QUrl::FullyEncoded)
                + (url.hasQuery() ? QLatin1Char('?') + url.query(QUrl::FullyEncoded) : QString())));
        QNetworkRequest request(url);
        request.setHeader(QNetworkRequest::UserAgentHeader, userAgent());
        request.setTransferTimeout(kTransferTimeoutMs);
        // A tile server gets no cookie back: nothing ties one view to the next.
        request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
        request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
        if (!job.etag.isEmpty())
            request.setRawHeader("If-None-Match", job.etag);
        if (!job.lastModified.isEmpty())
            request.setRawHeader("If-Modified-Since", job.lastModified);
        QNetworkReply* reply = m_network->get(request);
        // An aborted reply also emits finished(), so the handler below takes this count back in
        // that case too.
        ++queue.running;
        // The page dropped the tile (it left the view): the download stops.
        if (QObject* asker = job.asker)
            connect(asker, &QObject::destroyed, reply, &QNetworkReply::abort);
        // The count goes down before finish() runs, so a callback that fetches again can use the
        // free place at once. The reply is deleted later because this runs inside its own signal.
        connect(reply, &QNetworkReply::finished, this, [this, mapId, reply, job = std::move(job)] {
            reply->deleteLater();
            --m_queues[mapId].running;
            finish(reply, job);
            startNext(mapId);
        });
    }
}

void TileDownloader::finish(QNetworkReply* reply, const Job& job)
{
    if (!job.asker)
        return;
    // The kind starts as Unreachable and stays so without an HTTP status, as after a timeout. The
    // same goes for a 200 whose body broke off, so part of a tile is not passed on as Fresh.
    TileAnswer answer;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const qint64 expires = tileExpiry(reply->rawHeader("Cache-Control"), reply->rawHeader("Expires"),
        QDateTime::currentSecsSinceEpoch(), job.minKeepSeconds);
    if (status == 304) {
        answer.kind = TileAnswer::NotModified;
        answer.tile.expires = expires;
    } else if (status == 200 && reply->error() == QNetworkReply::NoError) {
        answer.kind = TileAnswer::Fresh;
        answer.tile = {reply->readAll(), reply->rawHeader("ETag"), reply->rawHeader("Last-Modified"), expires};
    } else if (status >= 400) {
        answer.kind = TileAnswer::Refused;
        answer.status = status;
    }
    job.done(answer);
}

// max-age wins over Expires: with now at 1000, max-age=60 gives 1060 whatever Expires says.
qint64 tileExpiry(const QByteArray& cacheControl, const QByteArray& expires, qint64 now, qint64 minKeepSeconds)
{
    static const QRegularExpression maxAge(QStringLiteral("(?:^|[,\\s])max-age\\s*=\\s*\"?(\\d+)"),
        QRegularExpression::CaseInsensitiveOption);
    // The cap of ten years keeps the sum from overflowing. Digits too long for 64 bits convert to
    // 0, which means expired now.
    if (const auto match = maxAge.match(QString::fromLatin1(cacheControl)); match.hasMatch())
        return now + std::min<qint64>(match.captured(1).toLongLong(), 10LL * 365 * 24 * 3600);
    if (!expires.isEmpty()) {
        const QDateTime at = QDateTime::fromString(QString::fromLatin1(expires).trimmed(), Qt::RFC2822Date);
        // An unreadable date means already expired (RFC 9111).
        return std::max(now, at.isValid() ? at.toSecsSinceEpoch() : now);
    }
    return now + minKeepSeconds;
}

} // namespace vt
