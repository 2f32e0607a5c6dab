#pragma once
#include <QByteArray>
#include <QUrl>
#include <QWebEngineUrlSchemeHandler>

#include <functional>

class QUrlQuery;

namespace vt {

// The map page reaches the browser from memory through a URL scheme of the
// program's own: setHtml refuses pages over 2 MB, and a million-point page
// has about 50.
inline constexpr char kMapPageScheme[] = "velotrace-map";

// Where the browser asks for the page.
QUrl mapPageUrl();

// Where the Leaflet page fetches its route.
QUrl routeDataUrl();

// Where the pages ask what lies under the pointer (PointQuestion). They ask
// through their own scheme, not a web channel: neither page needs a script
// library injected, the answer is the question's reply (so one question at a
// time sets the page's pace), and the scheme is already the one way from the
// pages into the program.
QUrl pointQuestionUrl();

// Makes the scheme, and the tile scheme, known to the browser. Call it before the QApplication is
// created.
void registerMapPageScheme();

// Answers the page address with the bytes of the page stream as they are
// when the browser asks, the route address with those of the route stream,
// the point question with what `answer` makes of its query, and leaflet.js,
// leaflet.css and the pages' pointer.js beside them with their files.
class MapPageSchemeHandler : public QWebEngineUrlSchemeHandler {
    Q_OBJECT
public:
    using PointQuestion = std::function<QByteArray(const QUrlQuery& query)>;

    MapPageSchemeHandler(const QByteArray& pageStream, const QByteArray& routeStream, PointQuestion answer, QObject* parent);

    void requestStarted(QWebEngineUrlRequestJob* job) override;

private:
    const QByteArray& m_pageStream;
    const QByteArray& m_routeStream;
    PointQuestion m_answer;
};

} // namespace vt
