/*
 * Reads a folder of .ini files into maps, one for each file. A file that cannot be used still
 * gives a map, with the reason in its error, so it can be named to the user while chooseMap()
 * passes it over.
 */
#include "UserMaps.h"

#include "IniFile.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace vt {
namespace {

// Why the map cannot be used; empty when it can.
QString problemOf(const TileMap& map, bool zoomsRead)
{
    if (map.url.isEmpty())
        return QStringLiteral("it has no URL");
    for (const char* field : {"{z}", "{x}", "{y}"})
        if (!map.url.contains(QLatin1String(field)))
            return QStringLiteral("its URL lacks %1").arg(QLatin1String(field));
    if (map.url.contains(QLatin1String("{s}")) && map.subdomains.isEmpty())
        return QStringLiteral("its URL has {s} but it names no Subdomains");
    if (map.url.contains(QLatin1String("{apikey}")) && map.apiKey.isEmpty())
        return QStringLiteral("its URL has {apikey} but it gives no ApiKey");
    // A trial address for tile 0/0/0. It comes after the checks above so that {s} and {apikey}
    // have something to be filled with.
    const QUrl url = map.tileUrl(0, 0, 0);
    if (!url.isValid() || url.host().isEmpty()
        || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http")))
        return QStringLiteral("its URL is no http or https address");
    // Equal limits are a valid range of one zoom, while 12 to 8 is refused.
    if (!zoomsRead || map.minZoom < 0 || map.maxZoom > 22 || map.minZoom > map.maxZoom)
        return QStringLiteral("MinZoom and MaxZoom are no zoom range within 0 to 22");
    return {};
}

} // namespace

TileMap readUserMap(const QString& path)
{
    const IniFile ini(path);
    const QString section = QStringLiteral("Map");
    const auto text = [&](const char* key) { return ini.readString(section, QLatin1String(key)).value_or(QString()); };
    TileMap map;
    map.name = text("Name");
    if (map.name.isEmpty())
        map.name = QFileInfo(path).completeBaseName();
    // The id comes from the file's name, so changing Name keeps the cached tiles: "My Map.ini"
    // gives "usermymap". The prefix keeps it apart from the built-in maps' ids.
    map.id = QStringLiteral("user") + mapIdOf(QFileInfo(path).completeBaseName());
    map.url = text("URL");
    map.subdomains = text("Subdomains");
    // The page takes attributions as HTML, so the file's text is escaped and a tag in it shows as
    // plain text.
    map.attribution = text("Attribution").toHtmlEscaped();
    map.apiKey = text("ApiKey");
    // A zoom that is given must be a number; one that is not keeps the default.
    const auto zoom = [&](const char* key, int defaultValue) {
        const auto given = ini.readString(section, QLatin1String(key));
        return given ? parseIniInteger(*given) : std::optional(defaultValue);
    };
    // An unreadable number gives nullopt. The map then gets the default, but zoomsRead turns false
    // and problemOf() refuses it.
    const std::optional<int> minZoom = zoom("MinZoom", 0), maxZoom = zoom("MaxZoom", 19);
    map.minZoom = minZoom.value_or(0);
    map.maxZoom = maxZoom.value_or(19);
    const bool zoomsRead = minZoom && maxZoom;
    // A refused file is reported as such, before its fields are looked at.
    QString problem = ini.refusal() != IniFile::Refusal::None ? QStringLiteral("it is no regular file of at most 1 MiB") : problemOf(map, zoomsRead);
    if (!problem.isEmpty())
        map.error = QStringLiteral("The map file %1 cannot be used: %2.").arg(QDir::toNativeSeparators(path), problem);
    return map;
}

std::vector<TileMap> readUserMaps(const QString& mapsFolder)
{
    std::vector<TileMap> maps;
    const QDir folder(mapsFolder);
    // Sorted by name, so the maps keep their order from run to run. Subfolders are not searched.
    for (const QString& name : folder.entryList({QStringLiteral("*.ini")}, QDir::Files | QDir::Readable, QDir::Name))
        maps.push_back(readUserMap(folder.filePath(name)));
    return maps;
}

} // namespace vt
