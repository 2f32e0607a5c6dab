#pragma once
#include "TileAddress.h"
#include "TileMap.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace vt {

// An MBTiles file opened as an offline map, read-only: its raster tiles and
// the map entry its metadata describes.
class MbTilesFile {
public:
    explicit MbTilesFile(const QString& path);
    ~MbTilesFile();
    MbTilesFile(const MbTilesFile&) = delete;
    MbTilesFile& operator=(const MbTilesFile&) = delete;

    // The map for the Map menu: its name, attribution, bounds and zoom range
    // from the metadata; with the error set when the file cannot be shown
    // (not an MBTiles file, vector tiles).
    const TileMap& map() const { return m_map; }

    // The tile's bytes (PNG, JPEG or WebP); nullopt when the file has none.
    std::optional<QByteArray> tile(const TileAddress& tile) const;

private:
    void describe();

    QString m_connection;
    TileMap m_map;
};

} // namespace vt
