/*
 * Keeps downloaded tiles in SQLite over a connection of the object's own, looked up by name when
 * needed. The constructor opens the file and sets up its tables. A failure there or in run() is
 * held in m_error, and from then on tiles are neither found, stored nor refreshed. Finding or
 * storing a tile gives it the highest use number; storing then deletes the lowest numbers until
 * the pages in use fit the bound.
 */
#include "TileCache.h"

#include <QAtomicInteger>
#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QVariant>

namespace vt {
namespace {

// Each statement leaves existing tables and rows alone, so the list can run at every start and
// again after a try that stopped halfway.
const char* const kSchema[] = {
    "CREATE TABLE IF NOT EXISTS metadata (name TEXT PRIMARY KEY, value TEXT)",
    "INSERT OR IGNORE INTO metadata VALUES ('name', 'Velotrace tile cache'), ('format', 'png')",
    // used: the order of last use, across every process sharing the file.
    "CREATE TABLE IF NOT EXISTS tiles (map TEXT NOT NULL, zoom_level INTEGER NOT NULL, tile_column INTEGER NOT NULL,"
    " tile_row INTEGER NOT NULL, tile_data BLOB NOT NULL, etag BLOB, last_modified BLOB, expires INTEGER NOT NULL,"
    " used INTEGER NOT NULL, PRIMARY KEY (map, zoom_level, tile_column, tile_row))",
    "CREATE INDEX IF NOT EXISTS tiles_used ON tiles (used)",
};

// MBTiles counts rows from the south.
int tmsRow(const TileAddress& tile) { return (1 << tile.z) - 1 - tile.y; }

// Fills the placeholders that kTileKey and the INSERT share. The row is flipped here and nowhere
// else: y 2 at zoom 3 is stored as row 7 - 2 = 5.
void bindTile(QSqlQuery& query, const TileAddress& tile)
{
    query.bindValue(QStringLiteral(":map"), tile.map);
    query.bindValue(QStringLiteral(":z"), tile.z);
    query.bindValue(QStringLiteral(":x"), tile.x);
    query.bindValue(QStringLiteral(":y"), tmsRow(tile));
}

const QString kTileKey = QStringLiteral("map = :map AND zoom_level = :z AND tile_column = :x AND tile_row = :y");
// One more than the highest number in the table: 8 after 7, and 1 in an empty table, where MAX
// gives NULL. It is worked out inside the writing statement, so no process counts on a number it
// read earlier.
const QString kNextUse = QStringLiteral("(SELECT IFNULL(MAX(used), 0) + 1 FROM tiles)");

} // namespace

TileCache::TileCache(const QString& path, qint64 maxBytes)
    : m_maxBytes(maxBytes)
{
    // Qt replaces a connection when its name is added again, so a counter gives each cache in the
    // process its own name.
    static QAtomicInteger<quint64> caches;
    m_connection = QStringLiteral("velotrace-tile-cache-%1").arg(caches.fetchAndAddRelaxed(1));
    // SQLite creates a missing file but not its folder.
    if (path != QLatin1String(":memory:"))
        QDir().mkpath(QFileInfo(path).absolutePath());
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    // Another window may be writing: wait for it rather than fail.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    db.setDatabaseName(path);
    if (!db.open()) {
        m_error = QStringLiteral("The tile cache %1 cannot be opened: %2").arg(QDir::toNativeSeparators(path), db.lastError().text());
        return;
    }
    // A window starting at the same time may hold the new file's lock while
    // it sets it up, and changing the journal mode does not wait for that.
    for (int attempt = 0; attempt < 50 && !setUp() && m_error.contains(QLatin1String("locked")); ++attempt) {
        // run() refuses to work while an error is set, so the next try needs it cleared.
        m_error.clear();
        QThread::msleep(100);
    }
}

bool TileCache::setUp()
{
    // In WAL mode readers go on while another process writes. With synchronous at NORMAL a power
    // cut may lose the latest commits, but the database stays consistent.
    if (!run("PRAGMA journal_mode=WAL") || !run("PRAGMA synchronous=NORMAL"))
        return false;
    for (const char* statement : kSchema)
        if (!run(statement))
            return false;
    return true;
}

TileCache::~TileCache()
{
    // Qt wants no handle in use when a connection is removed; the temporary one here is gone by
    // the end of its statement.
    QSqlDatabase::database(m_connection, false).close();
    QSqlDatabase::removeDatabase(m_connection);
}

// Keeps the first error: once one is set, later statements are not tried and the message stays
// that of the original cause.
bool TileCache::run(const char* sql)
{
    if (!m_error.isEmpty())
        return false;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    if (query.exec(QLatin1String(sql)))
        return true;
    m_error = QStringLiteral("The tile cache %1 cannot be used: %2")
                  .arg(QDir::toNativeSeparators(QSqlDatabase::database(m_connection, false).databaseName()),
                      query.lastError().text());
    return false;
}

std::optional<CachedTile> TileCache::find(const TileAddress& tile)
{
    if (!m_error.isEmpty())
        return std::nullopt;
    const QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT tile_data, etag, last_modified, expires FROM tiles WHERE ") + kTileKey);
    bindTile(query, tile);
    if (!query.exec() || !query.next())
        return std::nullopt;
    CachedTile found{query.value(0).toByteArray(), query.value(1).toByteArray(), query.value(2).toByteArray(),
        query.value(3).toLongLong()};
    // Even a stale tile counts as used, since it may still be shown. The result of this update is
    // not looked at: if it fails, the tile is returned all the same and just keeps its old place
    // in the order.
    QSqlQuery touch(db);
    touch.prepare(QStringLiteral("UPDATE tiles SET used = ") + kNextUse + QStringLiteral(" WHERE ") + kTileKey);
    bindTile(touch, tile);
    touch.exec();
    return found;
}

// A tile already held under the same key is replaced, validators and expiry included. Eviction
// belongs to the same transaction, so other processes see the new tile and the deletions together.
void TileCache::store(const TileAddress& tile, const CachedTile& cached)
{
    // Immediate: two windows storing at once take turns instead of failing
    // when both would upgrade a read to a write.
    if (!run("BEGIN IMMEDIATE"))
        return;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.prepare(QStringLiteral("INSERT OR REPLACE INTO tiles VALUES (:map, :z, :x, :y, :data, :etag, :modified, :expires, ")
        + kNextUse + QStringLiteral(")"));
    bindTile(query, tile);
    query.bindValue(QStringLiteral(":data"), cached.data);
    query.bindValue(QStringLiteral(":etag"), cached.etag);
    query.bindValue(QStringLiteral(":modified"), cached.lastModified);
    query.bindValue(QStringLiteral(":expires"), cached.expires);
    if (query.exec())
        evict();
    // Runs after a failed insert too, because the open transaction must end before the next BEGIN
    // can succeed.
    run("COMMIT");
}

// Leaves the use number alone, as find() has already raised it. If the tile was evicted in the
// meantime, no row matches and nothing happens.
void TileCache::refresh(const TileAddress& tile, qint64 expires)
{
    if (!m_error.isEmpty())
        return;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.prepare(QStringLiteral("UPDATE tiles SET expires = :expires WHERE ") + kTileKey);
    bindTile(query, tile);
    query.bindValue(QStringLiteral(":expires"), expires);
    query.exec();
}

// Free pages are left out: 100 pages of 4096 bytes with 20 free give 327680. evict() relies on
// this, since deleting rows frees pages without making the file shorter.
qint64 TileCache::bytesUsed()
{
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    if (!m_error.isEmpty()
        || !query.exec(QStringLiteral("SELECT (page_count - freelist_count) * page_size"
                                      " FROM pragma_page_count, pragma_freelist_count, pragma_page_size"))
        || !query.next())
        return 0;
    return query.value(0).toLongLong();
}

// Freed pages are used again, so the file stays near the bound.
void TileCache::evict()
{
    // Deletes 16 tiles at a time and measures again. The tile just stored has the highest number
    // and so goes last. Deleting no row ends the loop, which matters when the table is empty and
    // the remaining pages alone exceed the bound.
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    while (bytesUsed() > m_maxBytes) {
        if (!query.exec(QStringLiteral("DELETE FROM tiles WHERE rowid IN (SELECT rowid FROM tiles ORDER BY used LIMIT 16)"))
            || query.numRowsAffected() == 0)
            return;
    }
}

} // namespace vt
