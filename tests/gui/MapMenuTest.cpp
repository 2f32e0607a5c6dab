#include "WindowTest.h"

#include "LocalTiles.h"
#include "MapBridge.h"
#include "MapTestSupport.h"
#include "SettingsFile.h"
#include "TileDownloader.h"
#include "TileSource.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {

const QRegularExpression kOsmTile(QStringLiteral("^https://tile\\.openstreetmap\\.org/"));
const QRegularExpression kCyclosmTile(QStringLiteral("^https://[abc]\\.tile-cyclosm\\.openstreetmap\\.fr/"));

// The window with its map tiles answered locally.
class MapMenuTest : public WindowTest {
protected:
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

    void waitForTiles(const QRegularExpression& host)
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !tiles->asked.filter(host).isEmpty(); }, 20000))
            << host.pattern().toStdString() << ": " << tiles->asked.join(' ').toStdString();
    }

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

    loadingPage(window->FMapBridge, [&] { w.openTrackFile(fixture("window-two-tuples.kml")); });
    waitForTiles(kOsmTile);
    for (QCheckBox* box : {w.CheckBoxTraffic, w.CheckBox3, w.CheckBoxStreeView}) {
        EXPECT_FALSE(box->isEnabled()) << box->objectName().toStdString();
        EXPECT_EQ(box->toolTip(), "Needs Google Maps");
    }
    EXPECT_TRUE(w.CheckBoxBicycling->isEnabled());

    w.CheckBox4->click();
    QStringList shown;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const QString box = js(QStringLiteral("infobox ? infobox.getElement().textContent : ''")).toString();
        if (!box.isEmpty() && !shown.contains(box))
            shown << box;
        return shown.size() == 2;
    }, 10000)) << shown.join(' ').toStdString();
    w.CheckBox4->click();
    shown.sort();
    EXPECT_EQ(shown, (QStringList{"35.00", "41.00"}));
    EXPECT_TRUE(messages.empty());
}

TEST_F(MapMenuTest, ChoiceSwitchesTheTilesAndComesBackAfterARestart)
{
    TForm1& w = openMapWindow();
    loadingPage(window->FMapBridge, [&] { w.openTrackFile(fixture("window-two-tuples.kml")); });
    waitForTiles(kOsmTile);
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
    EXPECT_EQ(tiles->asked.filter(kCyclosmTile), tiles->asked);
}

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
    EXPECT_EQ(google.loaderRequests.size(), 2);
    EXPECT_EQ(js(QStringLiteral("typeof L")), "undefined");
    EXPECT_TRUE(w.CheckBoxTraffic->isEnabled());
}

} // namespace
