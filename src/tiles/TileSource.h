#pragma once
#include "TileAddress.h"
#include "TileCache.h"
#include "TileMap.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace vt {

class MbTilesFile;
class TileDownloader;
struct TileAnswer;

// Where the page's tiles come from: a map file's own tiles, else the cache
// while its tile is fresh, else the tile service, which is asked to revalidate
// a cached tile. When the service cannot be reached or refuses, a cached tile
// is shown however old (a map is better than none), and a tile never seen
// stays the empty background.
class TileSource : public QObject {
    Q_OBJECT
public:
    using OnlineProbe = std::function<bool()>;
    // cachePath: the tile cache's SQLite file, bounded by cacheBytes; empty
    // keeps nothing between runs.
    TileSource(OnlineProbe online, const QString& cachePath, qint64 cacheBytes, QObject* parent = nullptr);
    ~TileSource() override;

    // The maps whose tiles the page shows, available at their ids; the
    // downloads of the others that have not started are not made.
    void showMaps(const QList<TileMap>& maps);

    // reply runs once with the tile's bytes, or nullopt when there is none;
    // not at all when `asker` goes first.
    using Reply = std::function<void(const std::optional<QByteArray>& tile)>;
    void tile(const TileAddress& address, QObject* asker, Reply reply);

    TileDownloader* downloader() const { return m_downloader; }

signals:
    // For the status bar: no network, or a service that refuses its tiles
    // (once per service and run).
    // Tiles cannot be had: httpStatus is the refusing server's answer for
    // the map named, 0 when offline (and no map is named).
    void problem(const QString& mapName, int httpStatus);

private:
    void answered(const TileMap& map, const TileAddress& address, const std::optional<CachedTile>& cached,
        const TileAnswer& answer, const Reply& reply);
    void reportOffline();

    OnlineProbe m_online;
    std::unique_ptr<TileCache> m_cache;
    TileDownloader* m_downloader;
    QHash<QString, TileMap> m_maps; // by id
    QHash<QString, std::shared_ptr<MbTilesFile>> m_files; // the map files' readers, by map id
    QSet<QString> m_refusing; // services whose refusal was reported
    bool m_offlineReported = false;
};


} // namespace vt
