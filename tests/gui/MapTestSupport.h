#pragma once
#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QStringList>
#include <QTcpServer>
#include <QUrl>
#include <QVariant>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineUrlSchemeHandler>

#include <functional>
#include <string>
#include <string_view>

class QWebEnginePage;
class QWebEngineProfile;
namespace vt {
class MapBridge;
}

// The map tests' stand-in for the network: the Maps API loader address is
// answered with tests/fake-maps/fake-google-maps.js, and nothing else leaves
// the machine.
class FakeMapsServer : public QWebEngineUrlRequestInterceptor {
    Q_OBJECT
public:
    // run: names the fake's journal, one per test.
    FakeMapsServer(QWebEngineProfile* profile, const QString& run);
    ~FakeMapsServer() override;

    void interceptRequest(QWebEngineUrlRequestInfo& info) override;

    // Every Maps API address the pages asked for, in order.
    QStringList loaderRequests;

private:
    class Script : public QWebEngineUrlSchemeHandler {
    public:
        explicit Script(QByteArray source, QObject* parent);
        void requestStarted(QWebEngineUrlRequestJob* job) override;

    private:
        QByteArray m_source;
    };

    QWebEngineProfile* m_profile;
    Script* m_script;
};

// A web server on this machine that records what it was sent.
class LoopbackServer : public QTcpServer {
public:
    LoopbackServer();
    QString address(const char* scheme) const;

    int connections = 0;
    // The first line of each request, and every byte of every connection.
    QStringList asked;
    QByteArray received;
};

// The map browser's stand-ins on this machine, listening before it starts:
// it reaches "allowed" over http, https and ws as if it were an allowed host,
// and its name lookups find "named" at standin.googleapis.com (one of
// Google's hosts) and at standin.example.org (no allowed host). Any other
// address of this machine is a dead end to the browser.
struct WebStandIns {
    LoopbackServer allowed;
    LoopbackServer named;
};

// Adds the program's browser switches, with these stand-ins; call once the
// QApplication is made, before the first page.
void addMapBrowserSwitchesWith(WebStandIns& standIns);

// The stand-ins given to addMapBrowserSwitchesWith.
WebStandIns& webStandIns();

// Records the addresses handed to the system browser (QDesktopServices) while
// it lives, in place of opening them.
class SystemBrowser : public QObject {
    Q_OBJECT
public:
    SystemBrowser();
    ~SystemBrowser() override;

    QList<QUrl> opened;

public slots:
    void open(const QUrl& url) { opened << url; }
};

// Runs a command that loads a page and waits until the bridge's page has completed.
void loadingPage(vt::MapBridge* bridge, const std::function<void()>& command);

// The fake's scheme; call before the QApplication is created.
void registerFakeMapsScheme();

// The result of a script run in the page, waited for.
QVariant evaluate(QWebEnginePage* page, const QString& script);

// What the fake Maps API recorded on the page; waiting for the answer lets
// every call sent before it run first.
QJsonObject fakeMapsRecord(QWebEnginePage* page);

// The Google page for a section of a track file, assembled as a load does.
std::string mapPageOf(const QString& kmlPath, int section = 1, std::string_view apiKey = {});

// The Leaflet page and its route data for the first section of a track
// file, assembled as a load does.
struct LeafletPageAndRoute {
    std::string page;
    std::string route;
};
LeafletPageAndRoute leafletPageAndRouteOf(const QString& kmlPath);

// A name for the running test, for the fake's journal.
QString currentTestName();
