// The map pane: its bridge, the page step of a load and the layer boxes.
#include "TForm1.h"

#include "SettingsFile.h"
#include "MapBridge.h"
#include "MapTemplate.h"
#include "UserMessage.h"

#include <QCheckBox>

void TForm1::createMapBridge()
{
    FMapBridge = new vt::MapBridge(WebBrowser1, [this] { return CheckOnline(); }, this);
}

bool TForm1::LoadMapTemplate(std::string& text)
{
    try {
        text = vt::LoadMapTemplate();
        return true;
    } catch (const vt::MapTemplateError& e) {
        FHooks.messages(this, vt::MessageKind::Error, QString::fromLatin1(e.what()));
        return false;
    }
}

std::string TForm1::mapApiKey() const
{
    return vt::SettingsFile(FIniPath).readMapApiKey().toStdString();
}

// The last step of a load. A section without tuples has no page and keeps the one already shown.
void TForm1::showRouteOnMap(const std::string& page)
{
    if (page.empty())
        return;
    FMapBridge->loadPage(page);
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
