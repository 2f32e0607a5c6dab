/*
 * Writes and reads the page's tile addresses: the template puts the map's id in the host, and the
 * parser takes it from there with three path numbers.
 */
#include "TileAddress.h"

#include "TileMap.h"

#include <QStringList>

namespace vt {

QString tileSchemeTemplate(const TileMap& map)
{
    return QStringLiteral("%1://%2/{z}/{x}/{y}").arg(QLatin1String(kTileScheme), map.id);
}

std::optional<TileAddress> tileAddressOf(const QUrl& url)
{
    if (url.scheme() != QLatin1String(kTileScheme) || url.host().isEmpty())
        return std::nullopt;
    const QStringList parts = url.path().split(u'/', Qt::SkipEmptyParts);
    if (parts.size() != 3)
        return std::nullopt;
    int numbers[3];
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        numbers[i] = parts[i].toInt(&ok);
        if (!ok || numbers[i] < 0)
            return std::nullopt;
    }
    const auto [z, x, y] = numbers;
    // Zoom z has 2^z columns and rows, so zoom 3 allows 0 to 7. Testing z first keeps 1 << z
    // within an int.
    if (z > 30 || x >= (1 << z) || y >= (1 << z))
        return std::nullopt;
    return TileAddress{url.host(), z, x, y};
}

} // namespace vt
