// Writes the settings file or a coordinate export again and again, with two
// contents in turn, until it is killed; KillWhileWritingTest kills it at random
// moments and checks that the file is always one complete version.
//
//   write_loop settings INI          writeLoopSettings(0), (1), (0), ...
//   write_loop export TRACK OUT      sections 1 and 2 of TRACK in turn
//
// One byte on stdout says the loop is about to start, and one more after each
// finished write.
#include "CoordinateExport.h"
#include "SettingsFile.h"
#include "WriteLoopSettings.h"

#include <cstdio>
#include <cstring>
#include <unistd.h>

int main(int argc, char** argv)
{
    const bool settings = argc == 3 && std::strcmp(argv[1], "settings") == 0;
    const bool exporting = argc == 4 && std::strcmp(argv[1], "export") == 0;
    if (!settings && !exporting) {
        std::fputs("usage: write_loop settings INI | write_loop export TRACK OUT\n", stderr);
        return 64;
    }
    if (::write(STDOUT_FILENO, "r", 1) != 1)
        return 1;
    for (unsigned i = 0;; ++i) {
        const auto failure = settings
            ? vt::SettingsFile(QString::fromLocal8Bit(argv[2])).writeGeneral(writeLoopSettings(i), u'.')
            : vt::SaveCoordinatesCsv(QString::fromLocal8Bit(argv[2]), 1 + int(i % 2), QString::fromLocal8Bit(argv[3]));
        if (failure) {
            std::fprintf(stderr, "write_loop: %s\n", failure->toLocal8Bit().constData());
            return 1;
        }
        if (::write(STDOUT_FILENO, "w", 1) != 1)
            return 1;
    }
}
