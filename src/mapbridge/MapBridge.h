#pragma once
#include "MapScriptCalls.h"
#include "TileMap.h"
#include "RouteLevels.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QMessageBox;
class QUrlQuery;
class QWebEnginePage;
class QWebEngineView;

namespace vt {

class MapPageSchemeHandler;
class MapRequestGuard;
class TileSource;

// The window's side of the map pane: loads the map page into the browser
// from memory and runs the program's calls in it.
class MapBridge : public QObject {
    Q_OBJECT
public:
    using OnlineProbe = std::function<bool()>;
    using ErrorReporter = std::function<void(const QString& message)>;
    // Where a click would land: a table row and its point's latitude and
    // longitude as number literals.
    struct PointOnRoute {
        int row = 0;
        std::string lat, lng;
    };
    // The point a click at `at` lands on, at the map's zoom; none away from
    // the route.
    using PointFinder = std::function<std::optional<PointOnRoute>(const RoutePoint& at, double zoom)>;

    // view: the map pane's browser; the bridge gives it a page of its own.
    // checkOnline: the network probe, asked before a page is loaded and when a
    // document completes, and before a tile is downloaded. tileCache: the
    // tile cache's file, of at most cacheBytes; empty keeps tiles in memory.
    MapBridge(QWebEngineView* view, OnlineProbe checkOnline, QObject* parent = nullptr, const QString& tileCache = {},
        qint64 cacheBytes = 500LL << 20);
    ~MapBridge() override;

    // The map the pages are made for: a tile map on the Leaflet page, or
    // Google Maps (nullopt), which it is until told otherwise. On a shown
    // Leaflet page a tile map changes the tiles at once; a page of the other
    // kind needs a new page.
    const std::optional<TileMap>& map() const { return m_map; }
    bool showsGoogleMaps() const { return !m_map; }
    void setMap(std::optional<TileMap> map);

    // The page step of a track load. The Google page needs the network and is
    // not loaded offline; the Leaflet page is, without tiles. The page goes to
    // the browser through FPageStream, the Leaflet page's route data through
    // m_routeStream; the browser keeps showing the old page until the new one
    // arrives.
    void loadPage(const std::string& pageText, const std::string& routeData = {});

    // A load that found no route: the pane shows none, and takes no calls.
    void clearPage();

    // Runs a call in the page, asynchronously; nothing while no page whose map
    // was made is shown. A call that the page rejects is reported with the
    // browser's error text, each text once per page.
    void runScript(const QString& call);

    // The "On" or "Off" call of a layer box.
    void switchLayer(MapLayer layer, bool on);

    // Lets go of the route data when a load begins: the shown page has read
    // it (one still reading it shows no line until the next page comes), and
    // the next page brings its own.
    void releaseRoute() { m_routeStream = {}; }

    bool hasMapWindow() const { return !FMapWindow.isNull(); }
    const QByteArray& pageStream() const { return FPageStream; }
    MapRequestGuard* requestGuard() const { return m_guard; }
    TileSource* tileSource() const { return m_tiles; }

    // What the pages ask as the pointer moves over the map and clicks it;
    // until set, nothing lies under the pointer.
    void setPointFinder(PointFinder finder) { m_findPoint = std::move(finder); }

    // Where rejected calls are reported; by default a message box, one at a
    // time.
    void setErrorReporter(ErrorReporter reporter) { m_reportError = std::move(reporter); }

signals:
    // A page completed and its map was made: calls now reach it.
    void documentCompleted();
    // A page completed without its map; reason: what the page says went wrong.
    void mapFailed(const QString& reason);
    // Tiles cannot be had: no network, or a service refuses them.
    void tileProblem(const QString& mapName, int httpStatus); // as TileSource::problem
    // The rider clicked the shown page's map near the route, where the row's
    // point is nearest.
    void routeClicked(int row);

private:
    void WebBrowser1DocumentComplete(bool ok);
    void takeReadyPage(const QVariant& answer);
    QByteArray answerPointQuestion(const QUrlQuery& query);
    void showTiles();
    void report(const QString& message);
    void showError(const QString& message);

    QPointer<QWebEngineView> m_view;
    QPointer<QWebEnginePage> m_page;
    QPointer<QWebEnginePage> FMapWindow; // the shown page whose map was made
    QByteArray FPageStream;              // the page bytes, refilled for every load
    QByteArray m_routeStream;            // the Leaflet page's route, refilled with it
    bool m_blankPage = false;            // the shown page is clearPage's
    MapPageSchemeHandler* m_scheme = nullptr;
    MapRequestGuard* m_guard = nullptr;
    TileSource* m_tiles = nullptr;
    std::optional<TileMap> m_map;
    bool m_leafletPage = false; // the kind of the page last loaded
    OnlineProbe CheckOnline;
    ErrorReporter m_reportError;
    PointFinder m_findPoint;
    QSet<QString> m_reported; // error texts already reported for the shown page
    QPointer<QMessageBox> m_errorBox;
};

} // namespace vt
