// The map pane: its bridge, the Map menu, the page step of a load and the layer boxes.
#include "TForm1.h"

#include "LanguageLayer.h"
#include "LeafletPage.h"
#include "MapBridge.h"
#include "MapTemplate.h"
#include "PanelStatusBar.h"
#include "PlainToolTip.h"
#include "SettingsFile.h"
#include "TrackLoader.h"
#include "UserMessage.h"

#include <QActionGroup>
#include <QCheckBox>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QStandardPaths>
#include <QToolButton>

namespace {

QString tileCacheFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)).filePath(QStringLiteral("map-tiles"));
}

} // namespace

void TForm1::createMapBridge()
{
    FMapBridge = new vt::MapBridge(WebBrowser1, [this] { return CheckOnline(); }, this, tileCacheFolder());
    const vt::SettingsFile settings(FIniPath);
    FMapBridge->setProvider(vt::chooseProvider(settings.readMapProvider(), !settings.readMapApiKey().isEmpty()));
    connect(FMapBridge, &vt::MapBridge::mapFailed, this, &TForm1::showMapFailure);
    buildMapMenu();
}

// "Map" between "Language" and "About": the three key-less maps and Google
// Maps, which only a key makes available.
void TForm1::buildMapMenu()
{
    Map1 = new QMenu(QStringLiteral("Map"), MainMenu1);
    Map1->setToolTipsVisible(true); // why Google Maps is greyed
    Map1->setObjectName(QStringLiteral("Map1"));
    Map1->menuAction()->setObjectName(QStringLiteral("Map1"));
    MainMenu1->insertMenu(About1, Map1);
    MapProviders1 = new QActionGroup(Map1);
    const bool haveKey = !mapApiKey().empty();
    for (vt::MapProvider provider : {vt::MapProvider::OpenStreetMap, vt::MapProvider::CyclOSM,
             vt::MapProvider::OpenTopoMap, vt::MapProvider::Google}) {
        if (provider == vt::MapProvider::Google)
            Map1->addSeparator();
        QAction* item = Map1->addAction(vt::providerName(provider));
        item->setObjectName(QStringLiteral("Map") + vt::providerName(provider).remove(u' '));
        item->setData(int(provider));
        item->setCheckable(true);
        item->setChecked(provider == FMapBridge->provider());
        item->setEnabled(provider != vt::MapProvider::Google || haveKey);
        MapProviders1->addAction(item);
    }
    connect(MapProviders1, &QActionGroup::triggered, this, &TForm1::MapProviderClick);
}

void TForm1::MapProviderClick(QAction* item)
{
    const auto chosen = vt::MapProvider(item->data().toInt());
    const bool samePage = vt::isLeaflet(chosen) == vt::isLeaflet(FMapBridge->provider());
    FMapBridge->setProvider(chosen);
    enableLayerBoxesOfTheMap();
    if (vt::SettingsFile(FIniPath).writeMapProvider(vt::providerName(chosen)))
        reportSettingsFailure(this);
    // The other kind of map needs a page of its own.
    if (!samePage)
        ToolbarButton974Click();
}

// The reason in full in the tool tip: the panel is narrow. A Google page
// that made no map gives way to OpenStreetMap at once, for this run; the
// setting keeps Google Maps for the next.
void TForm1::showMapFailure(const QString& reason)
{
    const bool google = !vt::isLeaflet(FMapBridge->provider());
    const QString text = FLanguage->text(google ? "GoogleNotLoaded" : "MapNotLoaded").arg(reason);
    StatusBar1->setPanelText(1, text);
    StatusBar1->setToolTip(vt::plainToolTip(text));
    if (!google)
        return;
    for (QAction* item : MapProviders1->actions())
        item->setChecked(vt::MapProvider(item->data().toInt()) == vt::MapProvider::OpenStreetMap);
    FMapBridge->setProvider(vt::MapProvider::OpenStreetMap);
    enableLayerBoxesOfTheMap();
    ToolbarButton974Click();
}

bool TForm1::prepareMapPage(vt::TrackLoadRequest& request)
{
    request.leafletPage = vt::isLeaflet(FMapBridge->provider());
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
    const bool google = !vt::isLeaflet(FMapBridge->provider());
    for (QCheckBox* box : {CheckBoxTraffic, CheckBox3, CheckBoxStreeView}) {
        // While a load holds the commands back, Reload is disabled as well.
        box->setEnabled(google && ToolbarButton974->isEnabled());
        box->setToolTip(google ? QString() : FLanguage->text("NeedsGoogleMaps"));
    }
    for (QAction* item : MapProviders1->actions())
        if (vt::MapProvider(item->data().toInt()) == vt::MapProvider::Google)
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
