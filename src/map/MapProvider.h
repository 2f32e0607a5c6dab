#pragma once
#include <QString>
#include <QStringList>

#include <optional>

namespace vt {

// The maps the pane can draw on: three key-less raster base maps through
// Leaflet, and Google Maps, which needs the user's key.
enum class MapProvider { OpenStreetMap, CyclOSM, OpenTopoMap, Google };

bool isLeaflet(MapProvider provider);

// The name in the settings file and in the Map menu.
QString providerName(MapProvider provider);
std::optional<MapProvider> providerFromName(const QString& name);

// The saved choice when it can be had, else Google Maps with a key and
// OpenStreetMap without one; Google Maps is never chosen without a key.
MapProvider chooseProvider(const QString& savedName, bool haveKey);

// A raster tile layer as Leaflet takes it.
struct TileSource {
    QString url; // with {s}, {z}, {x}, {y}
    QString subdomains;
    QString attribution; // HTML, as the tile licences ask
    int maxZoom = 19;
    // The hosts the url reaches, one per subdomain.
    QStringList hosts() const;
};

TileSource baseTiles(MapProvider provider);

// Waymarked Trails' cycling routes, over any base map.
TileSource cyclingOverlay();

// The Leaflet page's call that puts the provider's base map under the route
// and readies its cycling overlay; "SetTiles(null,null)" (no tile at all)
// for none.
QString tilesCall(std::optional<MapProvider> provider);

} // namespace vt
