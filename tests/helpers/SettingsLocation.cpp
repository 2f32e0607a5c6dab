// Prints the settings file the program at EXECUTABLE would use, so a test can
// ask as an ordinary user, whom file permissions bind.
//
//   settings_location EXECUTABLE CONFIG_FOLDER
#include "SettingsFile.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fputs("usage: settings_location EXECUTABLE CONFIG_FOLDER\n", stderr);
        return 64;
    }
    const QString path = vt::SettingsFile::location(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
    std::puts(path.toLocal8Bit().constData());
    return 0;
}
