/*
 * Writes the page's script calls as text and runs none of them. Coordinates go through number(),
 * which expects text that already is a number; free text goes through scriptString.
 */
#include "MapScriptCalls.h"

#include "ScriptNumber.h"

namespace vt {
namespace {

QString number(std::string_view text) { return QString::fromStdString(scriptNumber(text)); }

} // namespace

QString layerCall(MapLayer layer, bool on)
{
    // With no default branch, a compiler that checks enum switches can report a layer added
    // without a name; its call would read just "On()" or "Off()".
    const char* name = "";
    switch (layer) {
    case MapLayer::Traffic:
        name = "Traffic";
        break;
    case MapLayer::Bicycling:
        name = "Bicycling";
        break;
    case MapLayer::Transit:
        name = "Transit";
        break;
    case MapLayer::StreetView:
        name = "StreetView";
        break;
    }
    return QString::fromLatin1(name) + (on ? QLatin1String("On()") : QLatin1String("Off()"));
}

QString gotoLatLngCall(std::string_view lat, std::string_view lng)
{
    return QStringLiteral("GotoLatLng(%1,%2)").arg(number(lat), number(lng));
}

QString clearInfoboxCall() { return QStringLiteral("Clearinfobox()"); }

QString putInfoboxCall(std::string_view lat, std::string_view lng, const QString& hight)
{
    // One arg() call fills all three places in a single pass, so a "%1" inside the height text
    // stays as it is.
    return QStringLiteral("Putinfobox(%1,%2,%3)").arg(number(lat), number(lng), scriptString(hight));
}

std::array<QString, 3> showRowCalls(std::string_view lat, std::string_view lng, const QString& hight)
{
    // The clearing call must stay before the one that puts the new box.
    return {gotoLatLngCall(lat, lng), clearInfoboxCall(), putInfoboxCall(lat, lng, hight)};
}

QString showStretchCall(std::size_t first, std::size_t last)
{
    return QStringLiteral("ShowStretch(%1,%2)").arg(first).arg(last);
}

QString clearStretchCall() { return QStringLiteral("ClearStretch()"); }

QString scriptString(const QString& text)
{
    QString literal;
    // Room for the text and its two quotes; escapes make the string grow beyond that.
    literal.reserve(text.size() + 2);
    literal += u'"';
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'"' || u == u'\\') {
            literal += u'\\';
            literal += c;
        } else if (u < 0x20 || u == 0x2028 || u == 0x2029) {
            // Line ends and other controls cannot stand in a string literal as they are.
            literal += QStringLiteral("\\u%1").arg(uint(u), 4, 16, QLatin1Char('0'));
        } else {
            literal += c;
        }
    }
    literal += u'"';
    return literal;
}

} // namespace vt
