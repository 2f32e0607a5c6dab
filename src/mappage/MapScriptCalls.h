#pragma once
#include <QString>

#include <array>
#include <cstddef>
#include <string_view>

namespace vt {

// The texts of the calls the program runs in the map page. Latitude and
// longitude go in as number literals (scriptNumber); the height text as a
// quoted script string, so a decimal comma cannot split it into two arguments.

enum class MapLayer { Traffic, Bicycling, Transit, StreetView };

// "TrafficOn()", "TrafficOff()", "BicyclingOn()", … for a layer box's state.
QString layerCall(MapLayer layer, bool on);

QString gotoLatLngCall(std::string_view lat, std::string_view lng);
QString clearInfoboxCall();
QString putInfoboxCall(std::string_view lat, std::string_view lng, const QString& hight);

// The three calls that show a table row on the map, in the order they are sent:
// "GotoLatLng(%s,%s)", "Clearinfobox()", "Putinfobox(%s,%s,%s)".
std::array<QString, 3> showRowCalls(std::string_view lat, std::string_view lng, const QString& hight);

// "ShowStretch(F,L)": tuples F..L (0-based) of the route drawn over it in
// the stretch's colour; "ClearStretch()".
QString showStretchCall(std::size_t first, std::size_t last);
QString clearStretchCall();

// text as a double-quoted script string literal.
QString scriptString(const QString& text);

} // namespace vt
