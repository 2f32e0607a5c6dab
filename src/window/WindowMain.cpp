#include "FileNameText.h"
#include "MapBrowserSwitches.h"
#include "MapPageScheme.h"
#include "ProgramFolders.h"
#include "SettingsFile.h"
#include "TForm1.h"
#include "MaximisedStart.h"

#include <QApplication>
#include <QStandardPaths>
#include <QTimer>
#include <filesystem>
#include <iostream>

// The window's entry, loaded by the executable only when a window is wanted.
extern "C" __attribute__((visibility("default"))) int velotraceWindowMain(int argc, char* argv[])
{
    // The embedded browser shares its OpenGL contexts with the widgets.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    vt::addMapBrowserSwitches(vt::googleMapsOrigins());
    vt::registerMapPageScheme();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velotrace"));
    // Counted after Qt took its own options (-geometry, -platform, ...).
    if (QApplication::arguments().size() > 2) {
        std::cerr << "usage: velotrace [FILE]\n";
        return 64;
    }
    // Ties the window to its menu entry and icon on desktops that ask.
    QApplication::setDesktopFileName(QStringLiteral("io.github.velotrace.Velotrace"));

    const QString program = QApplication::applicationFilePath();
    TForm1 Form1(vt::SettingsFile::location(program, QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)),
        vt::ProgramFolders(program).dataFolder());
    Form1.showMaximized();
    // Some window managers (openbox) map the window without the maximised
    // state it asked for, or with a size the session restores: once it is
    // on screen, it asks again.
    vt::keepMaximisedWhenShown(Form1);
    // argv as QApplication left it, without its own options: the name's bytes,
    // which QApplication::arguments() would change where they are no UTF-8.
    if (argc > 1) {
        const QString path = vt::fileNameText(std::filesystem::absolute(argv[1]).native());
        QTimer::singleShot(0, &Form1, [&Form1, path] { Form1.openTrackFile(path); });
    }
    return QApplication::exec();
}
