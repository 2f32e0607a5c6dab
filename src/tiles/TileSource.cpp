/*
 * Decides for each tile whether a map file, the cache or the service answers. tile() replies at
 * once where it can; otherwise the downloader's answer comes to answered(), which updates the
 * cache and replies. Being offline is reported again after a good answer in between, a service's
 * refusal just once in the object's life.
 */
#include "TileSource.h"

#include "MbTilesFile.h"
#include "TileCache.h"
#include "TileDownloader.h"

#include <QDateTime>

namespace vt {

TileSource::TileSource(OnlineProbe online, const QString& cachePath, qint64 cacheBytes, QObject* parent)
    : QObject(parent)
    , m_online(std::move(online))
    , m_cache(std::make_unique<TileCache>(cachePath.isEmpty() ? QStringLiteral(":memory:") : cachePath, cacheBytes))
    , m_downloader(new TileDownloader(this))
{
}

TileSource::~TileSource() = default;

void TileSource::showMaps(const QList<TileMap>& maps)
{
    // The old ids are taken before the map list is cleared, to tell afterwards which maps have
    // left.
    const QStringList before = m_maps.keys();
    m_maps.clear();
    for (const TileMap& map : maps) {
        m_maps.insert(map.id, map);
        // A reader stays in m_files when its map leaves, so showing the map again does not open
        // the file anew.
        if (!map.file.isEmpty() && !m_files.contains(map.id))
            m_files.insert(map.id, std::make_shared<MbTilesFile>(map.file));
    }
    for (const QString& id : before)
        if (!m_maps.contains(id))
            m_downloader->dropWaiting(id);
}

void TileSource::tile(const TileAddress& address, QObject* asker, Reply reply)
{
    const auto map = m_maps.constFind(address.map);
    // A map must have been given to showMaps() first; an unknown id or a zoom outside its range
    // has no tile.
    if (map == m_maps.cend() || address.z < map->minZoom || address.z > map->maxZoom) {
        reply(std::nullopt);
        return;
    }
    if (const auto file = m_files.value(address.map)) {
        reply(file->tile(address));
        return;
    }
    const std::optional<CachedTile> cached = m_cache->find(address);
    // A tile that expires this very second is already stale.
    if (cached && cached->expires > QDateTime::currentSecsSinceEpoch()) {
        reply(cached->data);
        return;
    }
    if (!m_online()) {
        reportOffline();
        reply(cached ? std::optional(cached->data) : std::nullopt);
        return;
    }
    // The callback holds its own copies of the map and the cached tile, because showMaps() may
    // replace m_maps before the answer arrives.
    m_downloader->fetch(*map, address, cached ? &*cached : nullptr, asker,
        [this, map = *map, address, cached, reply](const TileAnswer& answer) { answered(map, address, cached, answer, reply); });
}

void TileSource::answered(const TileMap& map, const TileAddress& address, const std::optional<CachedTile>& cached,
    const TileAnswer& answer, const Reply& reply)
{
    switch (answer.kind) {
    case TileAnswer::Fresh:
        m_offlineReported = false;
        m_cache->store(address, answer.tile);
        reply(answer.tile.data);
        return;
    case TileAnswer::NotModified:
        m_offlineReported = false;
        // A 304 has no body, so the bytes must come from the copy taken when the tile was asked
        // for.
        if (cached) {
            m_cache->refresh(address, answer.tile.expires);
            reply(cached->data);
        } else {
            reply(std::nullopt);
        }
        return;
    case TileAnswer::Refused:
        if (!m_refusing.contains(map.id)) {
            m_refusing.insert(map.id);
            emit problem(map.name, answer.status);
        }
        break;
    case TileAnswer::Unreachable:
        reportOffline();
        break;
    case TileAnswer::Dropped:
        break;
    }
    // Refused, unreachable and dropped tiles all end here, with the stale copy if there is one.
    reply(cached ? std::optional(cached->data) : std::nullopt);
}

void TileSource::reportOffline()
{
    if (m_offlineReported)
        return;
    m_offlineReported = true;
    emit problem(QString(), 0);
}

} // namespace vt
