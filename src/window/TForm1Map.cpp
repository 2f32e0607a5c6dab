// The map pane: its bridge, the Map menu, the page step of a load and the layer boxes.
#include "TForm1.h"

#include "LanguageLayer.h"
#include "LeafletPage.h"
#include "MapBridge.h"
#include "MapTemplate.h"
#include "MbTilesFile.h"
#include "NetworkProbe.h"
#include "PanelStatusBar.h"
#include "PlainToolTip.h"
#include "SettingsFile.h"
#include "TrackLoader.h"
#include "UserMaps.h"
#include "UserMessage.h"

#include <QActionGroup>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QStandardPaths>
#include <QToolButton>

namespace {

constexpr int kGoogleEntry = -1;

QString tileCacheFile(const vt::WindowHooks& hooks)
{
    if (!hooks.tileCache.isEmpty())
        return hooks.tileCache;
    return QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)).filePath(QStringLiteral("tiles.sqlite"));
}

} // namespace

void TForm1::createMapBridge()
{
    const vt::SettingsFile settings(FIniPath);
    // The tiles ask while the window closes too, so the probe needs nothing of the window.
    const auto online = [probe = FHooks.online] { return vt::askOnline(probe); };
    FMapBridge = new vt::MapBridge(WebBrowser1, online, this, tileCacheFile(FHooks),
        qint64(settings.readTileCacheMB()) << 20);
    // The built-in maps, the rider's own and the map files opened before.
    FMaps = vt::builtInMaps();
    for (vt::TileMap& map : vt::readUserMaps(QDir(QFileInfo(FIniPath).path()).filePath(QStringLiteral("maps"))))
        FMaps.push_back(std::move(map));
    for (const QString& path : settings.readMapFiles())
        FMaps.push_back(vt::MbTilesFile(path).map());
    FMapBridge->setMap(vt::chooseMap(settings.readMapProvider(), !settings.readMapApiKey().isEmpty(), FMaps));
    connect(FMapBridge, &vt::MapBridge::mapFailed, this, &TForm1::showMapFailure);
    connect(FMapBridge, &vt::MapBridge::tileProblem, this, [this](const QString& mapName, int httpStatus) {
        StatusBar1->setPanelText(1, httpStatus == 0 ? FLanguage->text("TilesOffline")
                                                    : FLanguage->text("TilesRefused").arg(mapName).arg(httpStatus));
    });
    buildMapMenu();
}

// "Map" between "Language" and "About": the tile maps, Google Maps, which
// only a key makes available, and the command that opens a map file.
void TForm1::buildMapMenu()
{
    Map1 = new QMenu(QStringLiteral("Map"), MainMenu1);
    Map1->setToolTipsVisible(true); // why Google Maps is greyed
    Map1->setObjectName(QStringLiteral("Map1"));
    Map1->menuAction()->setObjectName(QStringLiteral("Map1"));
    MainMenu1->insertMenu(About1, Map1);
    MapProviders1 = new QActionGroup(Map1);
    for (int i = 0; i < int(FMaps.size()); ++i)
        addMapEntry(i);
    Map1->addSeparator();
    QAction* google = Map1->addAction(vt::kGoogleMapsName);
    google->setObjectName(QStringLiteral("MapGoogleMaps"));
    google->setData(kGoogleEntry);
    google->setCheckable(true);
    google->setChecked(FMapBridge->showsGoogleMaps());
    google->setEnabled(!mapApiKey().empty());
    MapProviders1->addAction(google);
    Map1->addSeparator();
    MapOpenFile1 = Map1->addAction(QStringLiteral("Open Map File\u2026"));
    MapOpenFile1->setObjectName(QStringLiteral("MapOpenFile1"));
    connect(MapOpenFile1, &QAction::triggered, this, &TForm1::MapOpenFile1Click);
    connect(MapProviders1, &QActionGroup::triggered, this, &TForm1::MapProviderClick);
}

// Before the separator that precedes Google Maps. A map that cannot be shown
// is listed greyed, its error as its tip.
QAction* TForm1::addMapEntry(int index)
{
    const vt::TileMap& map = FMaps[std::size_t(index)];
    QAction* item = new QAction(map.available() ? map.name : FLanguage->text("Unavailable").arg(map.name), Map1);
    const auto& builtIn = vt::builtInMaps();
    // Only the built-in names are the program's own texts, for the language files.
    if (index < int(builtIn.size()))
        item->setObjectName(QStringLiteral("Map") + QString(map.name).remove(u' '));
    item->setData(index);
    item->setCheckable(true);
    item->setChecked(FMapBridge->map() && FMapBridge->map()->id == map.id);
    item->setEnabled(map.available());
    item->setToolTip(map.error);
    const QList<QAction*> entries = MapProviders1->actions();
    const auto google = std::find_if(entries.begin(), entries.end(), [](QAction* a) { return a->data().toInt() == kGoogleEntry; });
    QAction* before = google == entries.end() ? nullptr : Map1->actions().value(Map1->actions().indexOf(*google) - 1);
    Map1->insertAction(before, item);
    MapProviders1->addAction(item);
    return item;
}

void TForm1::MapProviderClick(QAction* item)
{
    const int index = item->data().toInt();
    std::optional<vt::TileMap> chosen;
    if (index != kGoogleEntry)
        chosen = FMaps[std::size_t(index)];
    const bool samePage = chosen.has_value() == !FMapBridge->showsGoogleMaps();
    const QString name = chosen ? chosen->name : vt::kGoogleMapsName;
    FMapBridge->setMap(std::move(chosen));
    enableLayerBoxesOfTheMap();
    if (const auto failure = vt::SettingsFile(FIniPath).writeMapProvider(name))
        reportSettingsFailure(this, *failure);
    // The other kind of map needs a page of its own.
    if (!samePage)
        ToolbarButton974Click();
}

void TForm1::MapOpenFile1Click()
{
    const QString path = QFileDialog::getOpenFileName(this, FLanguage->text("OpenMapTitle"), QString(),
        FLanguage->text("MapFiles") + QStringLiteral(" (*.mbtiles);;") + FLanguage->text("AllFiles") + QStringLiteral(" (*)"));
    if (!path.isEmpty())
        openMapFile(path);
}

void TForm1::openMapFile(const QString& path)
{
    const vt::TileMap map = vt::MbTilesFile(path).map();
    if (!map.available()) {
        FHooks.messages(this, vt::MessageKind::Error, map.error);
        return;
    }
    const auto known = std::find_if(FMaps.begin(), FMaps.end(), [&](const vt::TileMap& m) { return m.id == map.id; });
    QAction* item = nullptr;
    if (known != FMaps.end()) {
        *known = map;
        for (QAction* entry : MapProviders1->actions())
            if (entry->data().toInt() == int(known - FMaps.begin()))
                item = entry;
    } else {
        FMaps.push_back(map);
        item = addMapEntry(int(FMaps.size()) - 1);
        const vt::SettingsFile settings(FIniPath);
        QStringList files = settings.readMapFiles();
        files.append(map.file);
        if (const auto failure = settings.writeMapFiles(files))
            reportSettingsFailure(this, *failure);
    }
    item->setEnabled(true);
    item->setChecked(true);
    MapProviderClick(item);
}

// The reason in full in the tool tip: the panel is narrow. A Google page
// that made no map gives way to OpenStreetMap at once, for this run; the
// setting keeps Google Maps for the next.
void TForm1::showMapFailure(const QString& reason)
{
    const bool google = FMapBridge->showsGoogleMaps();
    const QString text = FLanguage->text(google ? "GoogleNotLoaded" : "MapNotLoaded").arg(reason);
    StatusBar1->setPanelText(1, text);
    StatusBar1->setToolTip(vt::plainToolTip(text));
    if (!google)
        return;
    for (QAction* item : MapProviders1->actions())
        item->setChecked(item->data().toInt() == 0);
    FMapBridge->setMap(FMaps.front());
    enableLayerBoxesOfTheMap();
    ToolbarButton974Click();
}

bool TForm1::prepareMapPage(vt::TrackLoadRequest& request)
{
    request.leafletPage = !FMapBridge->showsGoogleMaps();
    try {
        request.mapTemplate = vt::LoadMapTemplate(QString::fromLatin1(
            request.leafletPage ? vt::kLeafletTemplateResource : vt::kMapTemplateResource));
    } catch (const vt::MapTemplateError& e) {
        FHooks.messages(this, vt::MessageKind::Error, QString::fromLatin1(e.what()));
        return false;
    }
    // Both pages name the start marker in English.
    const std::string_view english = "\"Start Point\"";
    if (const auto at = request.mapTemplate.find(english); at != std::string::npos)
        request.mapTemplate.replace(at, english.size(), vt::scriptString(FLanguage->text("StartPoint")).toStdString());
    if (!request.leafletPage)
        request.apiKey = mapApiKey();
    return true;
}

std::string TForm1::mapApiKey() const
{
    return vt::SettingsFile(FIniPath).readMapApiKey().toStdString();
}

// Traffic, transit and Street View exist only on Google Maps.
void TForm1::enableLayerBoxesOfTheMap()
{
    const bool google = FMapBridge->showsGoogleMaps();
    for (QCheckBox* box : {CheckBoxTraffic, CheckBox3, CheckBoxStreeView}) {
        // While a load holds the commands back, Reload is disabled as well.
        box->setEnabled(google && ToolbarButton974->isEnabled());
        box->setToolTip(google ? QString() : FLanguage->text("NeedsGoogleMaps"));
    }
    for (QAction* item : MapProviders1->actions())
        if (item->data().toInt() == kGoogleEntry)
            item->setToolTip(item->isEnabled() ? QString()
                                               : vt::plainToolTip(FLanguage->text("GoogleNeedsKey").arg(QDir::toNativeSeparators(FIniPath))));
}

// The last step of a load. A section without tuples has no page and keeps the one already shown.
void TForm1::showRouteOnMap(const std::string& page, const std::string& route)
{
    if (page.empty())
        return;
    StatusBar1->setPanelText(1, QString());
    StatusBar1->setToolTip(QString());
    FMapBridge->loadPage(page, route);
}

void TForm1::CheckBoxTrafficClick()
{
    FMapBridge->switchLayer(vt::MapLayer::Traffic, CheckBoxTraffic->isChecked());
}

void TForm1::CheckBoxBicyclingClick()
{
    FMapBridge->switchLayer(vt::MapLayer::Bicycling, CheckBoxBicycling->isChecked());
}

void TForm1::CheckBox3Click()
{
    FMapBridge->switchLayer(vt::MapLayer::Transit, CheckBox3->isChecked());
}

void TForm1::CheckBoxStreeViewClick()
{
    FMapBridge->switchLayer(vt::MapLayer::StreetView, CheckBoxStreeView->isChecked());
}
