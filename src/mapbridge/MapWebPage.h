#pragma once
#include <QWebEnginePage>

namespace vt {

// The browser page of the map pane, kept to the map: it never navigates the
// view away from the map page, opens in the system browser only the links the
// rider clicks that ask for a new window, reads no local files, opens no
// pop-ups and gets no permissions.
class MapWebPage : public QWebEnginePage {
    Q_OBJECT
public:
    MapWebPage(QWebEngineProfile* profile, QObject* parent);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
};

} // namespace vt
