#pragma once
#include <QString>
#include <QUrl>

#include <optional>

namespace vt {

struct TileMap;

// The page asks the program for its tiles at a scheme of the program's own,
// velotrace-tile://MAP/Z/X/Y, and never a tile server itself.
inline constexpr char kTileScheme[] = "velotrace-tile";

struct TileAddress {
    QString map; // the map's id
    int z = 0, x = 0, y = 0;
};

// The map's tile address template for Leaflet.
QString tileSchemeTemplate(const TileMap& map);

// The tile a request of the page names; nullopt for any other address, and
// for coordinates outside the zoom's grid.
std::optional<TileAddress> tileAddressOf(const QUrl& url);

} // namespace vt
