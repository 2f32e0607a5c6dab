#include "HeadlessCommand.h"
#include "LeafletPage.h"
#include "TileAddress.h"
#include "TileMap.h"
#include "MapTemplate.h"
#include "Track.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

const std::string kData = VT_TEST_DATA "/";

std::string leafletPageOf(const std::string& file)
{
    vt::Track track;
    track.capture.FSection = 1;
    track.load(kData + file, 1.5);
    return vt::assembleLeafletPage(vt::LoadMapTemplate(QString::fromLatin1(vt::kLeafletTemplateResource)),
        vt::routePoints(track.capture.FCoordText, track.analysis.pairs));
}

TEST(LeafletPage, FrameIsTheStartAndTheBoundsOfTheRoute)
{
    const std::string page = leafletPageOf("map-leading-zeros.kml");
    // Start latitude and longitude, then south, west, north and east.
    EXPECT_NE(page.find("var routeFrame = [\r\n47.371,8.541,0,-5.1,47.371,404\r\n];\r\n"), std::string::npos);
    EXPECT_EQ(page.find(std::string(vt::kRouteMarker)), std::string::npos);
    // Leaflet comes from the page's own scheme, never from the network.
    EXPECT_NE(page.find("<script src=\"leaflet.js\"></script>"), std::string::npos);
    EXPECT_EQ(page.find("https://unpkg"), std::string::npos);

    std::ostringstream out, err;
    EXPECT_EQ(vt::runHeadless({"--page", kData + "map-leading-zeros.kml"}, out, err), 0);
    EXPECT_EQ(out.str(), page);
    EXPECT_EQ(err.str(), "");
}

TEST(TileMap, ChoiceFromTheSettings)
{
    const std::vector<vt::TileMap> maps = [] {
        std::vector<vt::TileMap> m = vt::builtInMaps();
        vt::TileMap broken;
        broken.name = QStringLiteral("Broken");
        broken.error = QStringLiteral("its URL lacks {z}");
        m.push_back(broken);
        return m;
    }();
    // The chosen map's name; "Google Maps" for Google Maps.
    const std::tuple<const char*, bool, const char*> cases[] = {
        {"", false, "OpenStreetMap"}, {"", true, "Google Maps"}, {"CyclOSM", false, "CyclOSM"},
        {" opentopomap ", true, "OpenTopoMap"}, {"Google Maps", false, "OpenStreetMap"},
        {"Google Maps", true, "Google Maps"}, {"Bing", true, "Google Maps"}, {"Bing", false, "OpenStreetMap"},
        {"Broken", false, "OpenStreetMap"},
    };
    for (const auto& [saved, haveKey, expected] : cases) {
        const std::optional<vt::TileMap> chosen = vt::chooseMap(QString::fromLatin1(saved), haveKey, maps);
        EXPECT_EQ(chosen ? chosen->name : vt::kGoogleMapsName, expected) << saved << ' ' << haveKey;
    }
}

TEST(TileMap, TileAddressesOfTheServiceAndOfTheProgramsScheme)
{
    vt::TileMap map = vt::builtInMaps()[1];
    EXPECT_EQ(map.tileUrl(3, 4, 1).toString(), "https://c.tile-cyclosm.openstreetmap.fr/cyclosm/3/4/1.png");
    EXPECT_EQ(map.tileUrl(3, 4, 2).toString(), "https://a.tile-cyclosm.openstreetmap.fr/cyclosm/3/4/2.png");
    map.url = QStringLiteral("https://tiles.example.org/{z}/{x}/{y}.png?key={apikey}");
    map.apiKey = QStringLiteral("k1");
    EXPECT_EQ(map.tileUrl(0, 0, 0).toString(), "https://tiles.example.org/0/0/0.png?key=k1");

    EXPECT_EQ(vt::tileSchemeTemplate(map), "velotrace-tile://cyclosm/{z}/{x}/{y}");
    const auto tile = vt::tileAddressOf(QUrl(QStringLiteral("velotrace-tile://cyclosm/5/31/0")));
    ASSERT_TRUE(tile);
    EXPECT_EQ(std::tuple(tile->map, tile->z, tile->x, tile->y), std::tuple(QStringLiteral("cyclosm"), 5, 31, 0));
    for (const char* outside : {"velotrace-tile://cyclosm/5/32/0", "velotrace-tile://cyclosm/5/1", "velotrace-tile://cyclosm/-1/0/0",
             "velotrace-tile://cyclosm/a/0/0", "https://cyclosm/1/0/0", "velotrace-tile://cyclosm/31/0/0"})
        EXPECT_FALSE(vt::tileAddressOf(QUrl(QLatin1String(outside)))) << outside;
    EXPECT_EQ(vt::tilesCall(nullptr), "SetTiles(null,null)");
}

} // namespace
