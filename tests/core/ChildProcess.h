#pragma once
#include <chrono>
#include <string>
#include <sys/types.h>
#include <vector>

// A program run by a test as its own process, its output caught in files.
class ChildProcess {
public:
    struct Options {
        // Root reads and writes any file; without these capabilities the
        // program meets file permissions like any user.
        bool withoutPermissionOverride = false;
        // stdout goes to this file instead of being caught (e.g. /dev/full);
        // "-": stdout is closed.
        std::string stdoutTo;
    };
    struct Result {
        bool exited = false; // else killed by signal
        int exitCode = -1;
        int signal = 0;
        bool hung = false;   // killed by wait() after its timeout
        std::string out;
        std::string err;
    };

    ChildProcess(const std::vector<std::string>& argv, const Options& options);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // True once the program has written at least `bytes` bytes to stdout.
    bool waitForOutput(std::chrono::milliseconds timeout, std::size_t bytes = 1) const;
    void kill();
    void signal(int number);
    Result wait(std::chrono::seconds timeout = std::chrono::seconds(300));

private:
    pid_t pid_ = -1;
    std::string outPath_;
    std::string errPath_;
};

// Runs the program to its end: exit code and output.
ChildProcess::Result runProgram(const std::vector<std::string>& argv, const ChildProcess::Options& options = {});
