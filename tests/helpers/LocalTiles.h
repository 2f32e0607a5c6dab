#pragma once
#include <QByteArray>
#include <QHash>
#include <QStringList>
#include <QWebEngineUrlSchemeHandler>

class QWebEngineView;

namespace vt {
class MapBridge;
}

// Answers the map pane's tile requests on this machine with small generated
// tiles (a colour of their own per tile host, the overlay's transparent with a
// line), and records every tile address the page asked for.
class LocalTiles : public QWebEngineUrlSchemeHandler {
    Q_OBJECT
public:
    // The scheme the tiles are served from; call before the QApplication is created.
    static void registerScheme();

    LocalTiles(QWebEngineView* view, vt::MapBridge* bridge);
    ~LocalTiles() override;

    void requestStarted(QWebEngineUrlRequestJob* job) override;

    QStringList asked; // full addresses, in the order asked
    QStringList hostsAsked() const;

private:
    QByteArray tile(const QString& host);

    QWebEngineView* m_view;
    vt::MapBridge* m_bridge;
    QHash<QString, QByteArray> m_tiles;
};
