#pragma once
#include <QList>
#include <QString>
#include <QUrl>

namespace vt {

// A place on the web a page may reach: the addresses with this scheme, host
// and port. A host "*.example.com" stands for every host under example.com.
struct WebOrigin {
    QString scheme;
    QString host;
    int port = 443;
    bool operator==(const WebOrigin&) const = default;
};
using WebOrigins = QList<WebOrigin>;

// Whether url lies in one of the origins; an address that names no port has
// its scheme's own.
bool allowedBy(const WebOrigins& origins, const QUrl& url);

// What the Google page may reach: the hosts Google's guide to a Content
// Security Policy for its Maps API names, over https.
WebOrigins googleMapsOrigins();

} // namespace vt
