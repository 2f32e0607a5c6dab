#include "MapPageScheme.h"
#include "ProgramFolders.h"
#include "SettingsFile.h"
#include "TForm1.h"

#include <QApplication>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>
#include <iostream>

// The window's entry, loaded by the executable only when a window is wanted.
extern "C" __attribute__((visibility("default"))) int velotraceWindowMain(int argc, char* argv[])
{
    if (argc > 2) {
        std::cerr << "usage: velotrace [FILE]\n";
        return 64;
    }
    // The embedded browser shares its OpenGL contexts with the widgets.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    vt::registerMapPageScheme();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velotrace"));
    // Ties the window to its menu entry and icon on desktops that ask.
    QApplication::setDesktopFileName(QStringLiteral("io.github.velotrace.Velotrace"));

    const QString program = QApplication::applicationFilePath();
    TForm1 Form1(vt::SettingsFile::location(program, QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)),
        vt::ProgramFolders(program).dataFolder());
    Form1.show();
    const QStringList files = QApplication::arguments().mid(1);
    if (!files.isEmpty()) {
        const QString path = QFileInfo(files.constFirst()).absoluteFilePath();
        QTimer::singleShot(0, &Form1, [&Form1, path] { Form1.openTrackFile(path); });
    }
    return QApplication::exec();
}
