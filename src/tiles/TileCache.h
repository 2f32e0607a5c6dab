#pragma once
#include "TileAddress.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace vt {

// A tile as the cache holds it, with what revalidating it needs.
struct CachedTile {
    QByteArray data;
    QByteArray etag; // the server's ETag; empty when it gave none
    QByteArray lastModified; // its Last-Modified, as sent
    qint64 expires = 0; // seconds since the epoch after which it is asked for again
};

// The tiles seen before, in one SQLite file laid out like MBTiles (a tiles
// table with a map column and the HTTP answer's validators added). Bounded:
// once its pages hold more than maxBytes, the least recently used tiles go.
// Several windows (processes) may share the file: it is in WAL mode and every
// change is one transaction, so a kill mid-write loses at most that tile.
class TileCache {
public:
    TileCache(const QString& path, qint64 maxBytes);
    ~TileCache();
    TileCache(const TileCache&) = delete;
    TileCache& operator=(const TileCache&) = delete;

    // Why the cache cannot be used (it then holds and keeps nothing); empty
    // when it can.
    const QString& error() const { return m_error; }

    // The tile, marked as used now; nullopt when the cache holds none.
    std::optional<CachedTile> find(const TileAddress& tile);
    void store(const TileAddress& tile, const CachedTile& cached);
    // A revalidated tile: kept as it is, until expires.
    void refresh(const TileAddress& tile, qint64 expires);

    // The bytes its file's pages hold.
    qint64 bytesUsed();

private:
    bool setUp();
    bool run(const char* sql);
    void evict();

    QString m_connection;
    qint64 m_maxBytes;
    QString m_error;
};

} // namespace vt
