/*
 * Runs the tile source against a loopback server and a cache file, and checks both ends: what the
 * page is given, and what was requested, stored or reported. A test sets the server's answer, asks
 * for a tile with a callback, and turns the event loop until the callback has run. Cache files are
 * also opened directly, to plant expired tiles or read back an expiry. The last test needs neither
 * server nor file and checks how an expiry is computed from the answer's headers.
 */
#include "LocalTiles.h"
#include "TileCache.h"
#include "TileDownloader.h"
#include "TileSource.h"

#include <QDateTime>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// The first built-in map has to be OpenStreetMap's, since the tests compare its address and its
// reported name.
const vt::TileMap& osm() { return vt::builtInMaps().front(); }

// The tile source of a window with its own cache file, the tile servers
// stood in for by a loopback server.
class TileSourceTest : public testing::Test {
protected:
    // The body runs after all members are built, so the source declared further down is ready
    // here.
    TileSourceTest() { source.showMaps({osm()}); }

    // The tile the page would get for OpenStreetMap's tile (z, x, y), waited for.
    std::optional<QByteArray> get(int z, int x, int y)
    {
        QObject asker;
        // The outer optional says whether an answer came, the inner one whether it holds a tile.
        // "No tile" therefore ends the wait as well, instead of running into the timeout.
        std::optional<std::optional<QByteArray>> got;
        source.tile({osm().id, z, x, y}, &asker, [&](const std::optional<QByteArray>& tile) { got = tile; });
        if (!QTest::qWaitFor([&] { return got.has_value(); }, 30000))
            ADD_FAILURE() << "no answer for " << z << '/' << x << '/' << y;
        // A timeout also returns nullopt, so only the failure added above tells it from an answer
        // without a tile.
        return got.value_or(std::nullopt);
    }

    std::optional<vt::CachedTile> cached(int z, int x, int y)
    {
        // A second, short-lived cache on the source's own file, with a bound of 1 GiB against the
        // source's 100 MiB.
        return vt::TileCache(cachePath(), 1 << 30).find({osm().id, z, x, y});
    }

    void storeStale(int z, int x, int y, const QByteArray& data)
    {
        // An expiry of 1 is one second after the epoch, so the tile is long out of date.
        vt::TileCache(cachePath(), 1 << 30).store({osm().id, z, x, y}, {data, "\"old\"", {}, 1});
    }

    QString cachePath() const { return dir.filePath(QStringLiteral("tiles.sqlite")); }

    // The order of these members matters: the source needs the directory for its path, and the
    // server and the spy need the source. Destruction runs in reverse, so the directory goes after
    // the source that uses a file in it. The probe reads this flag when called, which lets a test
    // go offline midway.
    bool online = true;
    QTemporaryDir dir;
    vt::TileSource source{[this] { return online; }, cachePath(), 100 << 20};
    LocalTiles server{source.downloader()};
    QSignalSpy problems{&source, &vt::TileSource::problem};
};

TEST_F(TileSourceTest, RequestsNameTheProgramAskForNoUncachedAnswerAndTheTileIsKeptAWeek)
{
    server.answer = [this](const LocalTiles::Request& request) {
        LocalTiles::Answer a = server.tileAnswer(request);
        a.headers << std::pair{QByteArray("Set-Cookie"), QByteArray("seen=1; Path=/")};
        return a;
    };
    const auto tile = get(3, 4, 2);
    ASSERT_EQ(server.requests.size(), 1);
    // Refers into the server's list, so it is used only before the next fetch adds to that list.
    const LocalTiles::Request& request = server.requests.front();
    EXPECT_EQ(request.address, "https://tile.openstreetmap.org/3/4/2.png");
    EXPECT_EQ(request.headers.value("user-agent"), "Velotrace/" VT_PROJECT_VERSION " (+https://velotrace.example.org/)");
    // The first two could make caches on the way pass the request on to the origin; the validators
    // make sense only with a stored copy, and there is none yet.
    for (const char* header : {"cache-control", "pragma", "if-none-match", "if-modified-since", "cookie"})
        EXPECT_FALSE(request.headers.contains(header)) << header;
    EXPECT_EQ(tile, server.tileAnswer(request).body);
    // The answer said nothing about caching: kept a week, asked for by nobody.
    EXPECT_GE(cached(3, 4, 2)->expires, QDateTime::currentSecsSinceEpoch() + 7 * 24 * 3600 - 60);
    EXPECT_EQ(get(3, 4, 2), tile);
    EXPECT_EQ(server.requests.size(), 1);
    // The cookie the server set does not come back.
    get(3, 4, 3);
    ASSERT_EQ(server.requests.size(), 2);
    EXPECT_FALSE(server.requests[1].headers.contains("cookie"));
    EXPECT_TRUE(problems.isEmpty());
}

TEST_F(TileSourceTest, AnExpiredTileIsRevalidatedWithItsValidators)
{
    int answered = 0;
    server.answer = [&](const LocalTiles::Request& request) {
        LocalTiles::Answer a = server.tileAnswer(request);
        // The first answer expires at once (max-age=0), which forces the second get() to ask
        // again. The 304 then carries no body, so the same bytes can only come from the cache.
        if (answered++ == 0) {
            a.headers << std::pair{QByteArray("ETag"), QByteArray("\"v7\"")}
                      << std::pair{QByteArray("Last-Modified"), QByteArray("Fri, 18 Dec 2026 08:00:00 GMT")}
                      << std::pair{QByteArray("Cache-Control"), QByteArray("max-age=0")};
        } else {
            a.status = 304;
            a.body.clear();
            a.headers = {{"Cache-Control", "public, max-age=3600"}};
        }
        return a;
    };
    const auto first = get(5, 1, 1);
    ASSERT_TRUE(first);
    EXPECT_EQ(get(5, 1, 1), first);
    ASSERT_EQ(server.requests.size(), 2);
    EXPECT_EQ(server.requests[1].headers.value("if-none-match"), "\"v7\"");
    EXPECT_EQ(server.requests[1].headers.value("if-modified-since"), "Fri, 18 Dec 2026 08:00:00 GMT");
    // Fresh for the hour the 304 gave.
    const qint64 expires = cached(5, 1, 1)->expires - QDateTime::currentSecsSinceEpoch();
    // 3600 if read within the second the 304 was handled, less as time passes; 100 seconds are
    // allowed for a slow run.
    EXPECT_GT(expires, 3500);
    EXPECT_LE(expires, 3600);
    EXPECT_EQ(get(5, 1, 1), first);
    EXPECT_EQ(server.requests.size(), 2);
}

TEST_F(TileSourceTest, ARefusingServerIsReportedOnceWithItsStatusAndTheCachedTileShownHoweverOld)
{
    for (const int status : {403, 500}) {
        // Each status gets its own source and cache file, so the report for 403 cannot hide the
        // one for 500.
        vt::TileSource fresh([] { return true; }, dir.filePath(QStringLiteral("refused-%1.sqlite").arg(status)), 100 << 20);
        fresh.showMaps({osm()});
        LocalTiles refusing(fresh.downloader());
        refusing.answer = [status](const LocalTiles::Request&) {
            LocalTiles::Answer a;
            a.status = status;
            a.body = "Access blocked";
            return a;
        };
        QSignalSpy reported(&fresh, &vt::TileSource::problem);
        vt::TileCache(dir.filePath(QStringLiteral("refused-%1.sqlite").arg(status)), 1 << 30)
            .store({osm().id, 4, 0, 0}, {"old tile", {}, {}, 1});
        std::vector<std::optional<QByteArray>> got;
        QObject asker;
        // Only x = 0 has a stored copy, so three refusals give one old tile and two empty answers.
        // They are counted rather than compared in order, as the answers may arrive in any order.
        for (int x = 0; x < 3; ++x)
            fresh.tile({osm().id, 4, x, 0}, &asker, [&](const std::optional<QByteArray>& tile) { got.push_back(tile); });
        ASSERT_TRUE(QTest::qWaitFor([&] { return got.size() == 3; }, 30000));
        EXPECT_EQ(refusing.requests.size(), 3);
        EXPECT_EQ(std::count(got.begin(), got.end(), std::optional<QByteArray>("old tile")), 1) << status;
        EXPECT_EQ(std::count(got.begin(), got.end(), std::nullopt), 2) << status;
        // Three refused requests, one report: the map's name and the HTTP status.
        ASSERT_EQ(reported.size(), 1) << status;
        EXPECT_EQ(reported.at(0).at(0).toString(), QStringLiteral("OpenStreetMap"));
        EXPECT_EQ(reported.at(0).at(1).toInt(), status);
    }
}

TEST_F(TileSourceTest, OfflineOrUnreachableTheTilesSeenBeforeAreShownAndNothingElse)
{
    storeStale(6, 10, 20, "seen before");
    online = false;
    EXPECT_EQ(get(6, 10, 20), QByteArray("seen before"));
    EXPECT_EQ(get(6, 10, 21), std::nullopt);
    EXPECT_TRUE(server.requests.isEmpty());
    // Two tiles were asked for while offline, yet there is one report.
    ASSERT_EQ(problems.size(), 1);
    EXPECT_EQ(problems.at(0).at(1).toInt(), 0); // offline

    // The probe says online, but no server answers.
    vt::TileSource unreachable([] { return true; }, cachePath(), 100 << 20);
    unreachable.showMaps({osm()});
    QSignalSpy reported(&unreachable, &vt::TileSource::problem);
    // Listening and closing again yields a port that was free a moment ago, where a connection
    // should be refused at once instead of timing out.
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost);
    const quint16 port = closed.serverPort();
    closed.close();
    unreachable.downloader()->sendRequestsTo(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port)));
    std::vector<std::optional<QByteArray>> got;
    QObject asker;
    // The expired tile is in the file shared with the fixture's source; y = 22 was never stored.
    for (const int y : {20, 22})
        unreachable.tile({osm().id, 6, 10, y}, &asker, [&](const std::optional<QByteArray>& tile) { got.push_back(tile); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return got.size() == 2; }, 30000));
    EXPECT_EQ(got, (std::vector<std::optional<QByteArray>>{QByteArray("seen before"), std::nullopt}));
    ASSERT_EQ(reported.size(), 1);
    EXPECT_EQ(reported.at(0).at(1).toInt(), 0); // offline
}

TEST_F(TileSourceTest, SlowAnswersTakeTwoConnectionsAtMostAndTilesNoLongerWantedAreNotFetched)
{
    server.answer = [&](const LocalTiles::Request& request) {
        LocalTiles::Answer a = server.tileAnswer(request);
        a.delayMs = 300;
        return a;
    };
    std::vector<std::unique_ptr<QObject>> askers;
    int answered = 0;
    for (int x = 0; x < 10; ++x) {
        // One asker per tile, so that each request can be dropped by destroying its object.
        askers.push_back(std::make_unique<QObject>());
        source.tile({osm().id, 8, x, 3}, askers.back().get(), [&](const std::optional<QByteArray>& tile) {
            EXPECT_TRUE(tile);
            ++answered;
        });
    }
    // The page drops the last four before their turn.
    askers.resize(6);
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered == 6; }, 30000));
    // Longer than the 300 ms delay, so an answer to a dropped tile still under way would show up
    // in the counts.
    QTest::qWait(400);
    EXPECT_EQ(answered, 6);
    EXPECT_EQ(server.requests.size(), 6);
    // Exactly 2, not just at most: the tiles must also be fetched in parallel.
    EXPECT_EQ(server.mostAtOnce, 2);
    EXPECT_LE(server.mostConnections, 2);
}

TEST(TileSource, ACacheFileThatIsNoDatabaseIsLeftAsItIsAndTheTilesStillCome)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tiles.sqlite"));
    QFile garbage(path);
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write(QByteArray(8192, 'x'));
    garbage.close();
    // Built only now, since the unreadable file has to be in place before the source opens it.
    vt::TileSource source([] { return true; }, path, 100 << 20);
    source.showMaps({osm()});
    LocalTiles server(source.downloader());
    QObject asker;
    std::vector<std::optional<QByteArray>> got;
    for (int i = 0; i < 2; ++i) {
        source.tile({osm().id, 2, 1, 1}, &asker, [&](const std::optional<QByteArray>& tile) { got.push_back(tile); });
        ASSERT_TRUE(QTest::qWaitFor([&] { return int(got.size()) == i + 1; }, 30000));
        EXPECT_TRUE(got.back());
    }
    // The same tile is fetched twice because nothing could be kept in between.
    EXPECT_EQ(server.requests.size(), 2);
    QFile after(path);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), QByteArray(8192, 'x'));
}

TEST(TileExpiry, FromTheAnswersHeadersElseTheMinimumKeep)
{
    const qint64 now = 1'800'000'000, week = 7 * 24 * 3600;
    // Without either header the minimum keep of a week applies. A max-age wins over Expires, even
    // one in 1970, and an unreadable Expires means already expired, not a week. The 2027 date is
    // exactly now: 1,800,000,000 seconds is 15 January 2027, 08:00 UTC.
    const struct {
        const char* cacheControl;
        const char* expires;
        qint64 expected;
    } cases[] = {
        {"", "", now + week},
        {"max-age=86400", "", now + 86400},
        {"public, max-age=604800, stale-while-revalidate=1", "Thu, 01 Jan 1970 00:00:00 GMT", now + 604800},
        {"no-cache, max-age=0", "", now},
        {"", "Fri, 15 Jan 2027 08:00:00 GMT", QDateTime(QDate(2027, 1, 15), QTime(8, 0), Qt::UTC).toSecsSinceEpoch()},
        {"", "garbage", now},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vt::tileExpiry(c.cacheControl, c.expires, now, week), c.expected) << c.cacheControl << " | " << c.expires;
}

} // namespace
