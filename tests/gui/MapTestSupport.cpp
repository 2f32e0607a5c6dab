/*
 * Gives the map tests a network and a browser they control. A request for the Maps API loader is
 * redirected to a private URL scheme that serves a local script, while loopback servers record
 * what the browser sends them and answer nothing. The scheme has to be registered first, then the
 * browser switches set, and only then can pages load, because Chromium reads both at its start.
 * The page helpers turn asynchronous answers into plain return values by running the event loop
 * until they arrive.
 */
#include "MapTestSupport.h"

#include "LeafletPage.h"
#include "MapBridge.h"
#include "MapBrowserSwitches.h"
#include "RouteData.h"
#include "MapPage.h"
#include "MapTemplate.h"
#include "Track.h"

#include <QBuffer>
#include <QJsonDocument>
#include <QDesktopServices>
#include <QFile>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr char kFakeScheme[] = "velotrace-fake";

// The run name goes in front of the script as a variable, so the script knows it from its first
// statement. It is not escaped, so it must hold no quote, backslash or line break; the suite and
// test names from currentTestName() meet this.
QByteArray fakeSource(const QString& run)
{
    QFile file(QStringLiteral(VT_FAKE_MAPS));
    if (!file.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "cannot read " << VT_FAKE_MAPS;
    return "var fakeMapsRun = \"" + run.toUtf8() + "\";\n" + file.readAll();
}

} // namespace

void registerFakeMapsScheme()
{
    QWebEngineUrlScheme scheme(kFakeScheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    // Marks the scheme as secure, so an https page can load the script without it counting as
    // mixed content.
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme);
    QWebEngineUrlScheme::registerScheme(scheme);
}

LoopbackServer::LoopbackServer()
{
    // Port 0 lets the system pick a free port, so test runs side by side do not collide;
    // serverPort() tells which one it is.
    listen(QHostAddress::LocalHost, 0);
    connect(this, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* client = nextPendingConnection()) {
            ++connections;
            auto heard = std::make_shared<QByteArray>();
            connect(client, &QTcpSocket::readyRead, client, [this, client, heard] {
                const QByteArray bytes = client->readAll();
                received += bytes;
                // A request line may arrive in pieces, so it is recorded once, when the
                // connection's first line end comes. "GET /a HT" followed by "TP/1.1\r\n" adds the
                // single entry "GET /a HTTP/1.1".
                const bool lineBefore = heard->contains('\n');
                *heard += bytes;
                if (!lineBefore && heard->contains('\n'))
                    asked << QString::fromLatin1(heard->left(heard->indexOf('\n'))).trimmed();
            });
        }
    });
}

QString LoopbackServer::address(const char* scheme) const
{
    return QStringLiteral("%1://127.0.0.1:%2").arg(QLatin1String(scheme)).arg(serverPort());
}

namespace {
// Borrowed, not owned, and null until addMapBrowserSwitchesWith() has run, so webStandIns() may be
// called only after that.
WebStandIns* theStandIns = nullptr;
}

WebStandIns& webStandIns()
{
    return *theStandIns;
}

void addMapBrowserSwitchesWith(WebStandIns& standIns)
{
    theStandIns = &standIns;
    const QString named = QStringLiteral("127.0.0.1:%1").arg(standIns.named.serverPort());
    // After the rider's own switches, as the program finds them.
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", qgetenv("QTWEBENGINE_CHROMIUM_FLAGS")
            + QStringLiteral(" \"--host-resolver-rules=MAP standin.googleapis.com %1,MAP standin.example.org %1\"").arg(named).toUtf8());
    // Only the port of "allowed" joins the origins; "named" is left out, so a request to it is
    // judged by the host name used.
    vt::WebOrigins reachable = vt::googleMapsOrigins();
    for (const char* scheme : {"http", "https", "ws"})
        reachable << vt::WebOrigin{QLatin1String(scheme), QStringLiteral("127.0.0.1"), standIns.allowed.serverPort()};
    vt::addMapBrowserSwitches(reachable);
}

// The profile is borrowed and must outlive this object. The script handler is a child of this
// object and goes with it.
FakeMapsServer::FakeMapsServer(QWebEngineProfile* profile, const QString& run)
    : m_profile(profile)
    , m_script(new Script(fakeSource(run), this))
{
    m_profile->installUrlSchemeHandler(kFakeScheme, m_script);
    m_profile->setUrlRequestInterceptor(this);
}

FakeMapsServer::~FakeMapsServer()
{
    // The profile keeps plain pointers to both objects, so they are taken out before they are
    // destroyed.
    m_profile->setUrlRequestInterceptor(nullptr);
    m_profile->removeUrlSchemeHandler(m_script);
}

void FakeMapsServer::interceptRequest(QWebEngineUrlRequestInfo& info)
{
    const QUrl url = info.requestUrl();
    // The address is noted before the redirect, fully encoded, so a space in a key shows as %20.
    // Other http and https requests are blocked, while schemes such as the fake's own pass.
    if (url.host() == QLatin1String("maps.googleapis.com") && url.path() == QLatin1String("/maps/api/js")) {
        loaderRequests << url.toString(QUrl::FullyEncoded);
        info.redirect(QUrl(QStringLiteral("%1://maps/api.js").arg(QLatin1String(kFakeScheme))));
    } else if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) {
        info.block(true);
    }
}

FakeMapsServer::Script::Script(QByteArray source, QObject* parent)
    : QWebEngineUrlSchemeHandler(parent)
    , m_source(std::move(source))
{
}

void FakeMapsServer::Script::requestStarted(QWebEngineUrlRequestJob* job)
{
    // The buffer belongs to the job, so it lives as long as the browser may read from it, and each
    // request reads the source from its start.
    auto* body = new QBuffer(job);
    body->setData(m_source);
    body->open(QIODevice::ReadOnly);
    job->reply("text/javascript", body);
}

SystemBrowser::SystemBrowser()
{
    // Qt finds the slot by its name at run time, so the string must match SystemBrowser::open. The
    // handlers hold for the whole process until the destructor removes them.
    for (const char* scheme : {"http", "https"})
        QDesktopServices::setUrlHandler(QLatin1String(scheme), this, "open");
}

SystemBrowser::~SystemBrowser()
{
    for (const char* scheme : {"http", "https"})
        QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
}

QJsonObject fakeMapsRecord(QWebEnginePage* page)
{
    return QJsonDocument::fromJson(evaluate(page, QStringLiteral("JSON.stringify(fakeMaps)")).toString().toUtf8()).object();
}

QVariant evaluate(QWebEnginePage* page, const QString& script)
{
    QVariant result;
    bool done = false;
    page->runJavaScript(script, [&](const QVariant& value) {
        result = value;
        done = true;
    });
    // The answer comes through the event loop, which qWaitFor keeps running; a plain blocking wait
    // would never see it.
    if (!QTest::qWaitFor([&] { return done; }, 20000))
        ADD_FAILURE() << "no answer from the page to " << script.toStdString();
    return result;
}

std::string mapPageOf(const QString& kmlPath, int section, std::string_view apiKey)
{
    vt::Track track;
    track.capture.FSection = section;
    track.load(kmlPath.toStdString(), 1.5);
    return vt::assembleMapPage(vt::LoadMapTemplate(), track.capture.FCoordText, track.analysis.pairs, apiKey);
}

LeafletPageAndRoute leafletPageAndRouteOf(const QString& kmlPath)
{
    vt::Track track;
    track.capture.FSection = 1;
    track.load(kmlPath.toStdString(), 1.5);
    // The page and the route data are made from the same points, so a test can compare one with
    // the other.
    const std::vector<vt::RoutePoint> route = vt::routePoints(track.capture.FCoordText, track.analysis.pairs);
    return {vt::assembleLeafletPage(vt::LoadMapTemplate(QString::fromLatin1(vt::kLeafletTemplateResource)), route),
        vt::routeData(route)};
}

QString currentTestName()
{
    // There is a current test only while one runs, set-up and tear-down included, so this must not
    // be called outside one.
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    return QString::fromLatin1(test->test_suite_name()) + QLatin1Char('.') + QLatin1String(test->name());
}

void loadingPage(vt::MapBridge* bridge, const std::function<void()>& command)
{
    QSignalSpy completed(bridge, &vt::MapBridge::documentCompleted);
    command();
    // wait() counts only signals that come after it is called, so the command must start the load
    // and return before the page completes. A failure here leaves this function only; the calling
    // test goes on.
    ASSERT_TRUE(completed.wait(30000)) << "no page completed";
}
