/*
 * Drives the whole window against the fake Maps API and checks what reaches the page. Each test
 * opens the window through openMapWindow(), loads a track, then reads back either the current
 * page's record or the journal, which outlasts a reload. Tests that expect a new page wrap the
 * action in loadingPage(); those that expect none wait for the track alone and then watch that no
 * load starts. Script errors collect in mapErrors along the way.
 */
#include "WindowTest.h"

#include "MapBridge.h"
#include "MapTestSupport.h"

#include <QCheckBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QTableView>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {


// The window with the fake Maps API behind its map pane. A key in the
// settings makes Google Maps the map.
class MapWindowTest : public WindowTest {
protected:
    TForm1& openMapWindow()
    {
        // A test that wrote its own settings file beforehand keeps it; otherwise the file is
        // prepared here, before the window opens.
        if (!QFile::exists(iniPath()))
            useGoogleMaps();
        TForm1& w = openWindow();
        w.FMapBridge->setErrorReporter([this](const QString& message) { mapErrors << message; });
        // The fake needs the profile of the window's page, so it comes after the window, yet
        // before a track is opened, so that the first loader request is already caught.
        server = std::make_unique<FakeMapsServer>(w.WebBrowser1->page()->profile(), currentTestName());
        return w;
    }

    void TearDown() override
    {
        // The fake takes itself out of the page's profile when destroyed, so it has to go while
        // the window still exists.
        server.reset();
        WindowTest::TearDown();
    }

    QJsonObject record() { return fakeMapsRecord(window->WebBrowser1->page()); }

    // Unlike record(), which sees the current page only, this reads localStorage, which survives a
    // reload. The key ends in the test's name, the same name given to FakeMapsServer. With no
    // journal stored the list is empty.
    QStringList journal()
    {
        const QString key = QStringLiteral("fakeMapsJournal:") + currentTestName();
        const QJsonArray entries = QJsonDocument::fromJson(
            evaluate(window->WebBrowser1->page(), QStringLiteral("localStorage.getItem('%1')").arg(key))
                .toString()
                .toUtf8())
                                       .array();
        QStringList out;
        for (const QJsonValue& entry : entries)
            out << entry.toString();
        return out;
    }

    std::unique_ptr<FakeMapsServer> server;
    QStringList mapErrors;
};

TEST_F(MapWindowTest, OpeningAFileDrawsTheRouteInTheBrowser)
{
    TForm1& w = openMapWindow();
    loadingPage(window->FMapBridge, [&] { w.openTrackFile(fixture("track-two-tuples.kml")); });
    const QJsonObject fake = record();
    EXPECT_EQ(fake["polylines"].toArray()[0].toObject()["path"],
        (QJsonArray{QJsonArray{32.08, 34.78}, QJsonArray{32.081, 34.781}}));
    EXPECT_EQ(fake["polylines"].toArray()[0].toObject()["strokeColor"], "#FF0000");
    EXPECT_EQ(fake["markers"].toArray().size(), 1);
    // The bridge's page must equal, byte for byte, one assembled without the window. The key is
    // part of the page, so "k" has to be the key the window found in its settings.
    EXPECT_EQ(w.FMapBridge->pageStream(), QByteArray::fromStdString(mapPageOf(fixture("track-two-tuples.kml"), 1, "k")));
    EXPECT_TRUE(mapErrors.isEmpty()) << mapErrors.join('\n').toStdString();
}

TEST_F(MapWindowTest, LayerBoxesSwitchLayersAndAReloadTurnsThemOffOnTheOldPage)
{
    TForm1& w = openMapWindow();
    loadingPage(window->FMapBridge, [&] { w.openTrackFile(fixture("track-two-tuples.kml")); });
    w.CheckBoxTraffic->click();
    w.CheckBox3->click();
    w.CheckBoxStreeView->click();
    // Asking for the record also waits for the page, so the scripts sent by the three clicks have
    // run by then.
    QJsonObject fake = record();
    EXPECT_EQ(fake["layers"], (QJsonObject{{"traffic", true}, {"transit", true}}));
    EXPECT_EQ(fake["maps"].toArray()[0].toObject()["optionsSet"].toArray().last(), (QJsonObject{{"streetViewControl", true}}));

    loadingPage(window->FMapBridge, [&] { w.ToolbarButton974->click(); });
    for (QCheckBox* box : {w.CheckBoxTraffic, w.CheckBoxBicycling, w.CheckBox3, w.CheckBoxStreeView})
        EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();
    const QStringList entries = journal();
    // Entries begin with the number of the page that wrote them, so the first "2 map" entry marks
    // where the reloaded page takes over from the old one.
    const qsizetype newPage = entries.indexOf(QRegularExpression(QStringLiteral("2 map .*")));
    for (const char* off : {"1 traffic off", "1 transit off", "1 setOptions {\"streetViewControl\":false}"})
        EXPECT_LT(entries.lastIndexOf(QString::fromLatin1(off)), newPage) << off << '\n' << entries.join('\n').toStdString();
    EXPECT_TRUE(entries.filter(QRegularExpression(QStringLiteral("^1 bicycling"))).isEmpty()) << "an unchecked box sends nothing";
    // The record starts anew with each page, so the layers switched on before the reload are not
    // in it.
    EXPECT_EQ(record()["layers"], QJsonObject{});
    EXPECT_TRUE(mapErrors.isEmpty()) << mapErrors.join('\n').toStdString();
}

TEST_F(MapWindowTest, OfflineTheTableFillsAndTheMapIsLeftAlone)
{
    online = false;
    TForm1& w = openMapWindow();
    QSignalSpy started(w.WebBrowser1->page(), &QWebEnginePage::loadStarted);
    // No page completes offline, so loadingPage() would fail after its 30 seconds; this waits for
    // the track instead.
    openAndWait(w, fixture("track-two-tuples.kml"));
    w.CheckBoxTraffic->click();
    EXPECT_EQ(w.ListView1->model()->rowCount(), 2);
    EXPECT_FALSE(started.wait(1000));
    EXPECT_FALSE(w.FMapBridge->hasMapWindow());
    EXPECT_TRUE(server->loaderRequests.isEmpty());
    EXPECT_TRUE(mapErrors.isEmpty());
}

TEST_F(MapWindowTest, SectionWithoutTuplesKeepsThePageShown)
{
    TForm1& w = openMapWindow();
    loadingPage(window->FMapBridge, [&] { w.openTrackFile(fixture("map-empty-section.kml")); });
    const QByteArray shown = w.FMapBridge->pageStream();
    QSignalSpy started(w.WebBrowser1->page(), &QWebEnginePage::loadStarted);
    // List rows count from 0 and sections from 1, so row 1 is section 2, as the check on FSection
    // below confirms. The click handler is called directly, in place of a mouse click.
    w.ListBox1->setCurrentRow(1);
    w.ListBox1Click();
    waitForLoad(w);
    EXPECT_EQ(w.FTrack.capture.FSection, 2);
    EXPECT_FALSE(started.wait(1000));
    EXPECT_EQ(w.FMapBridge->pageStream(), shown);
    // Still the first page's number: the section change made no second page.
    EXPECT_EQ(record()["page"], 1);
}

TEST_F(MapWindowTest, ApiKeyFromTheSettingsJoinsTheLoaderAddress)
{
    {
        // The inner block closes the file, and so writes it out, before the window reads its
        // settings. As the file now exists, openMapWindow() leaves it as it is.
        QFile ini(iniPath());
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Map]\r\nApiKey=test key\r\n");
    }
    TForm1& w = openMapWindow();
    loadingPage(window->FMapBridge, [&] { w.openTrackFile(fixture("track-two-tuples.kml")); });
    // The space in the key must arrive as %20. Comparing the whole list also checks that the
    // loader was asked for exactly once.
    EXPECT_EQ(server->loaderRequests,
        QStringList{QStringLiteral("https://maps.googleapis.com/maps/api/js?sensor=false&language=en&key=test%20key")});
}

} // namespace
