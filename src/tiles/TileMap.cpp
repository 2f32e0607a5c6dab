/*
 * Describes the maps the page can draw and chooses the one to start with. tileUrl() fills in a
 * service's template for the real request, while tilesCall() gives the page addresses at the
 * program's own scheme, so the service's URL and key stay out of the script.
 */
#include "TileMap.h"

#include "MapScriptCalls.h"
#include "TileAddress.h"

namespace vt {
namespace {

const QString kOsmAttribution
    = QStringLiteral("&copy; <a href=\"https://www.openstreetmap.org/copyright\">OpenStreetMap</a> contributors");

// Fields not set here keep TileMap's defaults, among them two connections and seven days of
// keeping.
TileMap service(const char* name, const char* url, const char* subdomains, const QString& attribution, int maxZoom)
{
    TileMap map;
    map.name = QLatin1String(name);
    map.id = mapIdOf(map.name);
    map.url = QLatin1String(url);
    map.subdomains = QLatin1String(subdomains);
    map.attribution = attribution;
    map.maxZoom = maxZoom;
    return map;
}

} // namespace

// The id serves as a URL host, which QUrl turns to lower case, so it must be lower case already to
// match again. Characters outside a to z and 0 to 9 are dropped, accented letters too: "Map No. 2"
// becomes "mapno2".
QString mapIdOf(const QString& text)
{
    QString id;
    for (const QChar c : text.toLower())
        if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'))
            id += c;
    return id;
}

QUrl TileMap::tileUrl(int z, int x, int y) const
{
    QString address = url;
    // The choice depends on the tile alone, so a tile has the same address each time: x 5 and y 3
    // with "abc" give 8 % 3 = 2, which is "c".
    if (!subdomains.isEmpty())
        address.replace(QLatin1String("{s}"), subdomains.at((x + y) % subdomains.size()));
    // The key goes in last, so braces within it are not taken for fields.
    address.replace(QLatin1String("{z}"), QString::number(z))
        .replace(QLatin1String("{x}"), QString::number(x))
        .replace(QLatin1String("{y}"), QString::number(y))
        .replace(QLatin1String("{apikey}"), apiKey);
    return QUrl(address);
}

// Their usage policies: an application names itself, downloads over at most
// two connections and keeps what it got.
const std::vector<TileMap>& builtInMaps()
{
    // Built once, at the first call, so references to it hold for the rest of the run.
    static const std::vector<TileMap> maps{
        service("OpenStreetMap", "https://tile.openstreetmap.org/{z}/{x}/{y}.png", "", kOsmAttribution, 19),
        service("CyclOSM", "https://{s}.tile-cyclosm.openstreetmap.fr/cyclosm/{z}/{x}/{y}.png", "abc",
            QStringLiteral("<a href=\"https://www.cyclosm.org\">CyclOSM</a> | Map data: ") + kOsmAttribution, 20),
        service("OpenTopoMap", "https://{s}.tile.opentopomap.org/{z}/{x}/{y}.png", "abc",
            QStringLiteral("Map data: ") + kOsmAttribution
                + QStringLiteral(", SRTM | Map style: &copy; <a href=\"https://opentopomap.org\">OpenTopoMap</a> "
                                 "(<a href=\"https://creativecommons.org/licenses/by-sa/3.0/\">CC-BY-SA</a>)"),
            17),
    };
    return maps;
}

const TileMap& cyclingOverlay()
{
    static const TileMap overlay = service("Waymarked Trails cycling", "https://tile.waymarkedtrails.org/cycling/{z}/{x}/{y}.png", "",
        QStringLiteral("Cycling routes: &copy; <a href=\"https://waymarkedtrails.org\">waymarkedtrails.org</a> "
                       "(<a href=\"https://creativecommons.org/licenses/by-sa/3.0/\">CC-BY-SA</a>)"),
        19);
    return overlay;
}

// A saved " cyclosm " finds CyclOSM, as spaces around it and case do not count. Google Maps saved
// without a key matches no built-in map and ends at the first map.
std::optional<TileMap> chooseMap(const QString& savedName, bool haveKey, const std::vector<TileMap>& maps)
{
    const QString saved = savedName.trimmed();
    if (haveKey && saved.compare(kGoogleMapsName, Qt::CaseInsensitive) == 0)
        return std::nullopt;
    // A map with an error is passed over even when it is the saved one.
    for (const TileMap& map : maps)
        if (map.available() && saved.compare(map.name, Qt::CaseInsensitive) == 0)
            return map;
    // Without a key, nullopt comes back only when there are no maps at all.
    if (haveKey || maps.empty())
        return std::nullopt;
    return maps.front();
}

QString tilesCall(const TileMap* base)
{
    if (!base)
        return QStringLiteral("SetTiles(null,null)");
    const auto layer = [](const TileMap& map) {
        QString bounds = QStringLiteral("null");
        // Leaflet takes bounds as two corners, south-west then north-east. 17 significant digits
        // bring a double back exactly.
        if (map.bounds)
            bounds = QStringLiteral("[[%1,%2],[%3,%4]]")
                         .arg((*map.bounds)[0], 0, 'g', 17)
                         .arg((*map.bounds)[1], 0, 'g', 17)
                         .arg((*map.bounds)[2], 0, 'g', 17)
                         .arg((*map.bounds)[3], 0, 'g', 17);
        return QStringLiteral("{url:%1,attribution:%2,minZoom:%3,maxZoom:%4,bounds:%5}")
            .arg(scriptString(tileSchemeTemplate(map)), scriptString(map.attribution))
            .arg(map.minZoom)
            .arg(map.maxZoom)
            .arg(bounds);
    };
    // Both layers go in with one arg() call, so a percent sign and digit in the first one's text
    // is not taken for the place of the second.
    return QStringLiteral("SetTiles(%1,%2)").arg(layer(*base), layer(cyclingOverlay()));
}

} // namespace vt
