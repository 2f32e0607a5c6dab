#include "WindowTest.h"

#include "LocalTiles.h"
#include "MakeMbTiles.h"
#include "MapBridge.h"
#include "MapTestSupport.h"
#include "SettingsFile.h"
#include "TileDownloader.h"
#include "TileSource.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {

// Anchored at the start, so that these match by host alone. They serve both to wait for a first
// tile and to filter the whole list of requests.
const QRegularExpression kOsmTile(QStringLiteral("^https://tile\\.openstreetmap\\.org/"));
const QRegularExpression kCyclosmTile(QStringLiteral("^https://[abc]\\.tile-cyclosm\\.openstreetmap\\.fr/"));

// The window with its map tiles answered locally.
class MapMenuTest : public WindowTest {
protected:
    // Call it before openMapWindow. The bytes are written as they are, and any earlier content of
    // the file is replaced.
    void writeSettings(const QByteArray& text)
    {
        QFile ini(iniPath());
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(text);
    }

    TForm1& openMapWindow()
    {
        TForm1& w = openWindow();
        tiles = std::make_unique<LocalTiles>(w.FMapBridge->tileSource()->downloader());
        return w;
    }

    void TearDown() override
    {
        tiles.reset();
        WindowTest::TearDown();
    }

    // Satisfied by a single matching request; it does not show that no other host was asked. Tests
    // that need this compare the filtered list with the full one.
    void waitForTiles(const QRegularExpression& host)
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !tiles->asked.filter(host).isEmpty(); }, 20000))
            << host.pattern().toStdString() << ": " << tiles->asked.join(' ').toStdString();
    }

    // Compares the whole text, so a map listed as "Broken (unavailable)" is not found under
    // "Broken".
    QAction* entry(const QString& text)
    {
        for (QAction* item : window->Map1->actions())
            if (item->text() == text)
                return item;
        ADD_FAILURE() << "no entry " << text.toStdString();
        return nullptr;
    }

    QString checkedEntry() { return window->MapProviders1->checkedAction()->text(); }

    QVariant js(const QString& script) { return evaluate(window->WebBrowser1->page(), script); }

    std::unique_ptr<LocalTiles> tiles;
};

TEST_F(MapMenuTest, WithoutAKeyOpenStreetMapDrawsTheRouteAndTheInfoBoxFollowsTheStroll)
{
    TForm1& w = openMapWindow();
    QStringList menus;
    for (QAction* item : w.MainMenu1->actions())
        menus << item->text();
    EXPECT_EQ(menus, (QStringList{"Files", "Language", "Map", "About"}));
    QStringList entries;
    for (QAction* item : w.MapProviders1->actions())
        entries << item->text();
    EXPECT_EQ(entries, (QStringList{"OpenStreetMap", "CyclOSM", "OpenTopoMap", "Google Maps"}));
    EXPECT_EQ(checkedEntry(), "OpenStreetMap");
    EXPECT_FALSE(entry(QStringLiteral("Google Maps"))->isEnabled());

    // The load is started inside the lambda, so that loadingPage is already in place when the page
    // begins.
    loadingPage(window->FMapBridge, [&] { w.openTrackFile(fixture("window-two-tuples.kml")); });
    waitForTiles(kOsmTile);
    for (QCheckBox* box : {w.CheckBoxTraffic, w.CheckBox3, w.CheckBoxStreeView}) {
        EXPECT_FALSE(box->isEnabled()) << box->objectName().toStdString();
        EXPECT_EQ(box->toolTip(), "Needs Google Maps");
    }
    EXPECT_TRUE(w.CheckBoxBicycling->isEnabled());

    // The page notes each text the box shows: polled from here, the answers
    // could keep step with the stroll's ticks and always find the same one.
    js(QStringLiteral("window.boxesShown = []; new MutationObserver(function () {"
                      "  var text = infobox ? infobox.getElement().textContent : '';"
                      "  if (text && boxesShown.indexOf(text) < 0) boxesShown.push(text);"
                      "}).observe(document.body, {subtree: true, childList: true, characterData: true}); true"));
    // Starts the stroll. The observer keeps each text once, so the list stops at two entries for
    // the track's two points, however many rounds the stroll makes before it is polled.
    w.CheckBox4->click();
    QStringList shown;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        shown = js(QStringLiteral("boxesShown")).toStringList();
        return shown.size() == 2;
    }, 10000)) << shown.join(' ').toStdString();
    w.CheckBox4->click();
    // The stroll may reach either point first; sorting makes the comparison independent of that.
    shown.sort();
    EXPECT_EQ(shown, (QStringList{"35.00", "41.00"}));
    EXPECT_TRUE(messages.empty());
}

TEST_F(MapMenuTest, ChoiceSwitchesTheTilesAndComesBackAfterARestart)
{
    TForm1& w = openMapWindow();
    loadingPage(window->FMapBridge, [&] { w.openTrackFile(fixture("window-two-tuples.kml")); });
    waitForTiles(kOsmTile);
    // Forgets the OpenStreetMap requests, so that the comparison below covers only what was asked
    // after the switch: one tile from another host would make the two lists differ.
    tiles->asked.clear();
    entry(QStringLiteral("CyclOSM"))->trigger();
    waitForTiles(kCyclosmTile);
    EXPECT_EQ(tiles->asked.filter(kCyclosmTile), tiles->asked);
    EXPECT_EQ(checkedEntry(), "CyclOSM");
    EXPECT_EQ(vt::SettingsFile(iniPath()).readMapProvider(), "CyclOSM");

    tiles.reset();
    window.reset();
    TForm1& again = openMapWindow();
    EXPECT_EQ(checkedEntry(), "CyclOSM");
    loadingPage(window->FMapBridge, [&] { again.openTrackFile(fixture("window-two-tuples.kml")); });
    // The tiles seen before come from the cache.
    const QString shownTiles = QStringLiteral(
        "Array.from(document.querySelectorAll('img.leaflet-tile-loaded')).map(function(i){return i.src.split('/')[2];}).join(' ')");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !js(shownTiles).toString().isEmpty(); }, 20000));
    const QStringList shown = js(shownTiles).toString().split(u' ');
    EXPECT_EQ(shown.filter(QRegularExpression(QStringLiteral("^cyclosm$"))), shown);
    // Also holds when nothing was asked, as happens if the cache supplies every tile.
    EXPECT_EQ(tiles->asked.filter(kCyclosmTile), tiles->asked);
}

// Google Maps and the tile maps live in different pages, so a switch between the two kinds loads a
// new one. The count of loader requests and the presence of L show which page is there.
TEST_F(MapMenuTest, WithAKeyGoogleMapsStaysAndTheOtherKindOfMapGetsItsOwnPage)
{
    writeSettings("[Map]\r\nApiKey=k\r\n");
    TForm1& w = openMapWindow();
    FakeMapsServer google(w.WebBrowser1->page()->profile(), currentTestName());
    EXPECT_EQ(checkedEntry(), "Google Maps");
    EXPECT_TRUE(entry(QStringLiteral("Google Maps"))->isEnabled());
    loadingPage(window->FMapBridge, [&] { w.openTrackFile(fixture("window-two-tuples.kml")); });
    EXPECT_EQ(google.loaderRequests.size(), 1);
    EXPECT_TRUE(w.CheckBoxTraffic->isEnabled());

    loadingPage(window->FMapBridge, [&] { entry(QStringLiteral("OpenTopoMap"))->trigger(); });
    EXPECT_EQ(js(QStringLiteral("typeof L")), "object");
    EXPECT_FALSE(w.CheckBoxTraffic->isEnabled());

    loadingPage(window->FMapBridge, [&] { entry(QStringLiteral("Google Maps"))->trigger(); });
    // A second loader request proves that the Google page was loaded afresh, and L being undefined
    // that nothing of the Leaflet page survived.
    EXPECT_EQ(google.loaderRequests.size(), 2);
    EXPECT_EQ(js(QStringLiteral("typeof L")), "undefined");
    EXPECT_TRUE(w.CheckBoxTraffic->isEnabled());
}

TEST_F(MapMenuTest, TheRidersOwnMapsAndAMapFileOpenFromTheMapMenu)
{
    // The rider's map descriptions lie in a folder beside the settings file and must be there
    // before the window builds its menu.
    const QDir maps(QFileInfo(iniPath()).path() + QStringLiteral("/maps"));
    ASSERT_TRUE(maps.mkpath(QStringLiteral(".")));
    const auto write = [&](const char* name, const QByteArray& text) {
        QFile file(maps.filePath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    write("club.ini", "[Map]\nName=Club\nURL=https://tiles.club.example/{z}/{x}/{y}.png?key={apikey}\nApiKey=k9\n");
    write("broken.ini", "[Map]\nName=Broken\nURL=https://tiles.example.org/{x}/{y}.png\n");
    TForm1& w = openMapWindow();
    QStringList entries;
    for (QAction* item : w.MapProviders1->actions())
        entries << item->text();
    // The rider's maps stand between the built-in tile maps and Google Maps. A description that
    // cannot be used stays in the list, disabled, with the reason in its tool tip.
    EXPECT_EQ(entries, (QStringList{"OpenStreetMap", "CyclOSM", "OpenTopoMap", "Broken (unavailable)", "Club", "Google Maps"}));
    EXPECT_FALSE(entry(QStringLiteral("Broken (unavailable)"))->isEnabled());
    EXPECT_TRUE(entry(QStringLiteral("Broken (unavailable)"))->toolTip().contains(QStringLiteral("lacks {z}")));

    loadingPage(window->FMapBridge, [&] { w.openTrackFile(fixture("window-two-tuples.kml")); });
    waitForTiles(kOsmTile);
    tiles->asked.clear();
    entry(QStringLiteral("Club"))->trigger();
    // Besides the host, this checks that the placeholders were filled in: three numbers for the
    // tile and k9, from the same description, for the key.
    const QRegularExpression clubTile(QStringLiteral("^https://tiles\\.club\\.example/\\d+/\\d+/\\d+\\.png\\?key=k9$"));
    waitForTiles(clubTile);
    EXPECT_EQ(tiles->asked.filter(clubTile), tiles->asked);

    // A map file with the tiles of the view, in blue.
    const QJsonArray view = QJsonDocument::fromJson(js(QStringLiteral(
        "JSON.stringify((function(){var b=map.getPixelBounds(),z=map.getZoom();"
        "return [z,Math.floor(b.min.x/256),Math.floor(b.min.y/256),Math.floor(b.max.x/256),Math.floor(b.max.y/256)];})())"))
                                                            .toString()
                                                            .toUtf8())
                                .array();
    // The array holds zoom, first column, first row, last column and last row, both ends included.
    // Pixel bounds from 1000 to 1800 give columns 3 to 7, thus five columns of blue tiles.
    QList<MbTile> blue;
    for (int x = view[1].toInt(); x <= view[3].toInt(); ++x)
        for (int y = view[2].toInt(); y <= view[4].toInt(); ++y)
            blue.append({view[0].toInt(), x, y, pngTile(Qt::blue)});
    const QString file = QFileInfo(iniPath()).path() + QStringLiteral("/ride.mbtiles");
    writeMbTiles(file, {{"name", "Ride area"}, {"format", "png"}, {"minzoom", "0"}, {"maxzoom", "19"}}, blue);
    w.openMapFile(file);
    EXPECT_EQ(checkedEntry(), "Ride area");
    // Samples one pixel near the top right corner of the grabbed view. It is polled, because the
    // menu entry is checked before the new tiles have been painted.
    const auto blueShown = [&] {
        const QImage image = w.WebBrowser1->grab().toImage();
        return image.pixelColor(image.width() - 40, 60) == QColor(Qt::blue);
    };
    EXPECT_TRUE(QTest::qWaitFor(blueShown, 10000));
    EXPECT_EQ(vt::SettingsFile(iniPath()).readMapFiles(), QStringList{file});

    const QString vector = QFileInfo(iniPath()).path() + QStringLiteral("/vector.mbtiles");
    // The explicit length of 4 keeps the closing zero byte, which a plain C string would lose.
    writeMbTiles(vector, {{"name", "Vector"}, {"format", "pbf"}}, {{0, 0, 0, QByteArray("\x1f\x8b\x08\x00", 4)}});
    w.openMapFile(vector);
    // A refused file costs one message and changes nothing else: the current map stays checked and
    // the stored list still holds only the first file.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral("holds vector tiles")));
    EXPECT_EQ(checkedEntry(), "Ride area");
    EXPECT_EQ(vt::SettingsFile(iniPath()).readMapFiles(), QStringList{file});

    // Chosen and kept for the next start.
    tiles.reset();
    window.reset();
    openMapWindow();
    EXPECT_EQ(checkedEntry(), "Ride area");
}

} // namespace
