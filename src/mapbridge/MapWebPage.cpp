#include "MapWebPage.h"

#include "MapPageScheme.h"

#include <QDesktopServices>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineSettings>

namespace vt {
namespace {

void openInSystemBrowser(const QUrl& url)
{
    if (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"))
        QDesktopServices::openUrl(url);
}

} // namespace

MapWebPage::MapWebPage(QWebEngineProfile* profile, QObject* parent)
    : QWebEnginePage(profile, parent)
{
    QWebEngineSettings* s = settings();
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    s->setAttribute(QWebEngineSettings::NavigateOnDropEnabled, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanPaste, false);
    s->setAttribute(QWebEngineSettings::AllowRunningInsecureContent, false);
    s->setAttribute(QWebEngineSettings::AllowGeolocationOnInsecureOrigins, false);
    s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    s->setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
    s->setAttribute(QWebEngineSettings::ScreenCaptureEnabled, false);
    s->setAttribute(QWebEngineSettings::WebRTCPublicInterfacesOnly, true);

    connect(this, &QWebEnginePage::featurePermissionRequested, this, [this](const QUrl& origin, Feature feature) {
        setFeaturePermission(origin, feature, PermissionDeniedByUser);
    });
    // A link that asks for a new window opens in the system browser; pop-ups
    // the user did not ask for are dropped.
    connect(this, &QWebEnginePage::newWindowRequested, this, [](QWebEngineNewWindowRequest& request) {
        if (request.isUserInitiated())
            openInSystemBrowser(request.requestedUrl());
    });
}

// A script's navigation looks like a click on a link here, so nothing is
// opened from it: the rider's clicks on the page's links ask for a new window.
bool MapWebPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame)
{
    // Frames inside the page are the map service's own business; the request
    // guard keeps them to its hosts.
    return !isMainFrame || url.scheme() == QLatin1String(kMapPageScheme);
}

} // namespace vt
