/*
 * Prepares Qt before its application object exists, then runs the tests under it.
 */
#include "MapPageScheme.h"
#include "MapTestSupport.h"

#include <QApplication>
#include <gtest/gtest.h>

// Window tests share one application object, as the program does.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // Takes effect only if set before QApplication is constructed.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    vt::registerMapPageScheme();
    registerFakeMapsScheme();
    QApplication app(argc, argv);
    WebStandIns standIns;
    addMapBrowserSwitchesWith(standIns);
    ::testing::InitGoogleTest(&argc, argv);
    // app and standIns are locals, so they outlive the tests.
    return RUN_ALL_TESTS();
}
