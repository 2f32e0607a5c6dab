/*
 * Checks the tile cache on SQLite files in temporary directories. Tiles are stored, looked up and
 * refreshed by map, zoom, x and y, and a small byte bound forces evictions so that the order of
 * use shows. The last test has child processes write to one file, kills them, inspects what is
 * left with plain SQL and then opens the cache on it again.
 */
#include "ChildProcess.h"
#include "TileCache.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>
#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <thread>

namespace {

vt::TileAddress osm(int x) { return {QStringLiteral("openstreetmap"), 12, x, 7}; }

vt::CachedTile tileOf(int x) { return {QByteArray(20000, char(x)), "\"v1\"", "Sat, 19 Dec 2026 10:00:00 GMT", 12345}; }

TEST(TileCache, KeepsTheValidatorsAndRefreshesTheExpiry)
{
    QTemporaryDir dir;
    vt::TileCache cache(dir.filePath(QStringLiteral("tiles.sqlite")), 10 << 20);
    ASSERT_EQ(cache.error(), "");
    EXPECT_FALSE(cache.find(osm(1)));
    cache.store(osm(1), tileOf(1));
    // Only the expiry may change, from 12345 to 99999; the data and both validators must come back
    // as stored.
    cache.refresh(osm(1), 99999);
    const auto found = cache.find(osm(1));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->data, tileOf(1).data);
    EXPECT_EQ(found->etag, "\"v1\"");
    EXPECT_EQ(found->lastModified, "Sat, 19 Dec 2026 10:00:00 GMT");
    EXPECT_EQ(found->expires, 99999);
    // The same place of another map, or of another zoom, is another tile.
    EXPECT_FALSE(cache.find({QStringLiteral("cyclosm"), 12, 1, 7}));
    EXPECT_FALSE(cache.find({QStringLiteral("openstreetmap"), 13, 1, 7}));
}

TEST(TileCache, StaysWithinItsBoundAndLetsTheLeastRecentlyUsedGo)
{
    QTemporaryDir dir;
    const qint64 bound = 1 << 20;
    vt::TileCache cache(dir.filePath(QStringLiteral("tiles.sqlite")), bound);
    // About 4 MB through a 1 MB cache; tile 0 is looked at all the time.
    for (int x = 0; x < 200; ++x) {
        cache.store(osm(x), tileOf(x));
        // This lookup also keeps tile 0 recent: at the next store only the new tile is newer, so
        // others go first.
        ASSERT_TRUE(cache.find(osm(0))) << "after tile " << x;
        ASSERT_LE(cache.bytesUsed(), bound) << "after tile " << x;
    }
    EXPECT_GT(cache.bytesUsed(), bound / 2);
    EXPECT_TRUE(cache.find(osm(199)));
    EXPECT_FALSE(cache.find(osm(1)));
    // Tiles 150 to 199 and tile 0 hold 51 * 20000 = 1,020,000 bytes, less than the bound of
    // 1,048,576, so this needs overhead to count or eviction to go below the bound.
    EXPECT_FALSE(cache.find(osm(150)));
    EXPECT_EQ(cache.find(osm(0))->data, tileOf(0).data);
}

// Two writers (two windows' processes) on one file, both killed mid-write:
// the file stays readable and holds whole tiles of both.
TEST(TileCache, TwoWritersKilledMidWriteLeaveAReadableFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tiles.sqlite"));
    // Each later round starts on the file the killed writers left.
    for (int round = 0; round < 4; ++round) {
        std::vector<std::unique_ptr<ChildProcess>> writers;
        for (const char* map : {"a", "b"})
            writers.push_back(std::make_unique<ChildProcess>(
                std::vector<std::string>{VT_TILE_CACHE_WRITER, path.toStdString(), map}, ChildProcess::Options{}));
        for (auto& writer : writers)
            ASSERT_TRUE(writer->waitForOutput(std::chrono::seconds(20))) << "round " << round;
        // Both writers have shown output by now, so start-up time is not part of these 150, 250,
        // 350 and 450 ms.
        std::this_thread::sleep_for(std::chrono::milliseconds(150 + 100 * round));
        for (auto& writer : writers)
            writer->signal(SIGKILL);
        // SIGKILL as the cause shows the writer was still running, and after both waits nobody
        // writes during the check.
        for (auto& writer : writers)
            EXPECT_EQ(writer->wait().signal, SIGKILL);

        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        {
            // The query must be gone, and the handle reset, before removeDatabase() drops the
            // connection whose name the next round adds again.
            QSqlQuery query(db);
            ASSERT_TRUE(query.exec(QStringLiteral("PRAGMA integrity_check")) && query.next());
            EXPECT_EQ(query.value(0).toString(), "ok") << "round " << round;
            ASSERT_TRUE(query.exec(QStringLiteral("SELECT map, COUNT(*) FROM tiles GROUP BY map ORDER BY map")));
            QStringList maps;
            while (query.next())
                maps << query.value(0).toString();
            EXPECT_EQ(maps, (QStringList{"a", "b"})) << "round " << round;
        }
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("check"));

        vt::TileCache cache(path, 1LL << 30);
        for (const char* map : {"a", "b"}) {
            const auto tile = cache.find({QString::fromLatin1(map), 20, 0, 0});
            ASSERT_TRUE(tile) << map;
            EXPECT_EQ(tile->data, QByteArray(20000, char(0)));
        }
    }
}

} // namespace
