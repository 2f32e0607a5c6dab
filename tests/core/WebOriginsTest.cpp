/*
 * Checks which addresses allowedBy lets through, first for a list of one hand-made origin, then
 * for the list from googleMapsOrigins. Each table pairs an address with its expected verdict, and
 * the address is printed on a mismatch.
 */
#include "WebOrigins.h"

#include <gtest/gtest.h>

namespace {

TEST(WebOrigins, AnAddressPassesOnlyWithTheSchemeHostAndPortOfAnOrigin)
{
    // The origin names no port, so the scheme's default applies: an explicit 443 passes and 8443
    // does not. Host names ignore case, but a subdomain is another host.
    const vt::WebOrigins tiles{{QStringLiteral("https"), QStringLiteral("tile.openstreetmap.org")}};
    const struct {
        const char* url;
        bool allowed;
    } cases[] = {
        {"https://tile.openstreetmap.org/1/2/3.png", true},
        {"https://TILE.openstreetmap.org/1/2/3.png", true},
        {"https://tile.openstreetmap.org:443/1/2/3.png", true},
        {"https://tile.openstreetmap.org:8443/1/2/3.png", false},
        {"http://tile.openstreetmap.org/1/2/3.png", false},
        {"wss://tile.openstreetmap.org/", false},
        {"https://a.tile.openstreetmap.org/1/2/3.png", false},
        {"https://tile.openstreetmap.org.example/1/2/3.png", false},
        {"https://127.0.0.1/", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vt::allowedBy(tiles, QUrl(QLatin1String(c.url))), c.allowed) << c.url;
    // An empty list allows nothing, not everything.
    EXPECT_FALSE(vt::allowedBy({}, QUrl(QStringLiteral("https://tile.openstreetmap.org/1/2/3.png"))));
}

TEST(WebOrigins, TheGooglePageReachesGooglesHostsOverHttpsAlone)
{
    // Here subdomains such as geo0 pass, but the match must begin at a dot: evilgoogleapis.com
    // ends in the right letters and is still refused, as is a host that only starts with the right
    // name.
    const vt::WebOrigins google = vt::googleMapsOrigins();
    const struct {
        const char* url;
        bool allowed;
    } cases[] = {
        {"https://maps.googleapis.com/maps/api/js?key=k", true},
        {"https://maps.gstatic.com/mapfiles/a.png", true},
        {"https://fonts.gstatic.com/s/roboto.woff2", true},
        {"https://www.google.com/maps", true},
        {"https://lh3.googleusercontent.com/p", true},
        {"https://geo0.ggpht.com/cbk", true},
        {"http://maps.googleapis.com/maps/api/js", false},
        {"https://maps.googleapis.com:8443/maps/api/js", false},
        {"https://googleapis.com.evil.example/", false},
        {"https://evilgoogleapis.com/", false},
        {"https://evil.example/", false},
        {"http://127.0.0.1:8080/", false},
        {"wss://maps.googleapis.com/", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vt::allowedBy(google, QUrl(QLatin1String(c.url))), c.allowed) << c.url;
}

} // namespace
