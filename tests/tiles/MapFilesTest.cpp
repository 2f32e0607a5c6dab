#include "MakeMbTiles.h"
#include "MbTilesFile.h"
#include "UserMaps.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(MbTilesFile, ARasterFileIsAMapWithTheBoundsZoomsAndAttributionOfItsMetadata)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("alps.mbtiles"));
    const QByteArray red = pngTile(Qt::red);
    writeMbTiles(path, {{"name", "Alps"}, {"format", "png"}, {"bounds", "5.9,45.8,10.5,47.8"}, {"minzoom", "1"},
                           {"maxzoom", "14"}, {"attribution", "<b>Club</b> & friends"}},
        {{1, 0, 0, red}});
    const vt::MbTilesFile file(path);
    const vt::TileMap& map = file.map();
    EXPECT_EQ(map.error, "");
    EXPECT_EQ(map.name, "Alps");
    EXPECT_EQ(map.file, path);
    EXPECT_EQ(map.bounds, (std::array<double, 4>{45.8, 5.9, 47.8, 10.5}));
    EXPECT_EQ(std::pair(map.minZoom, map.maxZoom), std::pair(1, 14));
    EXPECT_EQ(map.attribution, "&lt;b&gt;Club&lt;/b&gt; &amp; friends");
    // Rows count from the north on the page, from the south in the file.
    EXPECT_EQ(file.tile({map.id, 1, 0, 0}), red);
    EXPECT_FALSE(file.tile({map.id, 1, 0, 1}));

    // Without zooms, bounds or name in the metadata: the tiles' zooms and the file's name.
    const QString bare = dir.filePath(QStringLiteral("bare.mbtiles"));
    writeMbTiles(bare, {{"format", "jpg"}}, {{1, 0, 0, pngTile(Qt::blue)}});
    const vt::TileMap fromTiles = vt::MbTilesFile(bare).map();
    EXPECT_EQ(fromTiles.error, "");
    EXPECT_EQ(fromTiles.name, "bare");
    EXPECT_EQ(std::pair(fromTiles.minZoom, fromTiles.maxZoom), std::pair(1, 1));
    EXPECT_FALSE(fromTiles.bounds);
}

TEST(MbTilesFile, FilesThatAreNoRasterMapAreRefusedWithTheirReason)
{
    QTemporaryDir dir;
    const auto errorOf = [&](const char* name, const QList<std::pair<QString, QString>>& metadata, const QByteArray& tile) {
        const QString path = dir.filePath(QLatin1String(name));
        writeMbTiles(path, metadata, {{1, 0, 0, tile}});
        return vt::MbTilesFile(path).map().error;
    };
    const char gzipHeader[] = "\x1f\x8b\x08\x00 vector";
    const QByteArray gzipped(gzipHeader, sizeof gzipHeader - 1);
    EXPECT_TRUE(errorOf("vector.mbtiles", {{"format", "pbf"}}, gzipped).contains(QStringLiteral("holds vector tiles")));
    // No format named: the tiles' bytes tell.
    EXPECT_TRUE(errorOf("unnamed.mbtiles", {{"name", "x"}}, gzipped).contains(QStringLiteral("holds vector tiles")));
    EXPECT_TRUE(errorOf("tiff.mbtiles", {{"format", "tiff"}}, "II*").contains(QStringLiteral("\"tiff\"")));

    QFile text(dir.filePath(QStringLiteral("text.mbtiles")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("no database at all");
    text.close();
    EXPECT_TRUE(vt::MbTilesFile(text.fileName()).map().error.contains(QStringLiteral("text.mbtiles")));
    EXPECT_TRUE(vt::MbTilesFile(dir.filePath(QStringLiteral("gone.mbtiles"))).map().error.contains(QStringLiteral("cannot be found")));
}

TEST(UserMaps, EachFileIsAMapOrListedWithWhatIsWrongWithIt)
{
    QTemporaryDir dir;
    const struct {
        const char* file;
        const char* text;
        const char* error; // a part of it; empty: the map is usable
    } cases[] = {
        {"club.ini", "[Map]\nName=Club map\nURL=https://{s}.tiles.example.org/{z}/{x}/{y}.png\nSubdomains=ab\n"
                     "MinZoom=3\nMaxZoom=0x10\nAttribution=<i>Club</i>\n", ""},
        {"keyed.ini", "[map]\nname=Keyed\nurl=https://tiles.example.org/{z}/{x}/{y}.png?key={apikey}\napikey=s3cret\n", ""},
        {"a-no-z.ini", "[Map]\nName=No z\nURL=https://tiles.example.org/{x}/{y}.png\n", "lacks {z}"},
        {"b-no-sub.ini", "[Map]\nURL=https://{s}.example.org/{z}/{x}/{y}.png\n", "no Subdomains"},
        {"c-no-key.ini", "[Map]\nURL=https://example.org/{z}/{x}/{y}.png?k={apikey}\n", "no ApiKey"},
        {"d-zoom.ini", "[Map]\nURL=https://example.org/{z}/{x}/{y}.png\nMaxZoom=twelve\n", "zoom range"},
        {"e-file.ini", "[Map]\nURL=file:///etc/{z}/{x}/{y}\n", "no http or https"},
        {"f-empty.ini", "", "has no URL"},
    };
    for (const auto& c : cases) {
        QFile file(dir.filePath(QLatin1String(c.file)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.text);
    }
    const std::vector<vt::TileMap> maps = vt::readUserMaps(dir.path());
    ASSERT_EQ(maps.size(), std::size(cases));
    for (const auto& c : cases) {
        const vt::TileMap map = vt::readUserMap(dir.filePath(QLatin1String(c.file)));
        if (*c.error)
            EXPECT_TRUE(map.error.contains(QLatin1String(c.error)) && map.error.contains(QLatin1String(c.file)))
                << c.file << ": " << map.error.toStdString();
        else
            EXPECT_EQ(map.error.toStdString(), "") << c.file;
    }
    const vt::TileMap club = vt::readUserMap(dir.filePath(QStringLiteral("club.ini")));
    EXPECT_EQ(club.name, "Club map");
    EXPECT_EQ(std::pair(club.minZoom, club.maxZoom), std::pair(3, 16));
    EXPECT_EQ(club.attribution, "&lt;i&gt;Club&lt;/i&gt;");
    EXPECT_EQ(club.tileUrl(5, 1, 2).toString(), "https://b.tiles.example.org/5/1/2.png");
    const vt::TileMap keyed = vt::readUserMap(dir.filePath(QStringLiteral("keyed.ini")));
    EXPECT_EQ(keyed.tileUrl(1, 0, 1).toString(), "https://tiles.example.org/1/0/1.png?key=s3cret");
    EXPECT_NE(keyed.id, club.id);
    // A file without a name is listed under its file name.
    EXPECT_EQ(vt::readUserMap(dir.filePath(QStringLiteral("b-no-sub.ini"))).name, "b-no-sub");
}

} // namespace
