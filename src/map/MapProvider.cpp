/*
 * Turns the saved map name into a provider, and a provider into the script call that hands the
 * Leaflet page its tile layers. chooseProvider reads the settings text through providerFromName,
 * which compares it with what providerName returns, so each name is spelled in one place.
 * tilesCall writes baseTiles and cyclingOverlay into one call as script objects; Google Maps takes
 * no such layers and gets the null call.
 */
#include "MapProvider.h"

#include "MapScriptCalls.h"

namespace vt {
namespace {

const QString kOsmAttribution
    = QStringLiteral("&copy; <a href=\"https://www.openstreetmap.org/copyright\">OpenStreetMap</a> contributors");

} // namespace

bool isLeaflet(MapProvider provider) { return provider != MapProvider::Google; }

QString providerName(MapProvider provider)
{
    switch (provider) {
    case MapProvider::OpenStreetMap:
        return QStringLiteral("OpenStreetMap");
    case MapProvider::CyclOSM:
        return QStringLiteral("CyclOSM");
    case MapProvider::OpenTopoMap:
        return QStringLiteral("OpenTopoMap");
    case MapProvider::Google:
        break;
    }
    return QStringLiteral("Google Maps");
}

std::optional<MapProvider> providerFromName(const QString& name)
{
    // A provider left out of this list is never recognised by its name, even with a case of its
    // own in providerName.
    for (MapProvider p : {MapProvider::OpenStreetMap, MapProvider::CyclOSM, MapProvider::OpenTopoMap, MapProvider::Google})
        if (name.compare(providerName(p), Qt::CaseInsensitive) == 0)
            return p;
    return std::nullopt;
}

MapProvider chooseProvider(const QString& savedName, bool haveKey)
{
    // Outer spaces and letter case do not matter: " google maps " gives Google with a key and
    // OpenStreetMap without one.
    const std::optional<MapProvider> saved = providerFromName(savedName.trimmed());
    if (saved && (*saved != MapProvider::Google || haveKey))
        return *saved;
    return haveKey ? MapProvider::Google : MapProvider::OpenStreetMap;
}

QStringList TileSource::hosts() const
{
    const qsizetype from = url.indexOf(QLatin1String("://")) + 3;
    const QString host = url.mid(from, url.indexOf(u'/', from) - from);
    if (!host.contains(QLatin1String("{s}")))
        return {host};
    // Each character is a subdomain of its own, so "abc" gives three hosts; a url with {s} but no
    // subdomains gives an empty list.
    QStringList out;
    for (const QChar s : subdomains)
        out << QString(host).replace(QLatin1String("{s}"), s);
    return out;
}

TileSource baseTiles(MapProvider provider)
{
    switch (provider) {
    case MapProvider::CyclOSM:
        return {QStringLiteral("https://{s}.tile-cyclosm.openstreetmap.fr/cyclosm/{z}/{x}/{y}.png"), QStringLiteral("abc"),
            QStringLiteral("<a href=\"https://www.cyclosm.org\">CyclOSM</a> | Map data: ") + kOsmAttribution, 20};
    case MapProvider::OpenTopoMap:
        return {QStringLiteral("https://{s}.tile.opentopomap.org/{z}/{x}/{y}.png"), QStringLiteral("abc"),
            QStringLiteral("Map data: ") + kOsmAttribution
                + QStringLiteral(", SRTM | Map style: &copy; <a href=\"https://opentopomap.org\">OpenTopoMap</a> "
                                 "(<a href=\"https://creativecommons.org/licenses/by-sa/3.0/\">CC-BY-SA</a>)"),
            17};
    case MapProvider::OpenStreetMap:
    case MapProvider::Google:
        break;
    }
    // Google shares this result, though tilesCall returns before asking for it. The url has no
    // {s}, hence the empty subdomains.
    return {QStringLiteral("https://tile.openstreetmap.org/{z}/{x}/{y}.png"), QString(), kOsmAttribution, 19};
}

TileSource cyclingOverlay()
{
    return {QStringLiteral("https://tile.waymarkedtrails.org/cycling/{z}/{x}/{y}.png"), QString(),
        QStringLiteral("Cycling routes: &copy; <a href=\"https://waymarkedtrails.org\">waymarkedtrails.org</a> "
                       "(<a href=\"https://creativecommons.org/licenses/by-sa/3.0/\">CC-BY-SA</a>)"),
        19};
}

QString tilesCall(std::optional<MapProvider> provider)
{
    if (!provider || !isLeaflet(*provider))
        return QStringLiteral("SetTiles(null,null)");
    // The three texts go in together, so markers inside them are not searched for. maxZoom follows
    // in a second call that fills the lowest marker left, so none of the texts may hold a percent
    // sign followed by a digit.
    const auto layer = [](const TileSource& tiles) {
        return QStringLiteral("{url:%1,subdomains:%2,attribution:%3,maxZoom:%4}")
            .arg(scriptString(tiles.url), scriptString(tiles.subdomains), scriptString(tiles.attribution))
            .arg(tiles.maxZoom);
    };
    return QStringLiteral("SetTiles(%1,%2)").arg(layer(baseTiles(*provider)), layer(cyclingOverlay()));
}

} // namespace vt
