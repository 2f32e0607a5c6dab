#include "MapBridge.h"
#include "MapPageScheme.h"
#include "MapRequestGuard.h"
#include "MapTestSupport.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QProcess>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QUdpSocket>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <gtest/gtest.h>

#include <memory>

namespace {

QString fixture(const char* name) { return QStringLiteral(VT_TEST_DATA "/") + QLatin1String(name); }

// The Leaflet page in the real browser, offline, so that nothing but what a
// test asks for leaves the page.
class MapCage : public testing::Test {
protected:
    MapCage()
    {
        bridge.setMap(vt::builtInMaps().front());
        view.resize(800, 600);
        view.show();
        QSignalSpy completed(&bridge, &vt::MapBridge::documentCompleted);
        const LeafletPageAndRoute leaflet = leafletPageAndRouteOf(fixture("map-every-tuple.kml"));
        bridge.loadPage(leaflet.page, leaflet.route);
        EXPECT_TRUE(completed.wait(30000)) << "the page did not complete";
    }

    QVariant js(const QString& script) { return evaluate(view.page(), script); }

    // Starts a peer connection with these ICE servers (JSON); window.gathered
    // holds its candidates once the gathering ends.
    void gatherWith(const QString& iceServers)
    {
        js(QStringLiteral(R"(window.gathered = null;
var peer = new RTCPeerConnection({iceServers: %1});
var found = [];
peer.onicecandidate = function (e) { if (e.candidate) found.push(e.candidate.candidate); else gathered = found; };
peer.createDataChannel('probe');
peer.createOffer().then(function (offer) { return peer.setLocalDescription(offer); });
true)")
               .arg(iceServers));
    }
    bool gatheringEnded() { return js(QStringLiteral("gathered !== null")).toBool(); }

    QWebEngineView view;
    vt::MapBridge bridge{&view, [] { return false; }};
};

TEST_F(MapCage, OnlyTheRidersClickOnALinkOpensTheSystemBrowser)
{
    SystemBrowser systemBrowser;
    // Scripts that leave the page, or click a link themselves.
    js(QStringLiteral("location.href = 'https://example.org/location'; true"));
    js(QStringLiteral("var a = document.createElement('a'); a.href = 'https://example.org/clicked-by-script';"
                      "document.body.appendChild(a); a.click(); true"));
    EXPECT_EQ(js(QStringLiteral("window.open('https://example.org/pop-up') === null")), true);
    // The rider clicks Leaflet's own link in the attribution.
    const QVariantList at = js(QStringLiteral(
        "(function(){var r=document.querySelector('.leaflet-control-attribution a').getBoundingClientRect();"
        "return [r.left + r.width / 2, r.top + r.height / 2];})()")).toList();
    ASSERT_EQ(at.size(), 2);
    const QPoint link(qRound(at[0].toDouble()), qRound(at[1].toDouble()));
    QTest::mouseMove(view.focusProxy(), link);
    QTest::mouseClick(view.focusProxy(), Qt::LeftButton, {}, link);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !systemBrowser.opened.isEmpty(); }, 10000)) << "the click opened nothing";
    QTest::qWait(500);
    ASSERT_EQ(systemBrowser.opened.size(), 1);
    EXPECT_EQ(systemBrowser.opened[0].toString(), "https://leafletjs.com/");
    EXPECT_EQ(view.url(), vt::mapPageUrl());
    EXPECT_EQ(js(QStringLiteral("typeof map")), "object");
}

// A peer connection whose STUN and TURN servers stand on this machine
// reaches none of them, over UDP or TCP.
TEST_F(MapCage, APeerConnectionReachesNoIceServer)
{
    QUdpSocket stun, turnUdp;
    ASSERT_TRUE(stun.bind(QHostAddress::LocalHost, 0));
    ASSERT_TRUE(turnUdp.bind(QHostAddress::LocalHost, 0));
    LoopbackServer turnTcp, turnTls;
    gatherWith(QStringLiteral(R"([{urls: 'stun:127.0.0.1:%1'},
    {urls: ['turn:127.0.0.1:%2?transport=udp', 'turn:127.0.0.1:%3?transport=tcp', 'turns:127.0.0.1:%4?transport=tcp'],
     username: 'rider', credential: 'secret'}])")
                   .arg(stun.localPort())
                   .arg(turnUdp.localPort())
                   .arg(turnTcp.serverPort())
                   .arg(turnTls.serverPort()));
    // A server that is reached never answers, so the gathering would not end.
    const auto reached = [&] {
        return stun.hasPendingDatagrams() || turnUdp.hasPendingDatagrams() || turnTcp.connections > 0 || turnTls.connections > 0;
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return reached() || gatheringEnded(); }, 20000));
    QTest::qWait(1000);
    EXPECT_FALSE(stun.hasPendingDatagrams());
    EXPECT_FALSE(turnUdp.hasPendingDatagrams());
    EXPECT_EQ(turnTcp.connections, 0);
    EXPECT_EQ(turnTls.connections, 0);
    EXPECT_EQ(js(QStringLiteral("JSON.stringify(gathered)")).toString().toStdString(), "[]");
}

// For scripts/probe webrtc, which runs it in a network of its own and records
// what the browser sends out: ICE servers by name and at addresses off this
// machine (TEST-NET-1), and one at a name the tests map to this machine.
TEST_F(MapCage, DISABLED_IceServersElsewhere)
{
    gatherWith(QStringLiteral(R"([{urls: ['stun:stun.probe.example.org:3478', 'stun:192.0.2.1:3478']},
    {urls: ['turn:turn-udp.probe.example.org:3478?transport=udp', 'turn:turn-tcp.probe.example.org:3478?transport=tcp',
            'turns:turn-tls.probe.example.org:443?transport=tcp', 'turn:192.0.2.2:3478?transport=udp',
            'turn:192.0.2.3:3478?transport=tcp', 'turns:192.0.2.4:443?transport=tcp',
            'turn:standin.example.org:3478?transport=tcp'],
     username: 'rider', credential: 'secret'}])"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return gatheringEnded(); }, 30000));
    EXPECT_EQ(js(QStringLiteral("JSON.stringify(gathered)")).toString().toStdString(), "[]");
}

// The guard lets a request through only to the scheme, host and port of an
// allowed origin; here one stands on this machine in place of a tile host.
TEST_F(MapCage, OnlyTheAllowedSchemeHostAndPortAreReached)
{
    LoopbackServer& allowed = webStandIns().allowed;
    LoopbackServer otherPort;
    bridge.requestGuard()->allowOnly({{QStringLiteral("http"), QStringLiteral("127.0.0.1"), allowed.serverPort()}});
    const QString urls[] = {allowed.address("http") + QStringLiteral("/allowed"), otherPort.address("http") + QStringLiteral("/other-port"),
        allowed.address("https") + QStringLiteral("/other-scheme"), allowed.address("ws") + QStringLiteral("/socket")};
    for (const QString& url : urls)
        js(QStringLiteral("(function(u){if(u.startsWith('ws')) new WebSocket(u); else fetch(u, {mode: 'no-cors'}).catch(function(){});})('%1'); true").arg(url));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !allowed.asked.isEmpty(); }, 10000));
    QTest::qWait(1000);
    EXPECT_EQ(allowed.asked, QStringList{QStringLiteral("GET /allowed HTTP/1.1")});
    EXPECT_EQ(allowed.connections, 1);
    EXPECT_EQ(otherPort.connections, 0);
}

// Google's hosts are still reached, straight from the browser; a name of no
// allowed host is not, even where the guard lets it through.
TEST_F(MapCage, OnlyGooglesHostsAreReachedByName)
{
    LoopbackServer& named = webStandIns().named;
    bridge.requestGuard()->allowOnly(vt::googleMapsOrigins() << vt::WebOrigin{QStringLiteral("https"), QStringLiteral("standin.example.org")});
    for (const char* url : {"https://standin.example.org/other", "https://standin.googleapis.com/google"})
        js(QStringLiteral("fetch('%1', {mode: 'no-cors'}).catch(function(){}); true").arg(QLatin1String(url)));
    // The TLS greeting names the host it is for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return named.received.contains("standin."); }, 10000));
    QTest::qWait(1000);
    EXPECT_TRUE(named.received.contains("standin.googleapis.com"));
    EXPECT_FALSE(named.received.contains("standin.example.org"));
}

// The rider's own browser switches do not open the cage: the cage's tests,
// run again with switches that would, each in a way of its own.
TEST(MapCageSwitches, TheRidersSwitchesDoNotOpenIt)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"),
        QStringLiteral(R"(--no-proxy-server --proxy-auto-detect "--proxy-pac-url=data:,function FindProxyForURL() { return 'DIRECT'; }")"
                       R"( --proxy-server=direct:// -proxy-bypass-list=* --force-webrtc-ip-handling-policy=default --)"));
    QProcess run;
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::MergedChannels);
    // Switches among the program's arguments too.
    run.start(QCoreApplication::applicationFilePath(),
        {QStringLiteral("--gtest_filter=MapCage.APeerConnectionReachesNoIceServer:MapCage.OnlyGooglesHostsAreReachedByName"),
            QStringLiteral("--no-proxy-server"), QStringLiteral("--force-webrtc-ip-handling-policy=default")});
    ASSERT_TRUE(run.waitForFinished(120000));
    const QByteArray output = run.readAll();
    EXPECT_EQ(run.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 2 tests.")) << output.toStdString();
}

} // namespace
