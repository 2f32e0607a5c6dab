#pragma once
#include <QWebEngineUrlSchemeHandler>

namespace vt {

class TileSource;

// Answers the page's requests at the tile scheme from the tile source.
class TileSchemeHandler : public QWebEngineUrlSchemeHandler {
    Q_OBJECT
public:
    TileSchemeHandler(TileSource* source, QObject* parent);

    void requestStarted(QWebEngineUrlRequestJob* job) override;

private:
    TileSource* m_source;
};

} // namespace vt
