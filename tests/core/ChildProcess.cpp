#include "ChildProcess.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <linux/capability.h>

namespace {

std::string temporaryFile(const char* what)
{
    std::string path = testing::TempDir() + "velotrace-child-" + what + "-XXXXXX";
    const int fd = mkstemp(path.data());
    if (fd >= 0)
        close(fd);
    return path;
}

std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

constexpr int kCannotStart = 127;

} // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const Options& options)
    : outPath_(temporaryFile("out"))
    , errPath_(temporaryFile("err"))
{
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    pid_ = fork();
    if (pid_ != 0)
        return;
    // The child: only async-signal-safe calls until exec.
    const bool closed = options.stdoutTo == "-";
    const int out = open(options.stdoutTo.empty() || closed ? outPath_.c_str() : options.stdoutTo.c_str(), O_WRONLY | O_TRUNC);
    const int err = open(errPath_.c_str(), O_WRONLY | O_TRUNC);
    if (out < 0 || err < 0 || dup2(out, STDOUT_FILENO) < 0 || dup2(err, STDERR_FILENO) < 0)
        _exit(kCannotStart);
    if (closed)
        close(STDOUT_FILENO);
    // Dropped from the bounding set, so the program root starts lacks them.
    if (options.withoutPermissionOverride && geteuid() == 0
        && (prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0) != 0
            || prctl(PR_CAPBSET_DROP, CAP_DAC_READ_SEARCH, 0, 0, 0) != 0)) {
        static const char message[] = "cannot drop CAP_DAC_OVERRIDE\n";
        (void)!::write(STDERR_FILENO, message, sizeof message - 1);
        _exit(kCannotStart);
    }
    execv(args[0], args.data());
    _exit(kCannotStart);
}

ChildProcess::~ChildProcess()
{
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    std::remove(outPath_.c_str());
    std::remove(errPath_.c_str());
}

bool ChildProcess::waitForOutput(std::chrono::milliseconds timeout, std::size_t bytes) const
{
    const auto until = std::chrono::steady_clock::now() + timeout;
    struct stat st {};
    while (std::chrono::steady_clock::now() < until) {
        if (stat(outPath_.c_str(), &st) == 0 && std::size_t(st.st_size) >= bytes)
            return true;
        siginfo_t ended {};
        if (waitid(P_PID, id_t(pid_), &ended, WEXITED | WNOHANG | WNOWAIT) == 0 && ended.si_pid == pid_)
            return false; // ended without a word
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return false;
}

void ChildProcess::kill()
{
    signal(SIGKILL);
}

void ChildProcess::signal(int number)
{
    if (pid_ > 0)
        ::kill(pid_, number);
}

ChildProcess::Result ChildProcess::wait(std::chrono::seconds timeout)
{
    Result result;
    const auto until = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    while (waitpid(pid_, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > until) {
            result.hung = true;
            ::kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    pid_ = -1;
    result.exited = WIFEXITED(status);
    result.exitCode = result.exited ? WEXITSTATUS(status) : -1;
    result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    result.out = readAll(outPath_);
    result.err = readAll(errPath_);
    return result;
}

ChildProcess::Result runProgram(const std::vector<std::string>& argv, const ChildProcess::Options& options)
{
    return ChildProcess(argv, options).wait();
}
