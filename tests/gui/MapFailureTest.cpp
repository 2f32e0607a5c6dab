// A map page whose map was not made: a network that is up but reaches no map
// service, and a page that throws on a call.
#include "WindowTest.h"

#include "MapBridge.h"
#include "MapScriptCalls.h"
#include "MapTestSupport.h"
#include "PanelStatusBar.h"
#include "PlainToolTip.h"
#include "SettingsFile.h"

#include <QActionGroup>
#include <QCheckBox>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

namespace {

// A network interface that is up, and nothing behind it.
class NoMapService : public QWebEngineUrlRequestInterceptor {
public:
    // The prefix test takes in both http and https, so it stops the map service's script and any
    // other web request. Another scheme, such as data:, passes untouched.
    void interceptRequest(QWebEngineUrlRequestInfo& info) override
    {
        if (info.requestUrl().scheme().startsWith(QLatin1String("http")))
            info.block(true);
    }
};

// Expected by both the page test and the window test. The address ends before any query string, so
// an exact comparison also fails if the key trails behind it.
const QString kApiFailure = QStringLiteral("cannot load https://maps.googleapis.com/maps/api/js");

TEST(MapFailure, PageWhoseApiDidNotLoadIsNotReadyAndTakesNoCalls)
{
    QStringList errors;
    QWebEngineView view;
    vt::MapBridge bridge(&view, [] { return true; });
    bridge.setErrorReporter([&](const QString& message) { errors << message; });
    // The profile keeps only a pointer to this interceptor, and the local is destroyed before the
    // view above it. That is why the last line of the test takes it out again.
    NoMapService network;
    view.page()->profile()->setUrlRequestInterceptor(&network);
    // Both spies exist before the load starts, so a signal sent early is still counted.
    QSignalSpy failed(&bridge, &vt::MapBridge::mapFailed);
    QSignalSpy completed(&bridge, &vt::MapBridge::documentCompleted);

    bridge.loadPage(mapPageOf(QStringLiteral(VT_TEST_DATA "/track-two-tuples.kml"), 1, "secret"));
    ASSERT_TRUE(failed.wait(30000));
    const QString reason = failed.takeFirst().at(0).toString();
    EXPECT_EQ(reason, kApiFailure) << "the key stays out of the message";
    EXPECT_FALSE(bridge.hasMapWindow());
    // No map exists by now, so a call that did reach the page would throw and land in errors. The
    // empty list further down shows that runScript and switchLayer held them back.
    for (const QString& call : vt::showRowCalls("32.081", "34.781", QStringLiteral("7")))
        bridge.runScript(call);
    bridge.switchLayer(vt::MapLayer::Traffic, true);
    // Script errors come back through the event loop; without this pause the list could be empty
    // merely because nothing had arrived yet.
    QTest::qWait(300);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_TRUE(completed.isEmpty());
    view.page()->profile()->setUrlRequestInterceptor(nullptr);
}

// One bridge loads the same page twice, and the error list is kept across both loads. It must hold
// one entry after the first and two after the second: a fault is reported once, and a new page
// makes reporting possible again.
TEST(MapFailure, CallThatThrowsIsReportedOncePerPage)
{
    QStringList errors;
    QWebEngineView view;
    vt::MapBridge bridge(&view, [] { return true; });
    bridge.setErrorReporter([&](const QString& message) { errors << message; });
    FakeMapsServer server(view.page()->profile(), currentTestName());
    const std::string page = mapPageOf(QStringLiteral(VT_TEST_DATA "/track-two-tuples.kml"));
    for (int load = 1; load <= 2; ++load) {
        QSignalSpy completed(&bridge, &vt::MapBridge::documentCompleted);
        bridge.loadPage(page);
        ASSERT_TRUE(completed.wait(30000));
        // The page's map breaks, as a stroll would then find it every 50 ms.
        evaluate(view.page(), QStringLiteral("map.setCenter = function () { throw new TypeError('no centre'); }; true"));
        // Twenty rounds of the same calls stand for twenty ticks of the stroll. However many of
        // them throw, the list may grow by one entry only.
        for (int tick = 0; tick < 20; ++tick)
            for (const QString& call : vt::showRowCalls("32.081", "34.781", QStringLiteral("7")))
                bridge.runScript(call);
        QTest::qWait(300);
        EXPECT_EQ(errors, QStringList(load, QStringLiteral("TypeError: no centre")));
    }
}

// A suite name of its own, because googletest does not let TEST and TEST_F share one, and
// MapFailure is already used with TEST.
class MapFailureWindow : public WindowTest {};

TEST_F(MapFailureWindow, StatusBarSaysWhyAndTheStrollGoesOnWithoutBoxes)
{
    {
        // The inner block closes the file, and so flushes it, before the window starts and reads
        // its settings. The key is what makes Google Maps the map that is tried first.
        QFile ini(iniPath());
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Map]\r\nApiKey=secret\r\n");
    }
    TForm1& w = openWindow();
    QStringList mapErrors;
    w.FMapBridge->setErrorReporter([&](const QString& message) { mapErrors << message; });
    NoMapService network;
    w.WebBrowser1->page()->profile()->setUrlRequestInterceptor(&network);
    QSignalSpy failed(w.FMapBridge, &vt::MapBridge::mapFailed);
    openAndWait(w, fixture("window-two-tuples.kml"));
    ASSERT_TRUE(failed.wait(30000));
    online = false; // the street map that stands in asks for no tile
    // OpenStreetMap stands in at once, for this run; the reason is in full in the tool tip.
    const QString why = QStringLiteral("Google Maps could not be loaded, OpenStreetMap is shown: ") + kApiFailure;
    EXPECT_EQ(w.StatusBar1->panelText(1), why);
    EXPECT_EQ(w.StatusBar1->toolTip(), vt::plainToolTip(why));
    ASSERT_TRUE(w.FMapBridge->map());
    EXPECT_EQ(w.FMapBridge->map()->name, QStringLiteral("OpenStreetMap"));
    EXPECT_TRUE(w.MapProviders1->checkedAction()->objectName() == QLatin1String("MapOpenStreetMap"));
    EXPECT_EQ(vt::SettingsFile(iniPath()).readMapProvider(), QString());
    waitForLoad(w);
    QSignalSpy drawn(w.FMapBridge, &vt::MapBridge::documentCompleted);
    ASSERT_TRUE(w.FMapBridge->hasMapWindow() || drawn.wait(30000));

    // The first click starts the stroll and the second, below, stops it. Selecting a row and
    // jumping to the maximum in between also send calls to the map, and none may raise an error or
    // a message.
    w.CheckBox4->click();
    w.ListView1->setCurrentIndex(w.ListView1->model()->index(1, 0));
    w.GoToMax1Click();
    QTest::qWait(300);
    EXPECT_TRUE(mapErrors.isEmpty()) << mapErrors.join('\n').toStdString();
    EXPECT_TRUE(messages.empty());
    w.CheckBox4->click();
    w.WebBrowser1->page()->profile()->setUrlRequestInterceptor(nullptr);
}

} // namespace
