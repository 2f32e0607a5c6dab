// Takes the README's picture of the window: window_screenshot TRACK OUT.png [PAGE]
// (PAGE: the tab of the lower right page control to show, 0 the map).
// Run it under an X server (xvfb-run) so the embedded browser draws as it
// does for a user; the window fills the screen, a point of the ride selected. With VT_LOCAL_TILES=1 the
// map's tiles are generated test tiles answered on this machine (no network).
#include "LocalTiles.h"
#include "MapBridge.h"
#include "MapBrowserSwitches.h"
#include "TileDownloader.h"
#include "TileSource.h"
#include "MapPageScheme.h"
#include "TForm1.h"
#include "WindowHooks.h"

#include <QApplication>
#include <QFileInfo>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <iostream>
#include <memory>

int main(int argc, char* argv[])
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    vt::addMapBrowserSwitches(vt::googleMapsOrigins());
    vt::registerMapPageScheme();
    const bool localTiles = qEnvironmentVariableIntValue("VT_LOCAL_TILES") == 1;
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() != 3 && args.size() != 4) {
        std::cerr << "usage: window_screenshot TRACK OUT.png [PAGE]\n";
        return 64;
    }
    // A settings file of its own, so the picture shows the defaults.
    const QTemporaryDir settings;
    vt::WindowHooks hooks;
    if (localTiles)
        hooks.online = [] { return true; };
    TForm1 window(settings.filePath(QStringLiteral("velotrace.ini")), hooks);
    std::unique_ptr<LocalTiles> tiles;
    if (localTiles)
        tiles = std::make_unique<LocalTiles>(window.FMapBridge->tileSource()->downloader());
    window.setGeometry(window.screen()->availableGeometry());
    window.show();
    // Once loaded, a point well into the ride is selected, so the crosshair,
    // the height label and the map's info box show it.
    // The map's page gets a moment to draw first, or it would miss the calls.
    QObject::connect(&window, &TForm1::trackLoaded, &window, [&window] {
        QTimer::singleShot(1500, &window, [&window] {
            const int row = window.ListView1->model()->rowCount() * 3 / 5;
            window.ListView1->selectRow(row);
            window.ListView1->scrollTo(window.ListView1->model()->index(row, 0), QAbstractItemView::PositionAtCenter);
        });
    });
    window.openTrackFile(QFileInfo(args[1]).absoluteFilePath());
    window.PageControl2->setCurrentIndex(args.value(3).toInt());

    int status = 1;
    QTimer::singleShot(4500, &window, [&] {
        const QPixmap shot = window.screen()->grabWindow(window.winId());
        status = shot.save(args[2]) ? 0 : 1;
        QApplication::quit();
    });
    QApplication::exec();
    return status;
}
