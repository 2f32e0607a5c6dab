#pragma once
#include <QByteArray>
#include <QUrl>
#include <QWebEngineUrlSchemeHandler>

namespace vt {

// The map page reaches the browser from memory through a URL scheme of the
// program's own: setHtml refuses pages over 2 MB, and a million-point page
// has about 50.
inline constexpr char kMapPageScheme[] = "velotrace-map";

// Where the browser asks for the page.
QUrl mapPageUrl();

// Makes the scheme known to the browser. Call it before the QApplication is
// created.
void registerMapPageScheme();

// Answers the page address with the bytes of the page stream as they are
// when the browser asks, and leaflet.js and leaflet.css beside it with
// Leaflet's files.
class MapPageSchemeHandler : public QWebEngineUrlSchemeHandler {
    Q_OBJECT
public:
    MapPageSchemeHandler(const QByteArray& pageStream, QObject* parent);

    void requestStarted(QWebEngineUrlRequestJob* job) override;

private:
    const QByteArray& m_pageStream;
};

} // namespace vt
