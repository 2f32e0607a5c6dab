#include "HeadlessCommand.h"
#include "LeafletPage.h"
#include "MapProvider.h"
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

TEST(MapProvider, ChoiceFromTheSettings)
{
    using P = vt::MapProvider;
    const std::tuple<const char*, bool, P> cases[] = {
        {"", false, P::OpenStreetMap}, {"", true, P::Google}, {"CyclOSM", false, P::CyclOSM},
        {" opentopomap ", true, P::OpenTopoMap}, {"Google Maps", false, P::OpenStreetMap},
        {"Google Maps", true, P::Google}, {"Bing", true, P::Google}, {"Bing", false, P::OpenStreetMap},
    };
    for (const auto& [saved, haveKey, expected] : cases)
        EXPECT_EQ(vt::chooseProvider(QString::fromLatin1(saved), haveKey), expected) << saved << ' ' << haveKey;
}

TEST(MapProvider, TileHostsAreTheOnesTheAddressesReach)
{
    EXPECT_EQ(vt::baseTiles(vt::MapProvider::OpenStreetMap).hosts(), QStringList{"tile.openstreetmap.org"});
    EXPECT_EQ(vt::baseTiles(vt::MapProvider::CyclOSM).hosts(),
        (QStringList{"a.tile-cyclosm.openstreetmap.fr", "b.tile-cyclosm.openstreetmap.fr", "c.tile-cyclosm.openstreetmap.fr"}));
    EXPECT_EQ(vt::cyclingOverlay().hosts(), QStringList{"tile.waymarkedtrails.org"});
    EXPECT_EQ(vt::tilesCall(std::nullopt), "SetTiles(null,null)");
}

} // namespace
