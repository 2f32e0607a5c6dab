/*
 * Opens an MBTiles map, an SQLite database of raster tiles, read-only and serves its tiles one by
 * one. The constructor fills in the file's identity and opens the connection, then describe checks
 * the content and fills in the rest of m_map. A failure on the way is left as text in m_map.error,
 * and tile relies on m_map to tell whether the map is usable. The methods share the database
 * connection by name, and Qt wants it used in the thread that made it.
 */
#include "MbTilesFile.h"

#include <QAtomicInteger>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace vt {
namespace {

QString fileName(const QString& path) { return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()); }

// The metadata's bounds as south, west, north, east from its "west,south,east,north".
std::optional<std::array<double, 4>> boundsOf(const QString& text)
{
    const QStringList parts = text.split(u',');
    if (parts.size() != 4)
        return std::nullopt;
    // Stays in the order of the text until the return: "5.9,45.8,10.5,47.8" comes out as 45.8,
    // 5.9, 47.8, 10.5.
    double v[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        v[i] = parts[i].trimmed().toDouble(&ok);
        if (!ok)
            return std::nullopt;
    }
    // Empty or reversed boxes are refused, and so is one across the 180th meridian, whose west is
    // greater than its east. The map then simply has no bounds.
    if (v[0] >= v[2] || v[1] >= v[3] || v[1] < -90 || v[3] > 90 || v[0] < -180 || v[2] > 180)
        return std::nullopt;
    return std::array<double, 4>{v[1], v[0], v[3], v[2]};
}

// What the first tile's bytes are, for a file whose metadata names no format.
QString formatOfBytes(const QByteArray& data)
{
    if (data.startsWith("\x89PNG"))
        return QStringLiteral("png");
    if (data.startsWith("\xff\xd8"))
        return QStringLiteral("jpg");
    // The four bytes after RIFF hold a length, so the type name starts at offset 8.
    if (data.startsWith("RIFF") && data.mid(8, 4) == "WEBP")
        return QStringLiteral("webp");
    // Vector tiles are gzipped protocol buffers.
    if (data.startsWith("\x1f\x8b"))
        return QStringLiteral("pbf");
    return {};
}

} // namespace

MbTilesFile::MbTilesFile(const QString& path)
{
    // Qt knows connections by name, and adding a second one of the same name would replace the
    // first. The counter keeps names apart even for the same file opened twice; relaxed order is
    // enough, as only distinct numbers matter.
    static QAtomicInteger<quint64> files;
    m_connection = QStringLiteral("velotrace-map-file-%1").arg(files.fetchAndAddRelaxed(1));
    m_map.file = QFileInfo(path).absoluteFilePath();
    m_map.name = QFileInfo(path).completeBaseName();
    // The id depends only on the absolute path, so it is the same in each run, while a moved file
    // gets another.
    m_map.id = QStringLiteral("file")
        + QString::fromLatin1(QCryptographicHash::hash(m_map.file.toUtf8(), QCryptographicHash::Sha1).toHex().left(12));
    if (!QFileInfo(path).isFile()) {
        m_map.error = QStringLiteral("The map file %1 cannot be found.").arg(fileName(path));
        return;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    // Must be set before open to have an effect. Read-only also keeps SQLite from creating a
    // missing file.
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    db.setDatabaseName(path);
    if (!db.open())
        m_map.error = QStringLiteral("The map file %1 cannot be opened: %2").arg(fileName(path), db.lastError().text());
    else
        describe();
}

MbTilesFile::~MbTilesFile()
{
    // This handle is a temporary that is gone by the next statement; removeDatabase warns about a
    // connection still in use while a handle or query remains. The false keeps the lookup from
    // opening a closed connection.
    QSqlDatabase::database(m_connection, false).close();
    QSqlDatabase::removeDatabase(m_connection);
}

void MbTilesFile::describe()
{
    const QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery query(db);
    QHash<QString, QString> metadata;
    if (!query.exec(QStringLiteral("SELECT name, value FROM metadata"))) {
        m_map.error = QStringLiteral("%1 is no MBTiles map file: %2").arg(fileName(m_map.file), query.lastError().text());
        return;
    }
    // Names are lower-cased for the lookups below; if one occurs twice, the later row counts.
    while (query.next())
        metadata.insert(query.value(0).toString().trimmed().toLower(), query.value(1).toString().trimmed());
    QSqlQuery range(db);
    // On an empty table MIN and MAX still give one row, but of NULLs, so a row alone does not
    // prove there are tiles.
    if (!range.exec(QStringLiteral("SELECT MIN(zoom_level), MAX(zoom_level) FROM tiles")) || !range.next()
        || range.value(0).isNull()) {
        m_map.error = QStringLiteral("%1 holds no tiles.").arg(fileName(m_map.file));
        return;
    }
    QString format = metadata.value(QStringLiteral("format")).toLower();
    if (format.isEmpty()) {
        QSqlQuery first(db);
        if (first.exec(QStringLiteral("SELECT tile_data FROM tiles LIMIT 1")) && first.next())
            format = formatOfBytes(first.value(0).toByteArray());
    }
    if (format == QLatin1String("pbf") || format == QLatin1String("mvt")) {
        m_map.error = QStringLiteral("%1 holds vector tiles; Velotrace shows maps of raster tiles (PNG, JPEG or WebP) only.")
                          .arg(fileName(m_map.file));
        return;
    }
    // A format that is still empty, because the first tile's bytes were not recognized either,
    // ends here too.
    if (!QStringList{QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("webp")}.contains(format)) {
        m_map.error = QStringLiteral("%1 holds tiles of the format \"%2\"; Velotrace shows PNG, JPEG and WebP tiles.")
                          .arg(fileName(m_map.file), format);
        return;
    }
    if (const QString name = metadata.value(QStringLiteral("name")); !name.isEmpty())
        m_map.name = name;
    // Text, not markup: the file may come from anywhere.
    m_map.attribution = metadata.value(QStringLiteral("attribution")).toHtmlEscaped();
    // toInt fails for missing as well as malformed text, and the range found in the tiles table
    // then takes its place.
    bool ok = false;
    m_map.minZoom = metadata.value(QStringLiteral("minzoom")).toInt(&ok);
    if (!ok)
        m_map.minZoom = range.value(0).toInt();
    m_map.maxZoom = metadata.value(QStringLiteral("maxzoom")).toInt(&ok);
    if (!ok)
        m_map.maxZoom = range.value(1).toInt();
    m_map.bounds = boundsOf(metadata.value(QStringLiteral("bounds")));
}

std::optional<QByteArray> MbTilesFile::tile(const TileAddress& tile) const
{
    if (!m_map.available())
        return std::nullopt;
    // The connection is fetched anew by name; false because describe has already used it open.
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.prepare(QStringLiteral("SELECT tile_data FROM tiles WHERE zoom_level = ? AND tile_column = ? AND tile_row = ?"));
    query.addBindValue(tile.z);
    query.addBindValue(tile.x);
    // MBTiles counts rows from the south, the address from the north. At zoom 3 there are 8 rows,
    // so y = 2 is row 8 - 1 - 2 = 5. The shift needs a zoom from 0 to 30.
    query.addBindValue((1 << tile.z) - 1 - tile.y);
    if (!query.exec() || !query.next())
        return std::nullopt;
    return query.value(0).toByteArray();
}

} // namespace vt
