#pragma once
#include "TForm1.h"

#include <QEventLoop>
#include <QString>

#include <fstream>
#include <string>

namespace vt::bench {

// Opens path as the Open command does and returns once the load has ended.
inline void openAndWait(TForm1& window, const QString& path)
{
    QEventLoop loaded;
    QObject::connect(&window, &TForm1::trackLoaded, &loaded, &QEventLoop::quit);
    window.openTrackFile(path);
    if (window.isLoading())
        loaded.exec();
}

// Messages go to the log instead of a box nobody closes.
inline void warnMessage(QWidget*, MessageKind, const QString& text) { qWarning("%s", qPrintable(text)); }

// A field of /proc/PROCESS/status ("VmRSS", "VmHWM") in megabytes; 0 when absent.
inline double processMemoryMB(const std::string& field, const std::string& process = "self")
{
    std::ifstream status("/proc/" + process + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.compare(0, field.size() + 1, field + ":") == 0)
            return std::stod(line.substr(field.size() + 1)) / 1024.0;
    return 0;
}

} // namespace vt::bench
