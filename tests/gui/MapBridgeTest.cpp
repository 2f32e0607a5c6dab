/*
 * Runs MapBridge against a real web engine page whose Maps API is a fake, and checks what reaches
 * the page's script. A test builds a page with mapPageOf, load() sends it and waits for it to
 * complete, and calls then go out through runScript or switchLayer. record() reads the current
 * page's fake back as JSON, while journal() reads entries from localStorage, which outlive a page
 * change. Rejected calls collect in errors, and the online flag is read afresh at each probe, so a
 * test can drop the network halfway.
 */
#include "MapBridge.h"
#include "MapPageScheme.h"
#include "MapScriptCalls.h"
#include "MapTestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

namespace {

QString fixture(const char* name) { return QStringLiteral(VT_TEST_DATA "/") + QLatin1String(name); }

// A map pane in the real browser with the fake Maps API; the network probe
// answers `online` and rejected calls are recorded instead of shown.
class MapBrowser : public testing::Test {
protected:
    MapBrowser()
    {
        bridge.setErrorReporter([this](const QString& message) { errors << message; });
        view.resize(800, 600);
        view.show();
    }

    // Loads a page and waits until its document has completed.
    void load(const std::string& page)
    {
        // The spy has to be connected before the page goes out, or an early signal would be
        // missed. A failed ASSERT ends only load(), not the test that called it.
        QSignalSpy completed(&bridge, &vt::MapBridge::documentCompleted);
        bridge.loadPage(page);
        ASSERT_TRUE(completed.wait(30000)) << "the page did not complete";
    }

    // This is a snapshot: it doesn't follow later calls, so tests take a new one after each change
    // they check. A new page starts with a new fake, and the old one's state is gone.
    QJsonObject record() { return json(QStringLiteral("JSON.stringify(fakeMaps)")).object(); }

    // The script must evaluate to a string of JSON. Anything else, such as null, gives an empty
    // document, whose object() and array() are empty too.
    QJsonDocument json(const QString& script)
    {
        return QJsonDocument::fromJson(evaluate(view.page(), script).toString().toUtf8());
    }

    // The fake's journal: "<page number> <what it was asked>", across pages.
    QStringList journal()
    {
        // The key carries the test's name, so one test doesn't read another's entries. If nothing
        // was stored, getItem gives null and the list stays empty.
        const QString key = QStringLiteral("fakeMapsJournal:") + currentTestName();
        QStringList entries;
        for (const QJsonValue& entry : json(QStringLiteral("localStorage.getItem('%1')").arg(key)).array())
            entries << entry.toString();
        return entries;
    }

    // Takes the array that showRowCalls returns and sends its three calls in order.
    void runAll(const std::array<QString, 3>& calls)
    {
        for (const QString& call : calls)
            bridge.runScript(call);
    }

    // The order of these members matters. The bridge takes the address of view, and its callbacks
    // use online and errors, so all three are declared before it and destroyed after it.
    bool online = true;
    QStringList errors;
    QWebEngineView view;
    vt::MapBridge bridge{&view, [this] { return online; }};
    FakeMapsServer server{view.page()->profile(), currentTestName()};
};

// Latitude comes first, as the fake records positions. The coordinates in a KML file have
// longitude first, so a swapped pair shows up in these comparisons.
QJsonArray vertex(double lat, double lng) { return QJsonArray{lat, lng}; }

TEST_F(MapBrowser, InitializeDrawsTheRouteAndTheStartMarker)
{
    load(mapPageOf(fixture("map-every-tuple.kml")));
    const QJsonObject fake = record();

    ASSERT_EQ(fake["maps"].toArray().size(), 1);
    const QJsonObject map = fake["maps"].toArray()[0].toObject();
    EXPECT_EQ(map["element"], "map_canvas");
    EXPECT_EQ(map["zoom"], 13);
    // The map is centred on the route's first point, the same place as the start marker below.
    EXPECT_EQ(map["center"], vertex(47.37, 8.54));
    EXPECT_EQ(map["mapTypeId"], "roadmap");
    EXPECT_EQ(map["optionsSet"], (QJsonArray{QJsonObject{{"streetViewControl", false}}}));

    ASSERT_EQ(fake["polylines"].toArray().size(), 1);
    const QJsonObject route = fake["polylines"].toArray()[0].toObject();
    // The whole array is compared, so a missing, extra or reordered point fails. Heights play no
    // part in the path.
    EXPECT_EQ(route["path"],
        (QJsonArray{vertex(47.37, 8.54), vertex(47.3701, 8.5401), vertex(47.3702, 8.5402), vertex(47.3703, 8.5403),
            vertex(47.3803, 8.5403), vertex(47.3804, 8.5404)}));
    EXPECT_EQ(route["strokeColor"], "#FF0000");
    EXPECT_EQ(route["strokeOpacity"], 1);
    EXPECT_EQ(route["strokeWeight"], 2);
    EXPECT_EQ(route["geodesic"], true);
    EXPECT_EQ(route["onMap"], true);

    ASSERT_EQ(fake["markers"].toArray().size(), 1);
    const QJsonObject start = fake["markers"].toArray()[0].toObject();
    EXPECT_EQ(start["position"], vertex(47.37, 8.54));
    EXPECT_EQ(start["onMap"], true);
    // The bubble is drawn in the page, so it needs no service: a red frame with black text.
    const QString icon = QUrl::fromPercentEncoding(start["icon"].toString().toUtf8());
    EXPECT_TRUE(icon.startsWith(QStringLiteral("data:image/svg+xml;"))) << icon.toStdString();
    EXPECT_TRUE(icon.contains(QStringLiteral("fill=\"#ff0000\" stroke=\"#000000\""))) << icon.toStdString();
    EXPECT_TRUE(icon.contains(QStringLiteral("fill=\"#000000\">Start Point</text>"))) << icon.toStdString();
    // The picture loads and has a size, so the marker can anchor it.
    evaluate(view.page(), QStringLiteral("var picture = new Image(); picture.src = fakeMaps.markers[0].icon; true"));
    // The image loads asynchronously, so the test polls for it. "picture" was declared with var in
    // the page's global scope, which lets later scripts find it. A broken image also counts as
    // complete, but its natural width is 0, so the size checks are what prove that it was decoded.
    ASSERT_TRUE(QTest::qWaitFor([&] { return evaluate(view.page(), QStringLiteral("picture.complete")).toBool(); }, 10000));
    EXPECT_GT(evaluate(view.page(), QStringLiteral("picture.naturalWidth")).toInt(), 40);
    EXPECT_EQ(evaluate(view.page(), QStringLiteral("picture.naturalHeight")).toInt(), 22);

    // No layer has been switched yet, so the fake has no entry for one, not even false.
    EXPECT_EQ(fake["layers"], QJsonObject{});
    // Comparing the full list also shows that the loader was asked for once.
    EXPECT_EQ(server.loaderRequests,
        QStringList{QStringLiteral("https://maps.googleapis.com/maps/api/js?sensor=false&language=en")});
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(MapBrowser, CoordinatesWithLeadingZerosReachTheScriptAsNumbers)
{
    load(mapPageOf(fixture("map-leading-zeros.kml")));
    const QJsonObject fake = record();
    EXPECT_EQ(fake["maps"].toArray()[0].toObject()["center"], vertex(47.371, 8.541));
    // Values pass through unchanged even when they are no real place: the last point keeps its
    // longitude of 404.
    EXPECT_EQ(fake["polylines"].toArray()[0].toObject()["path"],
        (QJsonArray{vertex(47.371, 8.541), vertex(47.3701, 8.54), vertex(0.5, -5.1), vertex(0, 404)}));

    // The zeros are handed over as text here, so the row calls have to strip them too: "047.3710"
    // must arrive as 47.371.
    runAll(vt::showRowCalls("047.3710", "008.5410", QStringLiteral("400.00")));
    const QJsonObject after = record();
    // "centers" holds the moves made after the map was created. The starting position is in
    // "center", so one row click gives one entry.
    EXPECT_EQ(after["maps"].toArray()[0].toObject()["centers"], QJsonArray{vertex(47.371, 8.541)});
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(MapBrowser, RowCallsCentreTheMapAndPutTheHeightBox)
{
    load(mapPageOf(fixture("track-two-tuples.kml")));
    // The height is text for the box, not a number, so its decimal comma must arrive untouched.
    runAll(vt::showRowCalls("32.081", "34.781", QStringLiteral("1234,50")));
    QJsonObject fake = record();
    EXPECT_EQ(fake["maps"].toArray()[0].toObject()["centers"], QJsonArray{vertex(32.081, 34.781)});
    // Clearinfobox closes the box, Putinfobox closes it again and opens it.
    const QJsonArray boxes = fake["overlays"].toArray();
    ASSERT_EQ(boxes.size(), 3);
    EXPECT_EQ(boxes[0].toObject()["open"], false);
    EXPECT_EQ(boxes[1].toObject()["open"], false);
    const QJsonObject shown = boxes[2].toObject();
    EXPECT_EQ(shown["kind"], "infobox");
    EXPECT_EQ(shown["open"], true);
    EXPECT_EQ(shown["content"], "1234,50");
    EXPECT_EQ(shown["position"], vertex(32.081, 34.781));

    bridge.runScript(vt::clearInfoboxCall());
    fake = record();
    // Closing doesn't remove the overlay from the record, so the last entry is still the box shown
    // above, now closed.
    EXPECT_EQ(fake["overlays"].toArray().last().toObject()["open"], false);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(MapBrowser, LayerCallsSwitchTheLayers)
{
    load(mapPageOf(fixture("track-two-tuples.kml")));
    const std::pair<vt::MapLayer, const char*> layers[] = {
        {vt::MapLayer::Traffic, "traffic"}, {vt::MapLayer::Bicycling, "bicycling"}, {vt::MapLayer::Transit, "transit"}};
    for (const auto& [layer, name] : layers) {
        bridge.switchLayer(layer, true);
        // The record is read again after each switch, since an earlier snapshot would still hold
        // the old state.
        EXPECT_EQ(record()["layers"].toObject()[name], true) << name;
        bridge.switchLayer(layer, false);
        EXPECT_EQ(record()["layers"].toObject()[name], false) << name;
    }
    bridge.switchLayer(vt::MapLayer::StreetView, true);
    bridge.switchLayer(vt::MapLayer::StreetView, false);
    // Street View is an option of the map, not a layer, so it shows up in optionsSet. The first
    // false comes from the page's own start, the other two entries from the calls above.
    EXPECT_EQ(record()["maps"].toArray()[0].toObject()["optionsSet"],
        (QJsonArray{QJsonObject{{"streetViewControl", false}}, QJsonObject{{"streetViewControl", true}},
            QJsonObject{{"streetViewControl", false}}}));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(MapBrowser, OffCallOfAReloadReachesTheOldPageBeforeTheNewOneArrives)
{
    const std::string page = mapPageOf(fixture("track-two-tuples.kml"));
    load(page);
    bridge.switchLayer(vt::MapLayer::Traffic, true);
    // As a load does: the box is unchecked, then the new page goes out.
    bridge.switchLayer(vt::MapLayer::Traffic, false);
    // Nothing waits between the off call and this load, so the journal shows whether the call
    // still got to page 1.
    load(page);

    const QStringList entries = journal();
    const qsizetype off = entries.indexOf(QStringLiteral("1 traffic off"));
    // indexOf with an expression has to match the whole entry, hence the ".*" for the rest. A
    // missing entry gives -1, so the comparisons below also prove that the off call and the second
    // map are there.
    const qsizetype secondMap = entries.indexOf(QRegularExpression(QStringLiteral("2 map .*")));
    EXPECT_GT(off, entries.indexOf(QStringLiteral("1 traffic on"))) << entries.join('\n').toStdString();
    EXPECT_GE(off, 0);
    EXPECT_GT(secondMap, off) << entries.join('\n').toStdString();
    // filter accepts a match anywhere in an entry, so the "^" ties the 2 to the page number.
    EXPECT_TRUE(entries.filter(QRegularExpression(QStringLiteral("^2 traffic"))).isEmpty());
    EXPECT_EQ(record()["layers"], QJsonObject{});
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(MapBrowser, RejectedCallsAreReportedWithTheBrowsersText)
{
    load(mapPageOf(fixture("track-two-tuples.kml")));
    bridge.runScript(QStringLiteral("NoSuchFunction()"));
    // The report comes back from the browser later, so the test polls for it. takeFirst then
    // empties the list, which lets the second wait start clean.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !errors.isEmpty(); }, 10000));
    EXPECT_EQ(errors.takeFirst(), "ReferenceError: NoSuchFunction is not defined");

    // "047" is an old octal literal, so this call cannot even be read.
    bridge.runScript(QStringLiteral("GotoLatLng(047.3710,008.5410)"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !errors.isEmpty(); }, 10000));
    EXPECT_TRUE(errors.takeFirst().startsWith(QStringLiteral("SyntaxError")));
}

TEST_F(MapBrowser, PageStaysOnTheMapAndReadsNoLocalFiles)
{
    load(mapPageOf(fixture("track-two-tuples.kml")));
    SystemBrowser systemBrowser;
    // A script that leaves the page is stopped, and opens nothing.
    bridge.runScript(QStringLiteral("location.href = 'https://example.org/elsewhere'"));
    // A pop-up nobody asked for goes nowhere.
    EXPECT_EQ(evaluate(view.page(), QStringLiteral("window.open('https://example.org/pop-up') === null")), true);

    // The request is synchronous, so a refusal is thrown inside the try and the function can
    // return its answer straight away.
    const QString readLocalFile = QStringLiteral(
        "(function(){try{var r=new XMLHttpRequest();r.open('GET','file:///etc/hostname',false);r.send();"
        "return 'read';}catch(e){return 'refused';}})()");
    EXPECT_EQ(evaluate(view.page(), readLocalFile), "refused");

    // There is no signal for something that doesn't happen, so the page gets a second in which a
    // navigation or pop-up could show itself.
    QTest::qWait(1000);
    EXPECT_EQ(view.url(), vt::mapPageUrl());
    // A page loaded in between would have raised this number to 2.
    EXPECT_EQ(record()["page"], 1);
    // The streamed text is evaluated only when the check fails, so first() is not called on an
    // empty list.
    EXPECT_TRUE(systemBrowser.opened.isEmpty()) << systemBrowser.opened.first().toString().toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(MapBrowser, OfflineNothingIsLoadedAndNoCallIsSent)
{
    online = false;
    QSignalSpy started(view.page(), &QWebEnginePage::loadStarted);
    bridge.loadPage(mapPageOf(fixture("track-two-tuples.kml")));
    bridge.switchLayer(vt::MapLayer::Traffic, true);
    // If this call were sent, the browser would reject it and errors would fill, so the empty list
    // below shows that it was dropped.
    bridge.runScript(QStringLiteral("NoSuchFunction()"));
    EXPECT_FALSE(started.wait(1000));
    EXPECT_FALSE(bridge.hasMapWindow());
    EXPECT_TRUE(bridge.pageStream().isEmpty());
    EXPECT_TRUE(server.loaderRequests.isEmpty());
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(MapBrowser, OfflineTheOldPageStaysAndStillTakesCalls)
{
    const std::string first = mapPageOf(fixture("track-two-tuples.kml"));
    load(first);
    online = false;
    bridge.loadPage(mapPageOf(fixture("map-every-tuple.kml")));
    // The stream still holds the first page's bytes: a load refused offline must not replace or
    // clear them.
    EXPECT_EQ(bridge.pageStream(), QByteArray::fromStdString(first));
    bridge.runScript(vt::gotoLatLngCall("47.3804", "8.5404"));
    // Being offline stops new pages, not calls to a page that is already there. In the test above
    // the calls went nowhere because no page had been loaded.
    const QJsonObject fake = record();
    EXPECT_EQ(fake["page"], 1);
    EXPECT_EQ(fake["maps"].toArray()[0].toObject()["centers"], QJsonArray{vertex(47.3804, 8.5404)});
}

TEST_F(MapBrowser, DocumentThatCompletesOfflineIsNotTaken)
{
    // This listens to the page's own signal instead of using load(), because the bridge is
    // expected not to take the document.
    QSignalSpy finished(view.page(), &QWebEnginePage::loadFinished);
    bridge.loadPage(mapPageOf(fixture("track-two-tuples.kml")));
    // The flag changes after the page went out but before the event loop runs again, so the
    // network is there at the start of the load and gone at its end.
    online = false;
    ASSERT_TRUE(finished.wait(30000));
    EXPECT_FALSE(bridge.hasMapWindow());
}

TEST_F(MapBrowser, StreamHoldsThePageBytesAndTheSameFileGivesTheSamePage)
{
    const std::string page = mapPageOf(fixture("map-every-tuple.kml"));
    load(page);
    const QByteArray first = bridge.pageStream();
    EXPECT_EQ(first, QByteArray::fromStdString(page));
    // The page is built from the file a second time, so equal bytes show that building it adds
    // nothing that varies between runs.
    load(mapPageOf(fixture("map-every-tuple.kml")));
    EXPECT_EQ(bridge.pageStream(), first);
    // Without this check, a second load that never happened would also leave the stream equal.
    EXPECT_EQ(record()["page"], 2);
}

TEST_F(MapBrowser, PageOverTwoMegabytesLoads)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("long-ride.kml"));
    {
        // The inner block closes the stream, so the whole file is written out before mapPageOf
        // reads it.
        std::ofstream kml(path.toStdString());
        kml << "<kml><Placemark><LineString><coordinates>";
        char tuple[64];
        for (int i = 0; i < 100000; ++i) {
            // The index becomes five decimals: i = 123 gives "8.00123,47.00123,423 ". The longest
            // tuple has 21 characters, well within the buffer.
            std::snprintf(tuple, sizeof tuple, "8.%05d,47.%05d,%d ", i, i, 400 + i % 50);
            kml << tuple;
        }
        kml << "</coordinates></LineString></Placemark></kml>";
    }
    const std::string page = mapPageOf(path);
    // Checks the test's own premise: a page that shrank below 2,097,152 bytes would no longer try
    // the size this test is about.
    ASSERT_GT(page.size(), 2u * 1024 * 1024);
    load(page);
    EXPECT_EQ(bridge.pageStream().size(), qsizetype(page.size()));
    // Only the length and the two end points come back, which shows that nothing was cut off
    // without carrying 100000 points out of the browser.
    const QJsonArray ends = json(QStringLiteral(
        "var p = fakeMaps.polylines[0].path; JSON.stringify([p.length, p[0], p[p.length - 1]])")).array();
    EXPECT_EQ(ends[0], 100000);
    EXPECT_EQ(ends[1], vertex(47.0, 8.0));
    EXPECT_EQ(ends[2], vertex(47.99999, 8.99999));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

} // namespace
