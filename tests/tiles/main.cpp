#include <QCoreApplication>
#include <gtest/gtest.h>

// The tile tests' event loop: downloads, the loopback stand-in and Qt SQL's
// driver need an application object.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
