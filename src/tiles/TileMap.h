#pragma once
#include <QString>
#include <QUrl>

#include <array>
#include <optional>
#include <vector>

namespace vt {

// One map the Leaflet page can draw: a tile service (an address template) or
// an MBTiles file, with what its tile policy asks of us.
struct TileMap {
    QString id; // the host of its tiles at the program's tile scheme, and its key in the tile cache
    QString name; // in the Map menu and the settings file
    QString url; // with {z}, {x}, {y}, optional {s} and {apikey}; empty for a map file
    QString file; // an MBTiles file; empty for a tile service
    QString subdomains; // one letter each, for {s}
    QString attribution; // HTML, as the tile licences ask
    QString apiKey; // for {apikey}; never shown
    int minZoom = 0;
    int maxZoom = 19;
    int connections = 2; // downloads at once the service allows
    qint64 minKeepSeconds = 7 * 24 * 3600; // a tile is kept at least this long when its answer says nothing
    std::optional<std::array<double, 4>> bounds; // south, west, north, east
    QString error; // why the map cannot be shown; empty when it can

    bool available() const { return error.isEmpty(); }
    // The service's address of a tile; {s} goes round the subdomains.
    QUrl tileUrl(int z, int x, int y) const;
};

// text in lower case, letters and digits only, as a map's id takes it.
QString mapIdOf(const QString& text);

// OpenStreetMap, CyclOSM and OpenTopoMap.
const std::vector<TileMap>& builtInMaps();

// Waymarked Trails' cycling routes, over any base map.
const TileMap& cyclingOverlay();

inline const QString kGoogleMapsName = QStringLiteral("Google Maps");

// The saved choice among `maps` (or Google Maps with a key) when it can be
// had, else Google Maps with a key and the first map without one; nullopt
// stands for Google Maps.
std::optional<TileMap> chooseMap(const QString& savedName, bool haveKey, const std::vector<TileMap>& maps);

// The Leaflet page's call that puts the base map under the route and readies
// the cycling overlay; "SetTiles(null,null)" for no map.
QString tilesCall(const TileMap* base);

} // namespace vt
