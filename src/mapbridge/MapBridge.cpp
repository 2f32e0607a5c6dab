#include "MapBridge.h"

#include "MapPageScheme.h"
#include "MapRequestGuard.h"
#include "MapWebPage.h"
#include "TileSchemeHandler.h"
#include "TileSource.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QUrlQuery>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

#include <cmath>

namespace vt {
namespace {

// The call runs in the page's global scope, as a script of the page would;
// an exception (a syntax error too) comes back as its text, success as true.
QString guardedCall(const QString& call)
{
    return QStringLiteral("(function(){try{(0,eval)(%1);return true;}catch(e){return String(e);}})()")
        .arg(scriptString(call));
}

// Runs before the page's own scripts and keeps the first thing that went
// wrong: a script that did not load (named without its query, which may hold
// the key) or an uncaught error.
const char kFailureWatch[] = R"((function () {
  window.mapFailure = "";
  window.addEventListener("error", function (event) {
    if (window.mapFailure) return;
    var source = event.target && event.target.src;
    window.mapFailure = source ? "cannot load " + String(source).split("?")[0] : String(event.message);
  }, true);
})();)";

// Whether initialize made its map: true, or the reason it did not.
const char kReadyQuestion[]
    = "window.map ? true : String(window.mapFailure || 'the page did not make its map')";

} // namespace

MapBridge::MapBridge(QWebEngineView* view, OnlineProbe checkOnline, QObject* parent, const QString& tileCache,
    qint64 cacheBytes)
    : QObject(parent)
    , m_view(view)
    , CheckOnline(std::move(checkOnline))
    , m_reportError([this](const QString& message) { showError(message); })
{
    // A profile of the map's own that keeps nothing: the tiles are the tile
    // source's. The page owns it, so it goes after the page, as the browser
    // needs.
    auto* profile = new QWebEngineProfile();
    auto* page = new MapWebPage(profile, view);
    profile->setParent(page);
    m_scheme = new MapPageSchemeHandler(
        FPageStream, m_routeStream, [this](const QUrlQuery& query) { return answerPointQuestion(query); }, this);
    profile->installUrlSchemeHandler(kMapPageScheme, m_scheme);
    m_tiles = new TileSource(CheckOnline, tileCache, cacheBytes, this);
    connect(m_tiles, &TileSource::problem, this, &MapBridge::tileProblem);
    profile->installUrlSchemeHandler(kTileScheme, new TileSchemeHandler(m_tiles, this));
    m_guard = new MapRequestGuard(page);
    page->setUrlRequestInterceptor(m_guard);
    QWebEngineScript watch;
    watch.setSourceCode(QString::fromLatin1(kFailureWatch));
    watch.setInjectionPoint(QWebEngineScript::DocumentCreation);
    watch.setWorldId(QWebEngineScript::MainWorld);
    page->scripts().insert(watch);
    view->setPage(page);
    m_page = page;
    connect(page, &QWebEnginePage::loadFinished, this, &MapBridge::WebBrowser1DocumentComplete);
}

MapBridge::~MapBridge()
{
    if (m_page)
        m_page->profile()->removeAllUrlSchemeHandlers();
}

void MapBridge::setMap(std::optional<TileMap> map)
{
    m_map = std::move(map);
    if (FMapWindow && m_map && m_leafletPage)
        showTiles();
}

void MapBridge::loadPage(const std::string& pageText, const std::string& routeData)
{
    m_leafletPage = m_map.has_value();
    m_blankPage = false;
    if (!m_page || (!m_leafletPage && !CheckOnline()))
        return;
    FPageStream = QByteArray(pageText.data(), qsizetype(pageText.size()));
    m_routeStream = QByteArray(routeData.data(), qsizetype(routeData.size()));
    // The Leaflet page's tiles come through the program: it reaches no
    // outside host at all.
    m_guard->allowOnly(m_leafletPage ? WebOrigins() : googleMapsOrigins());
    m_page->load(mapPageUrl());
}

void MapBridge::clearPage()
{
    FMapWindow = nullptr;
    m_blankPage = true;
    FPageStream = QByteArrayLiteral("<!DOCTYPE html><html><body></body></html>");
    m_routeStream.clear();
    if (m_page)
        m_page->load(mapPageUrl());
}

void MapBridge::WebBrowser1DocumentComplete(bool ok)
{
    // The empty page of clearPage makes no map, and is no failure.
    if (!ok || m_blankPage || (!m_leafletPage && !CheckOnline()))
        return;
    QPointer<MapBridge> self(this);
    m_page->runJavaScript(QString::fromLatin1(kReadyQuestion), [self](const QVariant& answer) {
        if (self)
            self->takeReadyPage(answer);
    });
}

void MapBridge::takeReadyPage(const QVariant& answer)
{
    m_reported.clear();
    if (answer.typeId() != QMetaType::Bool) {
        FMapWindow = nullptr;
        emit mapFailed(answer.toString());
        return;
    }
    FMapWindow = m_page;
    if (m_leafletPage)
        showTiles();
    emit documentCompleted();
}

// Offline too: the tile source then answers from its cache.
void MapBridge::showTiles()
{
    if (!m_map)
        return;
    m_tiles->showMaps({*m_map, cyclingOverlay()});
    runScript(tilesCall(&*m_map));
}

// The pages ask "point?lat=…&lng=…&zoom=…" for the pointer and add
// "&click=1" for a click; the answer is where the click lands, as JSON, or
// null. Only the shown map's questions count.
QByteArray MapBridge::answerPointQuestion(const QUrlQuery& query)
{
    const auto number = [&](const char* key) {
        bool ok = false;
        const double value = query.queryItemValue(QLatin1String(key)).toDouble(&ok);
        return ok ? value : std::nan("");
    };
    if (!FMapWindow || !m_findPoint)
        return "null";
    const std::optional<PointOnRoute> found = m_findPoint({number("lat"), number("lng")}, number("zoom"));
    if (!found)
        return "null";
    if (query.queryItemValue(QStringLiteral("click")) == QLatin1String("1")) {
        // After the answer is on its way: the selection's calls go to the page.
        QMetaObject::invokeMethod(this, [this, row = found->row] { emit routeClicked(row); }, Qt::QueuedConnection);
    }
    const QJsonObject place{{QStringLiteral("lat"), QString::fromStdString(found->lat)},
        {QStringLiteral("lng"), QString::fromStdString(found->lng)}};
    return QJsonDocument(place).toJson(QJsonDocument::Compact);
}

void MapBridge::runScript(const QString& call)
{
    if (!FMapWindow)
        return;
    QPointer<MapBridge> self(this);
    FMapWindow->runJavaScript(guardedCall(call), [self](const QVariant& result) {
        // Nothing comes back when the document went away before the call ran.
        if (self && result.typeId() == QMetaType::QString)
            self->report(result.toString());
    });
}

void MapBridge::switchLayer(MapLayer layer, bool on) { runScript(layerCall(layer, on)); }

// Calls come fast (the stroll sends three every 50 ms): a text that was
// reported for this page is not reported again.
void MapBridge::report(const QString& message)
{
    if (m_reported.contains(message))
        return;
    m_reported.insert(message);
    m_reportError(message);
}

void MapBridge::showError(const QString& message)
{
    if (m_errorBox)
        return;
    m_errorBox = new QMessageBox(QMessageBox::Warning, QStringLiteral("Velotrace"), message, QMessageBox::Ok,
        m_view ? m_view->window() : nullptr);
    m_errorBox->setTextFormat(Qt::PlainText); // the page's own words
    m_errorBox->setAttribute(Qt::WA_DeleteOnClose);
    m_errorBox->open();
}

} // namespace vt
