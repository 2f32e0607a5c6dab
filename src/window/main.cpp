#include "HeadlessCommand.h"
#include "ProgramFolders.h"

#include <cerrno>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <iostream>
#include <limits.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The window and its browser live in a library of their own (beside the
// executable, or in the install layout's library folder), so the shell
// command starts without loading them.
int runWindow(int argc, char* argv[])
{
    char self[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    const std::string executable = length > 0 ? std::string(self, std::size_t(length)) : std::string(argv[0]);
    const vt::ProgramFolders program(QString::fromLocal8Bit(executable.c_str()));
    const std::string library = program.moduleFolder().toLocal8Bit().toStdString() + "/libvelotrace-window.so";
    void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        std::cerr << "velotrace: cannot load the window: " << dlerror() << '\n';
        return 2;
    }
    using WindowMain = int (*)(int, char**);
    const auto windowMain = reinterpret_cast<WindowMain>(dlsym(handle, "velotraceWindowMain"));
    if (!windowMain) {
        std::cerr << "velotrace: " << library << " holds no window\n";
        return 2;
    }
    return windowMain(argc, argv);
}

} // namespace

int main(int argc, char* argv[])
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (vt::isHeadlessRequest(args)) {
        // A closed stdout stays unwritable, so no file the command opens can
        // take its number and receive the output.
        if (::fcntl(STDOUT_FILENO, F_GETFD) < 0 && errno == EBADF)
            ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        std::ios::sync_with_stdio(false);
        const int code = vt::runHeadless(args, std::cout, std::cerr);
        // The last bytes may fail only now, on a file system that reports late.
        if (code == 0 && ::close(STDOUT_FILENO) != 0 && errno != EBADF) {
            std::cerr << "velotrace: the output could not be written: " << std::strerror(errno) << '\n';
            return 2;
        }
        return code;
    }
    return runWindow(argc, argv);
}
